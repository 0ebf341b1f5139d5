// Move generation and perft of release 1.61: the generators of 1.73 and
// 1.61 (releases/r161_173/movegen.h, the flags-byte word) run over the 1.61
// record, and the perft walk of the flags-byte word over them
// (releases/r161_173/perft.h) with make_move and unmake_move.
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "releases/r161/makemove.h"
#include "releases/r161/position.h"
#include "releases/r161_173/perft.h"

namespace vesk::r161 {

using r161_194a::move_stack;

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
inline std::uint64_t perft_count(position& pos, move_stack& stack, int depth, int ply,
                                 bool make_every_leaf = false) {
  return r161_173::perft_count<r161_173::walk_moves::made>(pos, stack, depth, ply,
                                                            make_every_leaf);
}

// The same by kind of move at the last ply.
inline core::perft_tally perft_tally(position& pos, move_stack& stack, int depth, int ply) {
  return r161_173::perft_tally<r161_173::walk_moves::made>(pos, stack, depth, ply);
}

}  // namespace vesk::r161
