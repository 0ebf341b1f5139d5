// Move ordering over the move stack, for release 1.94a and the older
// releases that share the stack: the selection step, the root sort, the
// quiescence capture order and the tactical scores of the main search.
// The templates work over any position record with the bitboard names of
// 2.00 and a piece-value table of seven entries.
#pragma once
#include "releases/r194a/move.h"
#include "releases/r194a/move_stack.h"
#include "search/ordering.h"
#include "search/see.h"

namespace vesk::r194a {

using r200::first_killer_score;
using r200::hash_move_score;
using r200::history_offset;
using r200::history_score_cap;
using r200::king_capture_score;
using r200::safe_capture_bonus;
using r200::second_killer_score;
using r200::unsafe_capture_offset;
using r200::winning_capture_bonus;

inline bool is_tactical(move_word m) { return move_captured(m) != 0 || move_promotion(m) != 0; }

// Piece value of a 4-bit move field (codes past the king are worth 0).
inline i32 field_value(const i32 (&value)[7], int code) {
  return code >= 0 && code < 7 ? value[code] : 0;
}

// Among moves[i] .. moves[end - 1], brings the first one with the highest
// score to i (a later move must score strictly higher to win).
inline void pick_next_move(scored_move* moves, int i, int end) {
  int best = i;
  for (int k = i + 1; k < end; ++k)
    if (moves[k].score > moves[best].score) best = k;
  if (best != i) {
    const scored_move t = moves[i];
    moves[i] = moves[best];
    moves[best] = t;
  }
}

// Bubble sort by descending score; equal scores keep their order.
inline void sort_moves(scored_move* moves, int n) {
  for (int pass = 0; pass + 1 < n; ++pass) {
    bool swapped = false;
    for (int k = 0; k + 1 < n - pass; ++k) {
      if (moves[k].score < moves[k + 1].score) {
        const scored_move t = moves[k];
        moves[k] = moves[k + 1];
        moves[k + 1] = t;
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// Victim x 6 - attacker for a capture; 5 for a pawn taking a pawn (en
// passant too); the promotion piece for a promotion without capture, and
// when the target square does not hold the piece the move names.
template <class P>
inline i32 mvv_lva(const P& p, move_word m) {
  const int captured = move_captured(m);
  const int promotion = move_promotion(m);
  if (captured == 0) return promotion;
  if (captured == 1 && move_piece(m) == 1) return 5;
  if (p.board[move_to(m)] != captured) return promotion;
  return captured * 6 - move_piece(m);
}

// Whether a capture or promotion keeps its material; see(from, to) is the
// static exchange value.
template <class P, class See>
inline bool capture_is_safe(const P& p, move_word m, const i32 (&value)[7], See&& see) {
  const int to = move_to(m);
  const int captured = move_captured(m);
  const int promotion = move_promotion(m);
  const int piece = move_piece(m);
  if (piece == 1 && captured == 1 && p.board[to] == 0) return true;  // en passant
  if (promotion != 0 && promotion != 5) return false;
  if (promotion == 5 && captured != 0) return true;
  if (captured != 0 && field_value(value, captured) >= field_value(value, piece)) return true;
  return see(move_from(m), to) >= 0;
}

template <class P, class See>
inline i32 score_tactical(const P& p, move_word m, const i32 (&value)[7], See&& see) {
  const i32 v = mvv_lva(p, m);
  return capture_is_safe(p, m, value, see) ? v + safe_capture_bonus : v - unsafe_capture_offset;
}

// History counter - 24,000, held below the killers' scores.
inline i32 history_score(u32 counter) {
  const u32 cap = static_cast<u32>(history_offset + history_score_cap);
  return static_cast<i32>(counter > cap ? cap : counter) - history_offset;
}

// Quiescence order of moves[first] .. moves[last - 1]: a king capture gets
// king_score (never searched), promotions and captures of a more valuable
// piece gain 1,000,000, other captures their static exchange value.
template <class P, class See>
inline void score_qs_captures(const P& p, scored_move* moves, int first, int last,
                              const i32 (&value)[7], See&& see,
                              i32 king_score = king_capture_score) {
  for (int i = first; i < last; ++i) {
    const move_word m = moves[i].move;
    const int captured = move_captured(m);
    const int promotion = move_promotion(m);
    i32 s;
    if (captured == 6)
      s = king_score;
    else if (promotion != 0)
      s = field_value(value, captured) + field_value(value, promotion) + winning_capture_bonus;
    else if (field_value(value, captured) > field_value(value, move_piece(m)))
      s = field_value(value, captured) - field_value(value, move_piece(m)) + winning_capture_bonus;
    else
      s = see(move_from(m), move_to(m));
    moves[i].score = s;
  }
}

}  // namespace vesk::r194a
