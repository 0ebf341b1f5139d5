/*
 * Fills both line tables in one pass over all square pairs: row and column differences give the
 * direction, then king steps along it fill the ray.
 */
#include "core/see.h"

#include "core/tables.h"

namespace vesk::core {

void build_direction_and_ray(i32 direction[64][64], u64 ray[8][64]) {
  for (int d = 0; d < 8; ++d)
    for (int s = 0; s < 64; ++s) ray[d][s] = 0;
  for (int from = 0; from < 64; ++from) {
    for (int d = 0; d < 8; ++d) ray[d][from] |= set_mask[from];
    const int row = from / 8;
    const int col = from % 8;
    for (int to = 0; to < 64; ++to) {
      if (to == from) {
        direction[from][to] = -1;
        continue;
      }
      const int trow = to / 8;
      const int tcol = to % 8;
      int d = -1;
      if (trow == row) {
        d = tcol > col ? 2 : 6;
      } else if (tcol == col) {
        d = trow < row ? 0 : 4;
      } else if ((trow > row ? trow - row : row - trow) == (tcol > col ? tcol - col : col - tcol)) {
        // Equal row and column distances make a diagonal: 0 to 63 is 7 and 7, so direction 3; 0 to
        // 10 is 1 and 2 and stays -1.
        if (trow < row)
          d = tcol > col ? 1 : 7;
        else
          d = tcol > col ? 3 : 5;
      }
      direction[from][to] = d;
      if (d < 0) continue;
      // Walk the king steps from `from` up to and including `to`.
      for (int s = king_steps[d][from]; s >= 0; s = king_steps[d][s]) {
        // Nearer targets only repeat bits; the farthest one completes the ray to the edge.
        ray[d][from] |= set_mask[s];
        if (s == to) break;
      }
    }
  }
}

}  // namespace vesk::core
