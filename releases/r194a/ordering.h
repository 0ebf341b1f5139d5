// Move ordering over the move stack, for release 1.94a and the older
// releases that share the stack: the selection step, the root sort, the
// quiescence capture order and the tactical scores of the main search.
// The templates work over any position record with the bitboard names of
// 2.00 and a piece-value table of seven entries.
#pragma once
#include "core/ordering.h"
#include "core/see.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"
#include "core/search_steps.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

// Among moves[i] .. moves[end - 1], brings the first one with the highest
// score to i (a later move must score strictly higher to win).
inline void pick_next_move(scored_move* moves, int i, int end) {
  core::record_list<scored_move> v{moves};
  core::pick_best_to(v, i, end);
}

// Bubble sort by descending score; equal scores keep their order.
inline void sort_moves(scored_move* moves, int n) {
  core::record_list<scored_move> v{moves};
  core::bubble_sort_by_score(v, n);
}

template <class P, class See>
inline bool capture_is_safe(const P& p, move_word m, const i32 (&value)[7], See&& see) {
  return core::capture_is_safe_of(p, m, value, see);
}

template <class P, class See>
inline i32 score_tactical(const P& p, move_word m, const i32 (&value)[7], See&& see) {
  return core::score_tactical_of(p, m, value, see);
}

inline i32 history_score(u32 counter) { return core::history_score_of(counter); }

template <class P, class See>
inline void score_qs_captures(const P& p, scored_move* moves, int first, int last,
                              const i32 (&value)[7], See&& see,
                              i32 king_score = king_capture_score) {
  for (int i = first; i < last; ++i)
    moves[i].score = core::qs_capture_score<core::packed_move>(p, moves[i].move, value, see, king_score);
}

}  // namespace vesk::r194a
