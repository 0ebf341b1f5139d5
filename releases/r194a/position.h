// The board of release 1.94a: the 2.00 record with a history of undo
// records in place of the key history, castling and side keys of its own and
// a material key made of parities.
#pragma once
#include <string>

#include "releases/r194a_200/piece_values.h"
#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/setup.h"
#include "releases/r161_194a/keys.h"
#include "releases/r161_194a/move.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

using namespace vesk::core;

// Piece values and the game phase are those of 2.00.
using r194a_200::piece_value;
using r194a_200::phase_of;

// Undo records: one per half-move made since the set-up.  Moves are refused
// well before the history is full, so a search from a long game still fits.
inline constexpr int history_capacity = 2048;
inline constexpr int history_limit = history_capacity - 64;

// What make_move keeps for unmake_move (and the repetition test reads).
struct ply_record {
  u32 move;
  u32 last_move;
  u8 from, to;
  i32 piece, captured, promotion;
  i32 flags;
  i32 castle_rights;  // low byte, sign-extended
  i32 ep_square;      // low byte, sign-extended (-1 none)
  i32 fifty;          // kept at full width
  u8 has_castled;     // the mover's
  u8 in_check;
  u64 hash_key, pawn_key;
};

// The fields, the checked set-up, attack queries, keys from scratch and
// printouts are the shared ones of core::position_members (core/setup.h).
class position : public core::position_members<position> {
 public:
  position() = default;
  virtual ~position() = default;

  // The set-up without the check, for callers that must take any text.
  void set_board_unchecked(const char* fen);

  // True when the move was made and is legal; false when refused (the
  // position is then exactly as before).  The undo data goes to ply_history.
  bool make_move(move_word m);
  // make_move of a move the caller knows to be legal: the mover's king is
  // not tested after it (the perft walk tells legality by pins and checkers).
  bool make_legal_move(move_word m);
  // Takes back the last move made; nothing when no move was made since the set-up.
  void unmake_move();
  // Whether the undo history has room for another move.
  bool has_room() const { return ply >= 0 && ply < history_limit; }
  // The side to move passes (the search's null move).  The side key stays:
  // the hash table tells the sides apart by the complemented key.
  void make_null(null_undo* u) { core::make_null(*this, u, 0); }
  void unmake_null(const null_undo* u) { core::unmake_null(*this, u); }

  // Undo records, one per half-move made since the set-up.
  ply_record ply_history[history_capacity]{};

 private:
  template <bool Verify>
  bool play(move_word m);
};

// The castling, en-passant and side-to-move terms of hash_key.
inline u64 state_key(const position& p) {
  return castle_key(p.castle_rights) ^ ep_key(p.ep_square) ^ side_key(p.side);
}

// Debugging print of a set of squares: a grid of 1 and 0 cells, rank 8 on top.
void print_bitboard(u64 b);
std::string bitboard_text(u64 b);

// Earlier positions since the set-up, with the same side to move and since
// the last capture or pawn move, whose key equals the current one.
int repetition_count(const position* pos);

}  // namespace vesk::r194a

template <>
struct vesk::core::board_traits<vesk::r194a::position> : board_traits_base {
  static i32 value(int piece) { return is_piece(piece) ? r194a::piece_value[piece] : 0; }
  // The material key of 1.94a keys the parity of each count.
  static constexpr bool material_keyed = true;
  static u64 material_term(int piece, int c, int n) { return r161_194a::parity_term(piece, c, n); }
};
