// Small helpers shared by the board tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/tables.h"

namespace vesk::testing {

inline void init_board_tables() {
  vesk::core::init_masks();
  vesk::core::build_attack_tables();
}

inline int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

// Public perft counts of small positions, each built around one way to get
// legality wrong: en passant that exposes or gives check, castling through
// or into check, promotions that check, discovered and double checks,
// stalemate and mate.  Every release's perft must give them.
struct perft_count_case {
  const char* fen;
  int depth;
  std::uint64_t nodes;
};
inline constexpr perft_count_case legality_perft_cases[] = {
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888},
    {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
    {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
    {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
    {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658},
    {"4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342},
    {"8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683},
    {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217},
    {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
    {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527},
};

// The legal moves of a position as coordinate texts, in generation order.
inline std::vector<std::string> legal_moves(vesk::r200::position& p) {
  vesk::r200::move_list list;
  vesk::r200::gen_all(&p, &list);
  std::vector<std::string> out;
  for (int i = 0; i < list.count; ++i) {
    vesk::r200::undo_record u;
    if (p.make_move(list.move[i], &u)) {
      out.push_back(vesk::r200::move_text(list.move[i]));
      p.unmake_move(&u);
    }
  }
  return out;
}

// Plays coordinate moves; false when one is not legal.
inline bool play_moves(vesk::r200::position& p, const std::vector<std::string>& moves) {
  for (const auto& t : moves) {
    vesk::r200::move_list list;
    vesk::r200::gen_all(&p, &list);
    bool done = false;
    for (int i = 0; i < list.count && !done; ++i) {
      if (vesk::r200::move_text(list.move[i]) != t) continue;
      vesk::r200::undo_record u;
      done = p.make_move(list.move[i], &u);
    }
    if (!done) return false;
  }
  return true;
}

}  // namespace vesk::testing
