// The perft walk of releases 1.61 and 1.73 over the flags-byte word: the
// word names neither the moving nor the captured piece, so the walk reads
// both from the board (a pawn behind the empty to-square for an en-passant
// capture).  1.73 makes its moves with try_move (keys left alone), 1.61
// with make_move.
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_173 {

// The pieces a flags-byte move word moves on a board: from, to, the piece
// taken (a pawn for an en-passant capture), the promotion piece (0 unless
// the word promotes) and the moving piece.
template <class P>
core::move_parts word_parts(const P& p, move_word m) {
  core::move_parts f{move_from(m), move_to(m), 0, 0, 0};
  if (f.from > 63 || f.to > 63) return f;
  f.piece = static_cast<int>(p.board[f.from]);
  f.captured = is_en_passant(m) ? static_cast<int>(core::pawn) : static_cast<int>(p.board[f.to]);
  f.promotion = is_promotion(m) ? move_promotion(m) : 0;
  return f;
}

// How the walk makes a move: with try_move / undo_try_move (1.73) or with
// make_move / unmake_move (1.61).
enum class walk_moves { tried, made };

template <class P, walk_moves How>
struct perft_walker {
  P& pos;
  move_stack& stack;

  perft_walker(P& p, move_stack& st) : pos(p), stack(st) {}

  int generate(int ply) {
    return r161_173::gen_all(&stack, &pos, static_cast<int>(pos.side), ply);
  }
  u32 move_at(int ply, int i) const { return stack.moves[stack.first(ply) + i].move; }
  core::move_parts fields(u32 m) const { return word_parts(pos, m); }
  bool make(int, u32 m) {
    if constexpr (How == walk_moves::tried) return pos.try_move(m);
    else return pos.make_move(m);
  }
  bool make_legal(int, u32 m) {
    if constexpr (How == walk_moves::tried) return pos.try_legal_move(m);
    else return pos.make_legal_move(m);
  }
  void unmake(int) {
    if constexpr (How == walk_moves::tried) pos.undo_try_move();
    else pos.unmake_move();
  }
  bool may_count_unmade() const { return pos.has_room(); }
};

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
template <walk_moves How, class P>
std::uint64_t perft_count(P& pos, move_stack& stack, int depth, int ply,
                          bool make_every_leaf = false) {
  perft_walker<P, How> w{pos, stack};
  return core::perft_leaves(w, depth, ply, make_every_leaf);
}

// The same by kind of move at the last ply.
template <walk_moves How, class P>
core::perft_tally perft_tally(P& pos, move_stack& stack, int depth, int ply) {
  perft_walker<P, How> w{pos, stack};
  return core::perft_tally_below(w, depth, ply);
}

}  // namespace vesk::r161_173
