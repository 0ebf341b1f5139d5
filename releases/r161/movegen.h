// Move generation and perft of release 1.61: the generators of 1.73 and
// 1.61 (releases/r173/movegen.h, the flags-byte word) run over the 1.61
// record, and the shared perft walk over them.
//
// The flags-byte word names neither the moving nor the captured piece, so
// the walk reads both from the board; an en-passant capture (flag 0x04)
// takes the pawn behind its empty to-square.
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "releases/r161/makemove.h"
#include "releases/r161/position.h"
#include "releases/r173/movegen.h"
#include "releases/r185/movegen.h"

namespace vesk::r161 {

using r194a::move_stack;

// The pieces a flags-byte move word moves on a board: from, to, the piece
// taken (a pawn for an en-passant capture), the promotion piece (0 unless
// the word promotes) and the moving piece.
template <class P>
core::move_parts flags_word_parts(const P& p, move_word m) {
  int from, to, flags, promotion;
  r173::decode_move(m, &from, &to, &flags, &promotion);
  core::move_parts f{from, to, 0, 0, 0};
  if (from > 63 || to > 63) return f;
  f.piece = static_cast<int>(p.board[from]);
  f.captured = (flags & static_cast<int>(r173::flag_en_passant)) ? static_cast<int>(core::pawn)
                                                                 : static_cast<int>(p.board[to]);
  f.promotion = (flags & static_cast<int>(r173::flag_promotion)) ? promotion : 0;
  return f;
}

// The perft walker of a record that plays flags-byte words.
template <class P>
struct flags_word_walker : r185::stack_walker<P> {
  core::move_parts fields(move_word m) const { return flags_word_parts(this->pos, m); }
};

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
inline std::uint64_t perft_count(position& pos, move_stack& stack, int depth, int ply) {
  flags_word_walker<position> w{{{pos, stack}}};
  return core::perft_leaves(w, depth, ply);
}

// The same by kind of move at the last ply.
inline core::perft_tally perft_tally(position& pos, move_stack& stack, int depth, int ply) {
  flags_word_walker<position> w{{{pos, stack}}};
  return core::perft_tally_below(w, depth, ply);
}

}  // namespace vesk::r161

