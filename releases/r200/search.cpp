// Root, alpha-beta and quiescence search of release 2.00 over move lists in
// the node's own frame, with a principal variation passed down as an array.
// The steps it shares with the 1.94a search are in core/search_steps.h;
// what is its own here: the hash bound that ends only null-window nodes,
// the bitbase rule, the null move kept for sides with a rook or queen, the
// pre-frontier depth cut and the late-move reductions, and a quiescence
// search that sees draws and checks.
#include "releases/r200/search.h"

#include "core/legality.h"
#include "releases/r200/gameend.h"
#include "releases/r200/movegen.h"
#include "releases/r200/egbb.h"
#include "releases/r200/eval.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/ordering.h"
#include "releases/r200/polling.h"
#include "releases/r200/state.h"
#include "releases/r200/thinking.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

namespace {

constexpr const core::search_constants& K = constants;

move_list g_root_generated;
move_list g_root_moves;

using list_view = core::split_list<move_list>;

inline bool enter_node(chess& engine, i32 ply) {
  return core::enter_node(search_vars, ply, [&engine] { return check_input(engine); });
}

inline int pieces_total(const position* p) { return p->white_pieces + p->black_pieces; }

// Recapture on the destination of the last move, winning by static exchange
// (taken in the position before the move).
inline bool good_recapture(chess& engine, const position* p, move_word m) {
  return core::winning_recapture(p->last_move, move_from(m), move_to(m),
                                 [&](int f, int t) { return engine.static_exchange(p, f, t); });
}

// A quiet move late in the list of a deep enough node, other than a pawn
// leaving the second or sixth row (a8 = row 0): in a null-window node, when
// nothing extends or cuts it, it is first searched a ply shallower.
inline bool reduce_late_move(move_word m, int legal, i32 depth) {
  if (legal < K.late_moves.min_legal || depth < K.late_moves.min_depth || is_tactical(m))
    return false;
  const int from_row = move_from(m) >> 3;
  return !(move_piece(m) == pawn && (from_row == 2 || from_row == 6));
}

}  // namespace

move_list& root_generated() { return g_root_generated; }
move_list& root_moves() { return g_root_moves; }

void pv_update(move_word* pv, const move_word* child, move_word m) {
  pv[0] = m;
  int i = 0;
  for (; i < max_pv - 2 && child[i]; ++i) pv[i + 1] = child[i];
  pv[i + 1] = 0;
}

int pv_move_count(const move_word* pv) {
  int n = 0;
  while (n < max_pv && pv[n]) ++n;
  return n;
}

int rate_moves(position* p, move_list* list) {
  list_view v{list};
  const core::king_safety_filter safety = core::king_safety_filter::of(*p);
  const bool room = p->ply < history_limit;
  return core::rate_moves<K>(v, 0, list->count, [p, &safety, room](move_word m) {
    return safety.legal(*p, move_from(m), move_to(m), room, [p, m] {
      undo_record u;
      if (!p->make_move(m, &u)) return false;
      p->unmake_move(&u);
      return true;
    });
  });
}

void pv_to_hash(chess& engine, position* p) {
  undo_record undo[max_pv];
  int made = 0;
  while (made < max_pv && engine.pv[made]) {
    if (!p->make_move(engine.pv[made], &undo[made])) break;
    ++made;
  }
  for (int i = made - 1; i >= 0; --i) {
    p->unmake_move(&undo[i]);
    hash_tables.store_hash(p->hash_key, 64, 0, hash_lower, 0, engine.pv[i]);
  }
}

i32 qsearch(chess& engine, position* p, i32 alpha, i32 beta, int check_known, i32 ply) {
  if (enter_node(engine, ply)) return K.stopped;
  if (ply >= K.max_ply) return evaluate(*p, alpha, beta);
  // A draw by rule: the side ahead in material avoids it, the side behind seeks it.
  if (core::drawn_by_rule<K>(*p)) {
    const i32 own = p->material_evaluation[p->side], their = p->material_evaluation[p->xside];
    return own > their ? -1 : own < their ? 1 : 0;
  }
  if (!check_known) p->in_check = core::side_to_move_in_check(*p);
  move_list list;
  list_view v{&list};
  i32 threshold = 0;
  if (p->in_check) {
    // In check every evasion is searched, ordered as in the main search.
    engine.tables->gen_captures(p, &list);
    engine.tables->gen_quiets(p, &list);
    const int n = rate_moves(p, &list);
    if (n == 0) return core::no_move_score<K>(true, ply);
    if (n > 1) engine.score_moves(p, &list, 0, ply);
  } else {
    const i32 stand = evaluate(*p, alpha, beta);
    if (core::stand_pat(stand, beta, alpha)) return stand;
    engine.tables->gen_captures(p, &list);
    threshold = core::capture_threshold<K>(*p, alpha);
    engine.score_qs_captures(p, &list, ply);
  }
  return core::quiescence_moves<K>(search_vars, v, 0, list.count, !p->in_check, threshold, alpha,
                                   beta, [&](move_word m, i32 a, i32 b, i32* score) {
                                     undo_record u;
                                     if (!p->make_move(m, &u)) return false;
                                     hash_tables.prefetch_pawn_entry(p->pawn_key,
                                                                     p->side == white);
                                     *score = -qsearch(engine, p, a, b, 1, ply + 1);
                                     p->unmake_move(&u);
                                     return true;
                                   });
}

i32 search(chess& engine, position* p, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window,
           move_word* pv) {
  pv[0] = 0;
  if (depth < K.ply) return qsearch(engine, p, alpha, beta, 1, ply);
  search_state& s = search_vars;
  i32 cut = 0;
  if (core::node_decided<K>(
          s, *p, ply, alpha, beta, [&engine] { return check_input(engine); }, &cut))
    return cut;

  i32 hash_score = 0;
  u32 hash_move = 0;
  const i32 probe =
      hash_tables.probe_hash(p->hash_key, ply, depth, alpha, beta, &hash_score, &hash_move);
  // A bound that decides the window.
  if ((null_window || K.hash_cuts_pv_nodes) && probe != hash_miss) return hash_score;

  if (ply >= K.max_ply) return evaluate(*p, alpha, beta);

  // Bitbases with few men: up to two thirds of the deepest ply reached only
  // after a capture or a pawn move, beyond it only with fewer than three men.
  const int men = core::men_on_board(*p);
  if (egbb.egbb_loaded && men <= K.bitbase_men) {
    const int limit = s.seldepth * 2 / 3;
    bool probe_now = !(men == K.bitbase_men && ply > limit);
    if (probe_now && ply < limit) probe_now = core::packed_move::irreversible(p->last_move);
    if (probe_now &&
        core::bitbase_score([p](int* score) { return probe_bitbases(p, score); }, ply, &cut))
      return cut;
  }

  move_word child_pv[max_pv];
  child_pv[0] = 0;
  const u32 us = p->side;

  // Null move, for a side that keeps a rook or a queen.
  const bool major = us == white ? (p->white_rooks | p->white_queens) != 0
                                 : (p->black_rooks | p->black_queens) != 0;
  if (null_window &&
      core::null_move_cut<K>(
          *p, s, major, depth, beta, [&] { return evaluate(*p, alpha, beta); },
          [&](i32 d, i32 a, i32 b) { return search(engine, p, d, ply, a, b, 1, child_pv); }, &cut))
    return cut;

  if (core::wants_internal_deepening<K>(!null_window, depth, hash_move)) {
    if (core::internal_deepening_stopped<K>(s, depth, alpha, beta, [&](i32 d, i32 a, i32 b) {
          return search(engine, p, d, ply, a, b, 0, child_pv);
        }))
      return K.stopped;
    hash_move = child_pv[0];
  }

  move_list list;
  list_view v{&list};
  engine.tables->gen_captures(p, &list);
  engine.tables->gen_quiets(p, &list);
  const u8 node_in_check = p->in_check;
  bool single_reply = false;
  if (node_in_check) {
    single_reply = rate_moves(p, &list) == 1;
    core::put_hash_and_killers_first<K>(v, 0, list.count, hash_move, engine.killers[ply][0],
                                        engine.killers[ply][1]);
  } else {
    engine.score_moves(p, &list, hash_move, ply);
  }
  if (list.count == 0) return core::no_move_score<K>(node_in_check, ply);

  core::node_result<K> node(alpha, beta);
  const int pieces = pieces_total(p);
  for (int i = 0; i < list.count; ++i) {
    pick_next_move(&list, i);
    const move_word m = list.move[i];
    p->in_check = node_in_check;
    const bool recapture = !null_window && good_recapture(engine, p, m);
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    hash_tables.prefetch_pawn_entry(p->pawn_key, p->side == white);
    ++node.legal;
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 e = core::move_extension<K>(single_reply, check, !null_window, recapture,
                                          core::pawn_reaches_seventh(m, static_cast<int>(us)));
    const i32 new_depth = depth + e;
    if (new_depth >= 2 * K.ply) hash_tables.prefetch_probe(p->hash_key);  // the child probes
    // Depth cut: a null-window node one ply above the frontier whose move
    // leaves the mover far below alpha goes on as a frontier node.
    bool cut_here = false;
    if (null_window && e == 0 && depth == K.depth_cut.depth && pieces >= K.depth_cut.min_pieces &&
        p->material_evaluation[us] - p->material_evaluation[opponent(us)] + K.depth_cut.margin <
            node.alpha) {
      depth = K.ply;
      cut_here = true;
    }
    const i32 a = node.alpha;
    i32 score;
    if (node.legal == 1) {
      score = -search(engine, p, new_depth - K.ply, ply + 1, -beta, -a, null_window, child_pv);
    } else {
      bool done = false;
      score = 0;
      if (null_window && e == 0 && !cut_here && reduce_late_move(m, node.legal, depth)) {
        score = -search(engine, p, new_depth - K.ply - K.late_moves.reduction, ply + 1, -a - 1, -a,
                        1, child_pv);
        if (s.search_stopped) {
          p->unmake_move(&u);
          return -K.stopped;
        }
        done = score <= a;
      }
      if (!done) {
        score = -search(engine, p, new_depth - K.ply, ply + 1, -a - 1, -a, 1, child_pv);
        if (!s.search_stopped && a < score && score < beta)
          score = -search(engine, p, new_depth - K.ply, ply + 1, -beta, -a, 0, child_pv);
      }
    }
    p->unmake_move(&u);
    if (s.search_stopped) return -K.stopped;
    if (node.note(engine, us, m, score, new_depth, [&] { pv_update(pv, child_pv, m); })) break;
  }
  return core::finish_node(engine, *p, node, node_in_check, ply, us, depth,
                           [&](i32 best, move_word m) {
                             hash_tables.store_hash(p->hash_key, ply, depth, hash_lower, best, m);
                           });
}

i32 search_root(chess& engine, position* p, i32 depth, i32 alpha, i32 beta, bool full_window) {
  search_state& s = search_vars;
  move_list& list = g_root_moves;
  list_view v{&list};
  core::start_root(s, v, list.count);
  const u8 root_in_check = p->in_check;
  const i32 alpha_in = alpha;
  i32 best = K.no_score;
  int legal = 0;
  move_word child_pv[max_pv];
  for (int i = 0; i < list.count; ++i) {
    const move_word m = list.move[i];
    core::report_root_move(s, depth / K.ply, m, i, list.count);
    print_currmove();
    p->in_check = root_in_check;
    const bool recapture = good_recapture(engine, p, m);
    const bool seventh = core::pawn_reaches_seventh(m, static_cast<int>(p->side));
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    hash_tables.prefetch_probe(p->hash_key);
    ++legal;
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 child_depth =
        depth + core::root_extension<K>(root_in_check, false, check, recapture, seventh) - K.ply;
    const i32 score = core::search_root_move(
        s, legal == 1 || full_window, alpha, beta,
        [&](i32 a, i32 b, int null_window) {
          return -search(engine, p, child_depth, 1, a, b, null_window, child_pv);
        },
        [] { print_currmove(); });
    p->unmake_move(&u);
    if (s.search_stopped) {
      p->in_check = root_in_check;
      return -K.stopped;
    }
    list.score[i] = core::root_list_score(score, alpha_in, beta);
    if (core::new_root_best<K>(score, best, alpha)) {
      core::record_root_result(s, m, score, depth / K.ply, alpha, beta);
      pv_update(engine.pv, child_pv, m);
      print_pv(engine);
      best = score;
      if (core::raise_root_alpha(score, alpha, beta, full_window)) break;
    }
  }
  sort_moves(&list);
  if (alpha_in < best && best < beta) pv_to_hash(engine, p);
  p->in_check = root_in_check;
  return best;
}

int order_root_moves(chess& engine, position* p, move_list* list) {
  move_list legal_moves;
  legal_moves.count = 0;
  const u8 root_in_check = p->in_check;
  for (int i = 0; i < list->count; ++i) {
    const move_word m = list->move[i];
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 score = core::root_order_score<K>(
        check, core::line_holds(engine.pv, pv_move_count(engine.pv), m), move_promotion(m),
        [&] { return -qsearch(engine, p, K.no_score, -K.no_score, 1, 1); });
    p->unmake_move(&u);
    p->in_check = root_in_check;
    legal_moves.move[legal_moves.count] = m;
    legal_moves.score[legal_moves.count] = score;
    ++legal_moves.count;
  }
  list_view v{&legal_moves};
  core::sort_root_moves<K>(v, legal_moves.count);
  copy_move_list(&legal_moves, list);
  return list->count;
}

}  // namespace vesk::r200
