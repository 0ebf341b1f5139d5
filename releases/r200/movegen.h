// Pseudo-legal move generation of release 2.00.  make_move refuses what is
// not legal (own king left attacked, castling without the right or through
// attacked squares).
#pragma once
#include "releases/r200/move.h"
#include "releases/r200/position.h"

namespace vesk::r200 {

class attack_tables {
 public:
  // The first construction builds every step and attack table of the process.
  attack_tables();
  virtual ~attack_tables() = default;

  // Captures, en-passant captures and queen promotions by a push; resets the list.
  int gen_captures(const position* pos, move_list* list) const;
  // Castling, quiet moves, pushes and under-promotions by a push; appends.
  int gen_quiets(const position* pos, move_list* list) const;
};

// Every pseudo-legal move (captures first), for callers without an engine object.
int gen_all(const position* pos, move_list* list);

}  // namespace vesk::r200
