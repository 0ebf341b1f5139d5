/*
 * Forwards the members to the free functions; without the r185 qualifier each name would find the
 * member itself.
 */
#include "releases/r185/makemove.h"

namespace vesk::r185 {

bool position::make_move(move_word m) { return r185::make_move(*this, m); }
void position::unmake_move() { r185::unmake_move(*this); }

}  // namespace vesk::r185
