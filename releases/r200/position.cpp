/*
 * Sets up the board from FEN text, then derives phase from both sides' material, which the set-up
 * must fill first.
 */
#include "releases/r200/position.h"

namespace vesk::r200 {

void position::set_board_unchecked(const char* fen) {
  set_up_position(*this, fen, [](const position& p) { return state_key(p); });
  phase = phase_of(material_evaluation[black] + material_evaluation[white]);
}

}  // namespace vesk::r200
