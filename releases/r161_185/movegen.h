// The perft walk over the generators a release names in its binding
// (captures, quiets, all): 1.85 runs those of 1.94a
// (releases/r161_194a/movegen.h) over its own record, 1.77 and 1.73 those
// of releases/r161_177/movegen.h over their word.
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "releases/r161_185/binding.h"
#include "releases/r161_194a/move_stack.h"
#include "releases/r161_194a/movegen.h"

namespace vesk::r161_185 {

using r161_194a::move_stack;


// A position with make_move(m) / unmake_move() / has_room() and a move
// stack, as the perft walk sees them, generating with the release's own
// generators and reading the pieces of a move from the word: the perft
// walker of 1.77 and 1.85 (their binding's perft_walker; 1.73 and 1.61,
// whose word holds no pieces, have walkers of their own).
template <class P>
struct stack_walker : r161_194a::stack_walker<P> {
  stack_walker(P& pos, move_stack& stack) : r161_194a::stack_walker<P>{pos, stack} {}
  int generate(int ply) {
    return binding<P>::all(&this->stack, &this->pos, static_cast<int>(this->pos.side), ply);
  }
};

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
template <class P>
std::uint64_t perft_count(P& pos, move_stack& stack, int depth, int ply,
                          bool make_every_leaf = false) {
  typename binding<P>::perft_walker w{pos, stack};
  return core::perft_leaves(w, depth, ply, make_every_leaf);
}

// The same by kind of move at the last ply.
template <class P>
core::perft_tally perft_tally(P& pos, move_stack& stack, int depth, int ply) {
  typename binding<P>::perft_walker w{pos, stack};
  return core::perft_tally_below(w, depth, ply);
}

}  // namespace vesk::r161_185
