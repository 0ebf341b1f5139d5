/*
 * Turns search scores into signed mate distances: 29997 gives 2.
 */
#include "protocol/thinking.h"

namespace vesk::protocol {

i32 mate_distance(i32 score) {
  if (score < -29744) return -((score + 30000) / 2);
  if (score < 29745) return 0;
  return (30001 - score) / 2;
}

}  // namespace vesk::protocol
