/*
 * Runs the core exchange evaluation on the engine's position and ray tables.
 */
#include "releases/r173/chess.h"

#include "core/see.h"

namespace vesk::r173 {

i32 static_exchange(const chess& e, int from, int to) {
  return core::static_exchange(*e.pos, e.direction, e.ray, piece_value, from, to);
}

}  // namespace vesk::r173
