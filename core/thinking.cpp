/*
 * Turns scores near 30000 into moves to mate: 29997 gives 2.
 */
#include "core/thinking.h"

namespace vesk::core {

i32 mate_distance(i32 score) {
  if (score < -29744) return -((score + 30000) / 2);
  if (score < 29745) return 0;
  return (30001 - score) / 2;
}

}  // namespace vesk::core
