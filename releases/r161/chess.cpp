/*
 * Lists legal moves and, when both plies fit the stack, packs them into the ply's list.
 */
#include "releases/r161/chess.h"

#include "releases/r161/binding.h"

namespace vesk::r161 {

int chess::collect_legal_moves_compacted(position* p, int ply) {
  const int n = collect_legal_moves(p, ply);
  move_stack& st = *stack;
  if (!st.ply_in_range(ply) || !st.ply_in_range(ply + 1)) return n;
  const int first = st.first(ply);
  for (int i = 0; i < n; ++i) st.moves[first + i] = r161_194a::scored_move{legal_moves[i], 0};
  // The next ply starts after these moves, leaving them intact.
  st.list_idx[ply + 1] = first + n;
  st.top = first + n;
  return n;
}

}  // namespace vesk::r161
