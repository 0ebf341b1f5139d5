// Move ordering written once: the main-search ordering scores, the
// tactical and history scores, the quiescence capture order, the selection
// step and the root sort.
#pragma once
#include "core/bits.h"
#include "core/core_types.h"

// The ordering rules written once for every move word that holds from (bits
// 0-5), to (6-11), captured piece (12-15), promotion (16-19) and moving
// piece (20-23): 2.00 and 1.77 to 1.94a.  `value` is the release's piece
// values; `see(from, to)` its static exchange.
namespace vesk::core {

// Main-search ordering scores.
inline constexpr i32 hash_move_score = 32766;
inline constexpr i32 safe_capture_bonus = 4000;
inline constexpr i32 first_killer_score = 4;
inline constexpr i32 second_killer_score = 3;
inline constexpr i32 history_offset = 24000;
inline constexpr i32 unsafe_capture_offset = 28000;
// A quiet move never scores above this, so killers stay ahead of it.
inline constexpr i32 history_score_cap = second_killer_score - 1;
// Quiet moves after this many history lookups in one scoring pass score 0.
inline constexpr u32 history_lookups_per_pass = 4;

// Quiescence ordering.
inline constexpr i32 king_capture_score = -777777;
inline constexpr i32 winning_capture_bonus = 1000000;

namespace move_fields {
inline int from(u32 m) { return static_cast<int>(m & 63); }
inline int to(u32 m) { return static_cast<int>((m >> 6) & 63); }
inline int captured(u32 m) { return static_cast<int>((m >> 12) & 15); }
inline int promotion(u32 m) { return static_cast<int>((m >> 16) & 15); }
inline int piece(u32 m) { return static_cast<int>((m >> 20) & 15); }
}  // namespace move_fields

// How the shared routines read a move word (a move view): from, to and
// the promotion piece from the word; whether it is tactical (a capture or
// a promotion) and a pawn move from the word; the moving and the captured
// piece from the word or, where the word holds neither, from the position
// before the move is made (piece(p, m), captured(p, m)).  packed_move is
// the view of the packed word of 2.00 and 1.77 to 1.94a, which holds them
// all; 1.61 and 1.73 read their flags-byte word through a view of their own.
struct packed_move {
  static int from(u32 m) { return move_fields::from(m); }
  static int to(u32 m) { return move_fields::to(m); }
  static int captured(u32 m) { return move_fields::captured(m); }
  static int promotion(u32 m) { return move_fields::promotion(m); }
  static int piece(u32 m) { return move_fields::piece(m); }
  template <class P>
  static int captured(const P&, u32 m) { return captured(m); }
  template <class P>
  static int piece(const P&, u32 m) { return piece(m); }
  static bool tactical(u32 m) { return captured(m) != 0 || promotion(m) != 0; }
  static bool pawn_move(u32 m) { return piece(m) == pawn; }
  // A capture or a pawn move: nothing before it can come back.
  static bool irreversible(u32 m) { return m && (captured(m) != 0 || piece(m) == pawn); }
};

// Piece value of a 4-bit move field (codes past the king are worth 0).
inline i32 field_value(const i32 (&value)[7], int code) {
  return code >= 0 && code < 7 ? value[code] : 0;
}

// Victim x 6 - attacker for a capture; 5 for a pawn taking a pawn (en
// passant too); the promotion piece for a promotion without capture, and
// when the target square does not hold the piece the move names.
template <class P>
inline i32 mvv_lva_of(const P& p, u32 m) {
  using namespace move_fields;
  if (captured(m) == none) return promotion(m);
  if (captured(m) == pawn && piece(m) == pawn) return 5;
  if (p.board[to(m)] != captured(m)) return promotion(m);
  return captured(m) * 6 - piece(m);
}

// Whether a capture or promotion keeps its material.
template <class P, class See>
inline bool capture_is_safe_of(const P& p, u32 m, const i32 (&value)[7], See&& see) {
  using namespace move_fields;
  if (piece(m) == pawn && captured(m) == pawn && p.board[to(m)] == none) return true;  // en passant
  if (promotion(m) != none && promotion(m) != queen) return false;
  if (promotion(m) == queen && captured(m) != none) return true;
  if (captured(m) != none && field_value(value, captured(m)) >= field_value(value, piece(m)))
    return true;
  return see(from(m), to(m)) >= 0;
}

template <class P, class See>
inline i32 score_tactical_of(const P& p, u32 m, const i32 (&value)[7], See&& see) {
  const i32 v = mvv_lva_of(p, m);
  return capture_is_safe_of(p, m, value, see) ? v + safe_capture_bonus : v - unsafe_capture_offset;
}

// History counter - 24,000, held below the killers' scores: past the cap a
// quiet move would overtake the killers (and, further on, the captures).
inline i32 history_score_of(u32 counter) {
  const u32 cap = static_cast<u32>(history_offset + history_score_cap);
  return static_cast<i32>(counter > cap ? cap : counter) - history_offset;
}

// Quiescence order of a capture or promotion in position p (before it is
// made): a king capture gets king_score (never searched), promotions and
// captures of a more valuable piece gain 1,000,000, other captures their
// static exchange value.  W reads the move word (a move view, see
// core/search_steps.h).
template <class W, class P, class See>
inline i32 qs_capture_score(const P& p, u32 m, const i32 (&value)[7], See&& see, i32 king_score) {
  const int captured = W::captured(p, m), promotion = W::promotion(m), piece = W::piece(p, m);
  if (captured == king) return king_score;
  if (promotion != none)
    return field_value(value, captured) + field_value(value, promotion) + winning_capture_bonus;
  if (field_value(value, captured) > field_value(value, piece))
    return field_value(value, captured) - field_value(value, piece) + winning_capture_bonus;
  return see(W::from(m), W::to(m));
}

// Selection and sorting over any list with score(i) and swap(i, j).
// The best score is found first and then its first entry: the same entry
// as keeping the first of the highest while scanning, without a branch on
// every entry.
template <class L>
inline void pick_best_to(L& list, int i, int end) {
  if (end - i < 2) return;
  auto top = list.score(i);
  for (int k = i + 1; k < end; ++k) {
    const auto s = list.score(k);
    top = s > top ? s : top;
  }
  int best = i;
  while (list.score(best) != top) ++best;
  if (best != i) list.swap(i, best);
}

// Bubble sort by descending score; equal scores keep their order.
template <class L>
inline void bubble_sort_by_score(L& list, int n) {
  for (int pass = 0; pass + 1 < n; ++pass) {
    bool swapped = false;
    for (int k = 0; k + 1 < n - pass; ++k)
      if (list.score(k) < list.score(k + 1)) {
        list.swap(k, k + 1);
        swapped = true;
      }
    if (!swapped) break;
  }
}

}  // namespace vesk::core
