/*
 * Gives moves the scores that decide the order in which the search tries them, and holds the
 * sorting that uses those scores. score_moves rates a list by hash move, tactical value, killers
 * and history, while score_qs_captures rates quiescence captures by expected gain. The search then
 * calls pick_next_move with a rising index; the root list is sorted whole.
 */
#include "search/ordering.h"

#include "search/see.h"
#include "shell/chess.h"

namespace vesk::r200 {

namespace {
// Piece value of a move field (4 bits wide; codes past king are worth 0).
i32 value_of(int code) { return code >= 0 && code < 7 ? piece_value[code] : 0; }
}  // namespace

// The factor 6 puts the victim first and the attacker second: with piece codes 1 to 6, code 3
// taken by code 6 gives 12, still above code 2 taken by code 1, which gives 11.
i32 mvv_lva(const position* p, move_word m) {
  const int captured = move_captured(m);
  const int piece = move_piece(m);
  const int promotion = move_promotion(m);
  if (captured == 0) return promotion;
  if (captured == pawn && piece == pawn) return 5;  // en passant too: its target is empty
  if (p->board[move_to(m)] != captured) return promotion;
  return captured * 6 - piece;
}

// One step of a selection sort: entries before i are already used, so a cutoff saves sorting the
// rest. The earliest of equal scores wins.
void pick_next_move(move_list* list, int i) {
  if (list == nullptr || i < 0 || i >= list->count) return;
  int best = i;
  for (int k = i + 1; k < list->count; ++k)
    if (list->score[k] > list->score[best]) best = k;
  if (best == i) return;
  const u32 m = list->move[i];
  const i32 s = list->score[i];
  list->move[i] = list->move[best];
  list->score[i] = list->score[best];
  list->move[best] = m;
  list->score[best] = s;
}

void sort_moves(move_list* list) {
  if (list == nullptr) return;
  const int n = list->count < max_moves ? list->count : max_moves;
  for (int pass = 0; pass + 1 < n; ++pass) {
    bool swapped = false;
    for (int k = 0; k + 1 < n - pass; ++k) {
      // The strict comparison keeps equal scores in their old order, so tied root moves stay as
      // the last iteration left them.
      if (list->score[k] < list->score[k + 1]) {
        const u32 m = list->move[k];
        const i32 s = list->score[k];
        list->move[k] = list->move[k + 1];
        list->score[k] = list->score[k + 1];
        list->move[k + 1] = m;
        list->score[k + 1] = s;
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

i32 chess::static_exchange(const position* p, int from, int to) const {
  return core::static_exchange(*p, direction, ray, piece_value, from, to);
}

u64 chess::static_exchange_xray(const position* p, u64 attackers, int square, int d) const {
  return core::static_exchange_xray(*p, ray, attackers, square, d);
}

bool chess::capture_is_safe(const position* p, move_word m) const {
  const int from = move_from(m);
  const int to = move_to(m);
  const int captured = move_captured(m);
  const int promotion = move_promotion(m);
  const int piece = move_piece(m);
  if (piece == pawn && captured == pawn && p->board[to] == none) return true;  // en passant
  // Underpromotions count as unsafe even when nothing can recapture.
  if (promotion != 0 && promotion != queen) return false;
  if (promotion == queen && captured != 0) return true;
  // Taking something worth at least as much as the capturer loses nothing even after a recapture,
  // so the exchange need not be worked out.
  if (captured != 0 && value_of(captured) >= value_of(piece))
    return true;
  return static_exchange(p, from, to) >= 0;
}

i32 chess::score_tactical(const position* p, move_word m) const {
  const i32 v = mvv_lva(p, m);
  return capture_is_safe(p, m) ? v + safe_capture_bonus : v - unsafe_capture_offset;
}

i32 chess::history_score(const position* p, move_word m) const {
  u32 h = history[p->side & 1][move_from(m)][move_to(m)];
  // Past the cap a quiet move would overtake the killers (and, further on,
  // the captures); held there.
  const u32 cap = static_cast<u32>(history_offset + history_score_cap);
  if (h > cap) h = cap;
  return static_cast<i32>(h) - history_offset;
}

i32 chess::score_move(const position* p, move_word m, move_word hash_move, int ply) {
  // Tested first, so a hash move that is also a capture or a killer keeps the hash score.
  if (m == hash_move) return hash_move_score;
  if (is_tactical(m)) return score_tactical(p, m);
  if (ply >= 0 && ply < max_ply) {
    if (m == killers[ply][0]) return first_killer_score;
    if (m == killers[ply][1]) return second_killer_score;
  }
  // Past the lookup budget a quiet move gets 0, the same as a history count equal to
  // history_offset; an untouched count gives -history_offset.
  if (history_lookups++ < history_lookups_per_pass) return history_score(p, m);
  return 0;
}

void chess::score_moves(const position* p, move_list* list, move_word hash_move, int ply) {
  // The lookup budget starts anew for each list.
  history_lookups = 0;
  const int n = list->count < max_moves ? list->count : max_moves;
  for (int i = 0; i < n; ++i) list->score[i] = score_move(p, list->move[i], hash_move, ply);
}

void chess::score_qs_captures(const position* p, move_list* list, int ply) const {
  const int n = list->count < max_moves ? list->count : max_moves;
  for (int i = 0; i < n; ++i) {
    const move_word m = list->move[i];
    const int captured = move_captured(m);
    const int promotion = move_promotion(m);
    const int piece = move_piece(m);
    i32 s;
    // qsearch looks for this exact score to pass the move over.
    if (captured == king)
      s = king_capture_score;
    else if (promotion != 0)
      s = value_of(captured) + value_of(promotion) + winning_capture_bonus;
    else if (value_of(captured) > value_of(piece))
      s = value_of(captured) - value_of(piece) + winning_capture_bonus;
    else
      s = static_exchange(p, move_from(m), move_to(m));
    list->score[i] = s;
  }
}

}  // namespace vesk::r200
