// Which generators a release runs over its position, and the perft walk over
// them.  1.85 runs the generators of 1.94a (releases/r194a/movegen.h) over
// its own record: that is what move_generator gives by default.  A release
// that generates otherwise (1.77, 1.73) specialises move_generator for its
// record, and everything written over it here -- the perft walk, the
// legal-move list of the engine object -- runs its generators.
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"
#include "releases/r161_194a/movegen.h"

namespace vesk::r185 {

using r161_194a::move_stack;

template <class P>
struct move_generator {
  static int captures(move_stack* st, const P* p, int side, int ply) {
    return r161_194a::gen_captures(st, p, side, ply);
  }
  static void quiets(move_stack* st, const P* p, int side, int ply) {
    r161_194a::gen_quiets(st, p, side, ply);
  }
  // Both for one ply; the number of moves of that ply.
  static int all(move_stack* st, const P* p, int side, int ply) {
    return r161_194a::gen_all(st, p, side, ply);
  }
};

// A position with make_move(m) / unmake_move() / has_room() and a move
// stack, as the perft walk sees them, generating with the release's own
// generators.
template <class P>
struct stack_walker : r161_194a::stack_walker<P> {
  int generate(int ply) {
    return move_generator<P>::all(&this->stack, &this->pos, static_cast<int>(this->pos.side), ply);
  }
};

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
template <class P>
std::uint64_t perft_count(P& pos, move_stack& stack, int depth, int ply) {
  stack_walker<P> w{{pos, stack}};
  return core::perft_leaves(w, depth, ply);
}

// The same by kind of move at the last ply.
template <class P>
core::perft_tally perft_tally(P& pos, move_stack& stack, int depth, int ply) {
  stack_walker<P> w{{pos, stack}};
  return core::perft_tally_below(w, depth, ply);
}

}  // namespace vesk::r185
