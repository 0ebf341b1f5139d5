// Alpha-beta, quiescence and root search of release 1.94a over the
// engine's move stack, with the move ordering routines that work on it.
// The steps it shares with the 2.00 search are in core/search_steps.h;
// what is its own here: a table bound that ends any node, the bitbase
// rule, the null move kept for sides with five pieces, a principal-variation
// search without reductions, a triangular principal variation, a
// quiescence search that always stands pat, and the aspiration window each
// iteration aims for the next.
#include "releases/r194a/search.h"

#include "core/legality.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r161_194a/movegen.h"
#include "releases/r194a/ordering.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

namespace {

constexpr const core::search_constants& K = constants;

using stack_view = core::record_list<scored_move>;

inline bool enter_node(chess& engine, i32 ply) {
  return core::enter_node(search_vars, ply, [&engine] { return check_input(engine); });
}

// A recapture on the destination of the last move that wins by static
// exchange (judged in the position before the move).
inline bool good_recapture(const chess& engine, move_word m) {
  return core::winning_recapture(engine.pos->last_move, move_from(m), move_to(m),
                                 [&engine](int f, int t) { return static_exchange(engine, f, t); });
}

// pv[ply] := m followed by the variation of ply + 1.
inline void pv_take(chess& engine, int ply, move_word m) {
  engine.pv[ply][ply] = m;
  int end = ply + 1;
  if (ply + 1 < max_ply) {
    end = engine.pv_length[ply + 1];
    if (end < ply + 1) end = ply + 1;
    if (end > max_ply) end = max_ply;
    for (int j = ply + 1; j < end; ++j) engine.pv[ply][j] = engine.pv[ply + 1][j];
  }
  engine.pv_length[ply] = end;
}

// The window of the next iteration, around a new best root score: -+
// aspiration about an exact score; a fail high keeps the score as the
// lower bound, a fail low as the upper one; a winning mate score opens
// the upper bound.
void aim_next_window(search_state& s, i32 score, i32 alpha, i32 beta) {
  if (alpha < score && score < beta) {
    s.next_alpha = score - K.aspiration.window;
    s.next_beta = score >= K.aspiration.open_above ? K.mate : score + K.aspiration.window;
  } else if (score >= beta) {
    s.next_alpha = score - 1;
    s.next_beta = score >= K.aspiration.open_above ? K.mate : score + K.aspiration.widen;
  } else {
    s.next_alpha = score - K.aspiration.widen;
    s.next_beta = score >= K.mate - 1 ? K.mate : score + 1;
  }
  if (s.next_alpha < -K.mate) s.next_alpha = -K.mate;
}

}  // namespace

// ------------------------------------------------------------ ordering

i32 static_exchange(const chess& engine, int from, int to) {
  return core::static_exchange(*engine.pos, engine.direction, engine.ray, piece_value, from, to);
}

u64 static_exchange_xray(const chess& engine, u64 attackers, int square, int direction) {
  return core::static_exchange_xray(*engine.pos, engine.ray, attackers, square, direction);
}

bool capture_is_safe(const chess& engine, move_word m) {
  return r194a::capture_is_safe(*engine.pos, m, piece_value,
                                [&engine](int f, int t) { return static_exchange(engine, f, t); });
}

i32 score_tactical(const chess& engine, move_word m) {
  return r194a::score_tactical(*engine.pos, m, piece_value,
                               [&engine](int f, int t) { return static_exchange(engine, f, t); });
}

i32 history_score(const chess& engine, move_word m) {
  return r194a::history_score(engine.history[engine.pos->side & 1][move_from(m)][move_to(m)]);
}

// Quiet moves other than the killers: every one by history.
i32 score_move(const chess& engine, move_word m, int ply) {
  const bool in_range = ply >= 0 && ply < max_ply;
  return core::main_order_score(
      m, in_range ? engine.hash_moves[ply] : 0, in_range ? engine.killer1[ply] : 0,
      in_range ? engine.killer2[ply] : 0, [&] { return score_tactical(engine, m); },
      [&] { return history_score(engine, m); });
}

void score_moves(chess& engine, int ply) {
  move_stack& st = *engine.stack;
  for (int i = st.first(ply); i < st.last(ply); ++i)
    st.moves[i].score = score_move(engine, st.moves[i].move, ply);
}

void score_qs_captures(chess& engine, int ply) {
  move_stack& st = *engine.stack;
  r194a::score_qs_captures(*engine.pos, st.moves, st.first(ply), st.last(ply), piece_value,
                           [&engine](int f, int t) { return static_exchange(engine, f, t); });
}

int rate_moves(chess& engine, int ply) {
  move_stack& st = *engine.stack;
  position* p = engine.pos;
  stack_view v{st.moves};
  const core::king_safety_filter safety = core::king_safety_filter::of(*p);
  const bool room = p->has_room();
  return core::rate_moves<K>(v, st.first(ply), st.last(ply), [&engine, p, &safety, room](move_word m) {
    ++engine.legal_check_count;
    return safety.legal(*p, core::packed_move::from(m), core::packed_move::to(m), room,
                        [p, m] { return core::takes_move(*p, m); });
  });
}

bool no_legal_move(chess& engine) {
  position* p = engine.pos;
  move_stack& st = *engine.stack;
  st.reset_stack();
  gen_all(&st, p, static_cast<int>(p->side), 0);
  for (int i = st.first(0); i < st.last(0); ++i) {
    if (p->make_move(st.moves[i].move)) {
      p->unmake_move();
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------ quiescence

i32 qsearch(chess& engine, i32 alpha, i32 beta, i32 ply) {
  if (ply >= 0 && ply < max_ply) engine.pv_length[ply] = ply;
  if (enter_node(engine, ply)) return K.stopped;
  position* p = engine.pos;
  if (ply >= K.max_ply) return evaluate(*p, alpha, beta);
  // Every node stands pat, in check too.
  const i32 stand = evaluate(*p, alpha, beta);
  if (core::stand_pat(stand, beta, alpha)) return stand;
  move_stack& st = *engine.stack;
  gen_captures(&st, p, static_cast<int>(p->side), ply);
  const i32 threshold = core::capture_threshold<K>(*p, alpha);
  score_qs_captures(engine, ply);
  stack_view v{st.moves};
  return core::quiescence_moves<K>(search_vars, v, st.first(ply), st.last(ply), true, threshold,
                                   alpha, beta, [&](move_word m, i32 a, i32 b, i32* score) {
                                     if (!p->make_move(m)) return false;
                                     *score = -qsearch(engine, a, b, ply + 1);
                                     p->unmake_move();
                                     return true;
                                   });
}

// ------------------------------------------------------------ inner nodes

i32 search(chess& engine, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window) {
  if (ply >= 0 && ply < max_ply) engine.pv_length[ply] = ply;
  if (depth < K.ply) return qsearch(engine, alpha, beta, ply);
  search_state& s = search_vars;
  position* p = engine.pos;
  i32 cut = 0;
  if (core::node_decided<K>(
          s, *p, ply, alpha, beta, [&engine] { return check_input(engine); }, &cut))
    return cut;

  const u32 us = p->side;
  i32 hash_score = 0;
  u32 hash_move = 0;
  const i32 probe =
      hash_tables.probe_hash(p->hash_key, us, ply, depth, alpha, beta, &hash_score, &hash_move);
  engine.hash_moves[ply] = hash_move;
  // A bound that decides the window.
  if ((null_window || K.hash_cuts_pv_nodes) && probe != hash_miss) return hash_score;

  if (ply >= K.max_ply) return evaluate(*p, alpha, beta);

  // Bitbases with few men: from two thirds of the deepest ply reached on,
  // and before that after a capture or a pawn move.
  if (egbb.egbb_loaded && core::men_on_board(*p) <= K.bitbase_men &&
      (ply >= s.seldepth * 2 / 3 || core::packed_move::irreversible(p->last_move)) &&
      core::bitbase_score([p](int* score) { return probe_bitbases(p, score); }, ply, &cut))
    return cut;

  // Null move, for a side with five pieces or more.  The side key stays:
  // the table tells the sides apart by the complemented key.
  if (null_window &&
      core::null_move_cut<K>(
          *p, s, p->piece_count(static_cast<int>(us)) >= 5, depth, beta,
          [&] { return evaluate(*p, alpha, beta); },
          [&](i32 d, i32 a, i32 b) { return search(engine, d, ply, a, b, 1); }, &cut))
    return cut;

  // Internal deepening: its variation at this ply gives the move to try first.
  if (core::wants_internal_deepening<K>(!null_window, depth, hash_move)) {
    if (core::internal_deepening_stopped<K>(s, depth, alpha, beta, [&](i32 d, i32 a, i32 b) {
          return search(engine, d, ply, a, b, 0);
        }))
      return K.stopped;
    hash_move = engine.pv_length[ply] > ply ? engine.pv[ply][ply] : 0;
  }

  move_stack& st = *engine.stack;
  stack_view v{st.moves};
  gen_captures(&st, p, static_cast<int>(us), ply);
  gen_quiets(&st, p, static_cast<int>(us), ply);
  const int first = st.first(ply), end = st.last(ply);
  const u8 node_in_check = p->in_check;
  bool single_reply = false;
  engine.hash_moves[ply] = hash_move;
  if (node_in_check) {
    single_reply = rate_moves(engine, ply) == 1;
    core::put_hash_and_killers_first<K>(v, first, end, hash_move, engine.killer1[ply],
                                        engine.killer2[ply]);
  } else {
    score_moves(engine, ply);
  }
  if (first == end) return core::no_move_score<K>(node_in_check, ply);

  // Every move of a null-window node, and the first of any node, is
  // searched with the node's window; later moves of a principal-variation
  // node with a null window first.
  core::node_result<K> node(alpha, beta);
  for (int i = first; i < end; ++i) {
    pick_next_move(st.moves, i, end);
    const move_word m = st.moves[i].move;
    p->in_check = node_in_check;
    const bool recapture = !null_window && good_recapture(engine, m);
    const bool seventh = core::pawn_reaches_seventh(m, static_cast<int>(us));
    if (!p->make_move(m)) continue;
    ++node.legal;
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 new_depth =
        depth + core::move_extension<K>(single_reply, check, !null_window, recapture, seventh);
    if (new_depth >= 2 * K.ply) hash_tables.prefetch_probe(p->hash_key, p->side);  // the child probes
    const i32 a = node.alpha;
    i32 score;
    if (null_window || node.legal == 1) {
      score = -search(engine, new_depth - K.ply, ply + 1, -beta, -a, null_window);
    } else {
      score = -search(engine, new_depth - K.ply, ply + 1, -a - 1, -a, 1);
      if (!s.search_stopped && score > a)
        score = -search(engine, new_depth - K.ply, ply + 1, -beta, -a, 0);
    }
    p->unmake_move();
    if (s.search_stopped) {
      p->in_check = node_in_check;
      return -K.stopped;
    }
    if (node.note(engine, us, m, score, new_depth, [&] { pv_take(engine, ply, m); })) break;
  }
  return core::finish_node(
      engine, *p, node, node_in_check, ply, us, depth, [&](i32 best, move_word m) {
        hash_tables.store_hash(p->hash_key, us, ply, depth, hash_lower, best, m);
      });
}

// ------------------------------------------------------------ root

void pv_to_hash(chess& engine) {
  position* p = engine.pos;
  int made = 0;
  const int n = engine.pv_length[0] < max_ply ? engine.pv_length[0] : max_ply;
  for (int i = 0; i < n && engine.pv[0][i]; ++i) {
    const move_word m = engine.pv[0][i];
    hash_tables.store_hash(p->hash_key, p->side, 1, 0, hash_lower, 0, m);
    if (!p->make_move(m)) break;
    ++made;
  }
  while (made-- > 0) p->unmake_move();
}

i32 search_root(chess& engine, i32 depth, i32 alpha, i32 beta, bool full_window) {
  search_state& s = search_vars;
  position* p = engine.pos;
  move_stack& st = *engine.stack;
  stack_view v{st.moves};
  const int n = st.last(0);
  core::start_root(s, v, n);
  const u8 root_in_check = p->in_check;
  const i32 alpha_in = alpha;
  i32 best = K.no_score;
  bool have_best = false;
  for (int i = 0; i < n; ++i) {
    const move_word m = st.moves[i].move;
    core::report_root_move(s, depth / K.ply, m, i, n);
    print_currmove();
    p->in_check = root_in_check;
    const bool recapture = good_recapture(engine, m);
    const bool seventh = core::pawn_reaches_seventh(m, static_cast<int>(p->side));
    if (!p->make_move(m)) continue;
    hash_tables.prefetch_probe(p->hash_key, p->side);
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 child_depth =
        depth + core::root_extension<K>(root_in_check, s.single_reply, check, recapture, seventh) -
        K.ply;
    // The full window until a best move stands.
    const i32 score = core::search_root_move(
        s, !have_best || full_window, alpha, beta,
        [&](i32 a, i32 b, int null_window) {
          return -search(engine, child_depth, 1, a, b, null_window);
        },
        [] { print_currmove(); });
    p->unmake_move();
    if (s.search_stopped) {
      p->in_check = root_in_check;
      return -K.stopped;
    }
    st.moves[i].score = core::root_list_score(score, alpha_in, beta);
    if (core::new_root_best<K>(score, best, alpha)) {
      core::record_root_result(s, m, score, depth / K.ply, alpha, beta);
      pv_take(engine, 0, m);
      print_pv(engine);
      // In the endgame phase every iteration keeps the full window.
      if (!full_window && p->phase != 2) aim_next_window(s, score, alpha, beta);
      best = score;
      have_best = true;
      if (core::raise_root_alpha(score, alpha, beta, full_window)) break;
    }
  }
  sort_moves(st.moves, n);
  if (alpha_in < best && best < beta && engine.pv_length[0] > 0) pv_to_hash(engine);
  p->in_check = root_in_check;
  return best;
}

int order_root_moves(chess& engine) {
  position* p = engine.pos;
  move_stack& st = *engine.stack;
  const u8 root_in_check = p->in_check;
  const int generated = st.last(0);
  const int pv_moves = engine.pv_length[0] < max_ply ? engine.pv_length[0] : max_ply;
  scored_move legal[max_moves];
  int n = 0;
  for (int i = st.first(0); i < generated; ++i) {
    const move_word m = st.moves[i].move;
    if (!p->make_move(m)) continue;
    const bool check = core::side_to_move_in_check(*p);
    p->in_check = check ? 1 : 0;
    const i32 score = core::root_order_score<K>(
        check, core::line_holds(engine.pv[0], pv_moves, m), move_promotion(m),
        [&] { return -qsearch(engine, K.no_score, -K.no_score, 1); });
    p->unmake_move();
    p->in_check = root_in_check;
    if (n < max_moves) legal[n++] = scored_move{m, score};
  }
  stack_view sorted{legal};
  core::sort_root_moves<K>(sorted, n);
  for (int i = 0; i < n; ++i) st.moves[i] = legal[i];
  st.list_idx[1] = n;
  st.top = n;
  return n;
}

}  // namespace vesk::r194a
