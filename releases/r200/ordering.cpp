/*
 * Scores and orders moves for the main and quiescence searches by handing this release's tables
 * and piece values to the shared templates in core. The main search scores a whole list with
 * score_moves, then calls pick_next_move as it goes through the moves, so a cutoff spares the
 * ordering of the rest. Static exchange reaches the shared capture scoring as a callback bound to
 * the same position.
 */
#include "core/ordering.h"

#include "core/see.h"
#include "core/search_steps.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

namespace {

using list_view = core::split_list<move_list>;

// The main-search order score; quiet moves other than the killers: the
// first few of a scoring pass by history, the rest 0.
inline i32 order_score(chess& e, const position* p, move_word m, move_word hash_move,
                       move_word killer1, move_word killer2) {
  // Both scores are passed as callbacks and computed only when main_order_score asks for them, so
  // history_lookups counts history requests rather than moves.
  return core::main_order_score(
      m, hash_move, killer1, killer2, [&] { return e.score_tactical(p, m); },
      [&] { return e.history_lookups++ < history_lookups_per_pass ? e.history_score(p, m) : 0; });
}

}  // namespace

void pick_next_move(move_list* list, int i) {
  if (list == nullptr || i < 0 || i >= list->count) return;
  list_view v{list};
  core::pick_best_to(v, i, list->count);
}

void sort_moves(move_list* list) {
  if (list == nullptr) return;
  list_view v{list};
  // The cap keeps the sort inside the list's arrays even if count exceeds max_moves.
  core::bubble_sort_by_score(v, list->count < max_moves ? list->count : max_moves);
}

i32 chess::static_exchange(const position* p, int from, int to) const {
  return core::static_exchange(*p, direction, ray, piece_value, from, to);
}

u64 chess::static_exchange_xray(const position* p, u64 attackers, int square, int d) const {
  return core::static_exchange_xray(*p, ray, attackers, square, d);
}

bool chess::capture_is_safe(const position* p, move_word m) const {
  return core::capture_is_safe_of(*p, m, piece_value,
                                  [&](int f, int t) { return static_exchange(p, f, t); });
}

i32 chess::score_tactical(const position* p, move_word m) const {
  return core::score_tactical_of(*p, m, piece_value,
                                 [&](int f, int t) { return static_exchange(p, f, t); });
}

i32 chess::history_score(const position* p, move_word m) const {
  return core::history_score_of(history[p->side & 1][move_from(m)][move_to(m)]);
}

i32 chess::score_move(const position* p, move_word m, move_word hash_move, int ply) {
  // A ply outside 0 to max_ply - 1 uses 0 for both killers instead of indexing past the table.
  // Unlike score_moves, this method does not reset history_lookups, so its calls draw on the
  // allowance of the current pass.
  const bool in_range = ply >= 0 && ply < max_ply;
  return order_score(*this, p, m, hash_move, in_range ? killers[ply][0] : 0,
                     in_range ? killers[ply][1] : 0);
}

void chess::score_moves(const position* p, move_list* list, move_word hash_move, int ply) {
  // Starts a new pass; without the reset, lookups made for earlier nodes would use up the
  // allowance and quiet moves here would get 0 instead of their history.
  history_lookups = 0;
  const bool in_range = ply >= 0 && ply < max_ply;
  const move_word k1 = in_range ? killers[ply][0] : 0, k2 = in_range ? killers[ply][1] : 0;
  const int n = list->count < max_moves ? list->count : max_moves;
  for (int i = 0; i < n; ++i)
    list->score[i] = order_score(*this, p, list->move[i], hash_move, k1, k2);
}

void chess::score_qs_captures(const position* p, move_list* list, int ply) const {
  const int n = list->count < max_moves ? list->count : max_moves;
  for (int i = 0; i < n; ++i)
    list->score[i] = core::qs_capture_score<core::packed_move>(
        *p, list->move[i], piece_value, [&](int f, int t) { return static_exchange(p, f, t); },
        king_capture_score);
}

}  // namespace vesk::r200
