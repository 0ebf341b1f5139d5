// Small helpers shared by the board tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/notation.h"
#include "releases/r200/position.h"
#include "core/fen.h"
#include "core/tables.h"

namespace vesk::testing {

inline void init_board_tables() {
  vesk::core::init_masks();
  vesk::core::build_attack_tables();
}

inline int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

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
