// The engine object of release 1.94a: the position, the move stack, the book
// records and the per-search memory (principal variation per ply, killers,
// hash moves, history).  Every array starts at zero.
#pragma once
#include <cstdint>

#include "releases/r161_194a/engine_base.h"
#include "releases/r161_194a/notation.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

inline constexpr int max_ply = 64;

class chess : public engine_base<position> {
 public:
  chess() = default;
  ~chess() override = default;

  // Makes the move the coordinate text names; 0 when it names no legal move.
  // The moves of the side to move are generated at ply 0 of the move stack
  // (emptied first); the undo data stays in the position's history.
  move_word play(const char* text);
  // The single legal move the SAN text names on the engine's position, or 0.
  move_word san_to_move(const char* text);
  move_word parse_castling(const char* text, u32 side) const {
    return r161_194a::parse_castling(text, side);
  }

  // Legal move sequences `depth` plies deep below the engine's position,
  // generated at `ply` of the move stack and deeper.
  std::uint64_t perft_walk(int depth, int ply);

  char move_text[8]{};
  i32 iteration_count{};
  i32 legal_check_count{};
  u32 history[2][64][64]{};
  i32 pv_length[max_ply]{};
  move_word pv[max_ply][max_ply]{};
  move_word killer1[max_ply]{};
  move_word killer2[max_ply]{};
  move_word hash_moves[max_ply]{};
};

// Whether the move word is among the moves generated for the side to move
// and make_move takes it; the position is left as it was.
bool generated_and_legal(position* pos, move_word m);

}  // namespace vesk::r194a
