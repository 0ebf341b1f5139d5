// Alpha-beta, quiescence and root search of release 1.94a, with the move
// ordering routines that work on the engine's move stack.
#include "releases/r194a/search.h"

#include <cstdlib>

#include "core/zobrist.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/ordering.h"

namespace vesk::r194a {

namespace {

// Count the node, poll input now and then; true when the search has to stop.
inline bool node_entry(chess& engine, i32 ply) {
  search_state& s = search_vars;
  ++s.nodes;
  --s.poll_countdown;
  if (ply > s.seldepth) s.seldepth = ply;
  if (s.poll_countdown < 1) {
    s.poll_countdown = s.poll_interval;
    if (check_input(engine)) {
      s.search_stopped = 1;
      return true;
    }
  }
  return false;
}

// A pawn arriving on the mover's seventh rank (rank 7 for White, rank 2 for Black).
inline bool pawn_to_seventh(move_word m, u32 mover) {
  if (move_piece(m) != pawn) return false;
  const int row = move_to(m) >> 3;
  return mover == static_cast<u32>(white) ? row == 1 : row == 6;
}

// A recapture on the destination of the last move that wins by static
// exchange (judged in the position before the move).
inline bool good_recapture(const chess& engine, move_word m) {
  const position* p = engine.pos;
  return p->last_move && move_to(m) == move_to(p->last_move) &&
         static_exchange(engine, move_from(m), move_to(m)) > 0;
}

inline bool gives_check_now(const position* p) {
  return p->attacked(p->king_square[p->side], static_cast<int>(p->xside));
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

inline void add_history(chess& engine, u32 side, move_word m, i32 depth) {
  const u32 d = static_cast<u32>(depth > 0 ? depth / ply_depth : 0);
  engine.history[side & 1][move_from(m)][move_to(m)] += d * d;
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

i32 score_move(const chess& engine, move_word m, int ply) {
  const bool in_range = ply >= 0 && ply < max_ply;
  if (in_range && m == engine.hash_moves[ply]) return hash_move_score;
  if (is_tactical(m)) return score_tactical(engine, m);
  if (in_range) {
    if (m == engine.killer1[ply]) return first_killer_score;
    if (m == engine.killer2[ply]) return second_killer_score;
  }
  return history_score(engine, m);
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
  int legal = 0;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    ++engine.legal_check_count;
    if (!p->make_move(m)) {
      st.moves[i].score = -50000;
      continue;
    }
    p->unmake_move();
    ++legal;
    if (is_tactical(m))
      st.moves[i].score = 50000;
    else if (move_piece(m) == pawn)
      st.moves[i].score = 25000;
    else
      st.moves[i].score = 0;
  }
  return legal;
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
  if (node_entry(engine, ply)) return stopped_score;
  position* p = engine.pos;
  if (ply > 62) return evaluate(*p, alpha, beta);
  search_state& s = search_vars;

  const i32 stand = evaluate(*p, alpha, beta);
  if (stand >= beta) return stand;
  if (stand > alpha) alpha = stand;

  move_stack& st = *engine.stack;
  const u32 us = p->side;
  gen_captures(&st, p, static_cast<int>(us), ply);
  const int first = st.first(ply), end = st.last(ply);
  const i32 threshold =
      alpha - (p->material_evaluation[us] - p->material_evaluation[us ^ 1u]) - 100;
  score_qs_captures(engine, ply);
  i32 best = alpha;
  for (int i = first; i < end; ++i) {
    pick_next_move(st.moves, i, end);
    const i32 order = st.moves[i].score;
    if (order == king_capture_score || order <= threshold) continue;
    if (!p->make_move(st.moves[i].move)) continue;
    const i32 score = -qsearch(engine, -beta, -alpha, ply + 1);
    p->unmake_move();
    if (s.search_stopped) return -stopped_score;
    if (score > best) {
      best = score;
      if (best > alpha) {
        if (best >= beta) return best;
        alpha = best;
      }
    }
  }
  return best;
}

// ------------------------------------------------------------ inner nodes

i32 search(chess& engine, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window) {
  if (ply >= 0 && ply < max_ply) engine.pv_length[ply] = ply;
  if (depth < ply_depth) return qsearch(engine, alpha, beta, ply);
  search_state& s = search_vars;
  position* p = engine.pos;
  if (node_entry(engine, ply)) return stopped_score;
  if (p->fifty >= 100 || repetition_count(p) >= 1) return 0;

  if (!s.limits.no_stop && !(std::abs(alpha) == mate_score && std::abs(beta) == mate_score)) {
    const i32 a = alpha > ply - mate_score ? alpha : ply - mate_score;
    const i32 b = beta < mate_score - 1 - ply ? beta : mate_score - 1 - ply;
    if (a >= b) return a;
  }

  const u32 us = p->side;
  i32 hash_score = 0;
  u32 hash_move = 0;
  const i32 probe =
      hash_tables.probe_hash(p->hash_key, us, ply, depth, alpha, beta, &hash_score, &hash_move);
  engine.hash_moves[ply] = hash_move;
  if (probe == hash_upper || probe == hash_lower || probe == hash_exact) return hash_score;

  if (ply >= 63) return evaluate(*p, alpha, beta);

  const int men = p->pawn_count[0] + p->pawn_count[1] + p->white_pieces + p->black_pieces;
  if (egbb.egbb_loaded && men <= 3) {
    const bool probe_now =
        ply >= s.seldepth * 2 / 3 ||
        (p->last_move && (move_captured(p->last_move) || move_piece(p->last_move) == pawn));
    int score = 0;
    if (probe_now && probe_bitbases(p, &score)) {
      if (score > 0) return score - ply;
      if (score < 0) return score + ply;
      return 0;
    }
  }

  // Null move: the side key stays, the table tells the sides apart by the
  // complemented key.
  if (null_window && depth >= 512 && !p->in_check && beta >= -29745 && beta <= 29745 &&
      p->piece_count(static_cast<int>(us)) >= 5) {
    const i32 reduction = depth > 1536 ? 1024 : 768;
    if (depth <= reduction || evaluate(*p, alpha, beta) >= beta) {
      null_undo undo;
      p->make_null(&undo);
      const i32 score = -search(engine, depth - reduction, ply, -beta, 1 - beta, 1);
      p->unmake_null(&undo);
      if (s.search_stopped) return stopped_score;
      if (score >= beta) return score < 29744 ? score : 29744;
    }
  }

  // Internal iterative deepening: its variation at this ply gives the move to try first.
  if (!null_window && depth >= 768 && !hash_move) {
    i32 score = search(engine, depth - 512, ply, alpha, beta, 0);
    if (s.search_stopped) return stopped_score;
    if (score <= alpha) {
      search(engine, depth - 512, ply, -mate_score, beta, 0);
      if (s.search_stopped) return stopped_score;
    }
    hash_move = engine.pv_length[ply] > ply ? engine.pv[ply][ply] : 0;
  }

  move_stack& st = *engine.stack;
  gen_captures(&st, p, static_cast<int>(us), ply);
  gen_quiets(&st, p, static_cast<int>(us), ply);
  const int first = st.first(ply), end = st.last(ply);
  const u8 node_in_check = p->in_check;
  bool single_reply = false;
  engine.hash_moves[ply] = hash_move;
  if (node_in_check) {
    single_reply = rate_moves(engine, ply) == 1;
    const move_word k1 = engine.killer1[ply], k2 = engine.killer2[ply];
    if (hash_move || k1 || k2) {
      for (int i = first; i < end; ++i) {
        if (st.moves[i].score == -50000) continue;
        const move_word m = st.moves[i].move;
        if (hash_move && m == hash_move)
          st.moves[i].score = 2000000;
        else if (k1 && m == k1)
          st.moves[i].score = 500025;
        else if (k2 && m == k2)
          st.moves[i].score = 500000;
      }
    }
  } else {
    score_moves(engine, ply);
  }
  if (first == end) return node_in_check ? ply - mate_score : 0;

  i32 best = minus_infinity;
  move_word best_move = 0;
  int legal = 0;
  const i32 alpha_in = alpha;
  for (int i = first; i < end; ++i) {
    pick_next_move(st.moves, i, end);
    const move_word m = st.moves[i].move;
    p->in_check = node_in_check;
    const bool recapture = !null_window && good_recapture(engine, m);
    const bool seventh = pawn_to_seventh(m, us);
    if (!p->make_move(m)) continue;
    ++legal;
    const bool check = gives_check_now(p);
    p->in_check = check ? 1 : 0;
    i32 e = single_reply ? 128 : 0;
    if (check) e += 256;
    if (e > 256) e = 256;
    if (e == 0 && !null_window) {
      if (recapture)
        e = 128;
      else if (seventh)
        e = 192;
    }
    const i32 new_depth = depth + e;
    i32 score;
    if (null_window || legal == 1) {
      score = -search(engine, new_depth - ply_depth, ply + 1, -beta, -alpha, null_window);
    } else {
      score = -search(engine, new_depth - ply_depth, ply + 1, -alpha - 1, -alpha, 1);
      if (!s.search_stopped && score > alpha)
        score = -search(engine, new_depth - ply_depth, ply + 1, -beta, -alpha, 0);
    }
    p->unmake_move();
    if (s.search_stopped) {
      p->in_check = node_in_check;
      return -stopped_score;
    }
    if (score > best) {
      best = score;
      pv_take(engine, ply, m);
      add_history(engine, us, m, new_depth);
      if (score > alpha) {
        alpha = score;
        best_move = m;
        if (score >= beta) break;
      }
    }
  }
  p->in_check = node_in_check;
  if (legal == 0) return node_in_check ? ply - mate_score : 0;
  if (best_move) {
    if (!is_tactical(best_move)) update_killers(engine, ply, best_move);
    add_history(engine, us, best_move, depth);
  }
  if (depth > ply_depth && alpha > alpha_in)
    hash_tables.store_hash(p->hash_key, us, ply, depth, hash_lower, best, best_move);
  return best;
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
  s.search_stopped = 0;
  ++s.nodes;
  const int n = st.last(0);
  for (int i = 0; i < n; ++i) st.moves[i].score = 0;
  const u8 root_in_check = p->in_check;
  const i32 alpha_in = alpha;
  i32 best = minus_infinity;
  bool have_best = false;
  for (int i = 0; i < n; ++i) {
    const move_word m = st.moves[i].move;
    s.currmove_depth = depth / ply_depth;
    s.currmove = m;
    s.currmove_index = i;
    s.currmove_count = n;
    print_currmove();
    p->in_check = root_in_check;
    const bool recapture = good_recapture(engine, m);
    const bool seventh = pawn_to_seventh(m, p->side);
    if (!p->make_move(m)) continue;
    const bool check = gives_check_now(p);
    p->in_check = check ? 1 : 0;
    i32 e = root_in_check ? 256 : 0;
    if (s.single_reply) e += 128;
    if (check) e += 256;
    if (e > 256) e = 256;
    if (e == 0) {
      if (recapture)
        e = 128;
      else if (seventh)
        e = 192;
    }
    const i32 child_depth = depth + e - ply_depth;
    i32 score;
    if (!have_best || full_window) {
      score = -search(engine, child_depth, 1, -beta, -alpha, 0);
    } else {
      score = -search(engine, child_depth, 1, -alpha - 1, -alpha, 1);
      if (!s.search_stopped && alpha < score && score < beta) {
        s.root_research = 1;
        s.easy_move = 0;
        s.limit_reached = 0;
        print_currmove();
        score = -search(engine, child_depth, 1, -beta, -alpha, 0);
      }
    }
    p->unmake_move();
    if (s.search_stopped) {
      p->in_check = root_in_check;
      return -stopped_score;
    }
    st.moves[i].score = score <= alpha_in ? alpha_in : score < beta ? score : beta;
    if (score > best && (best == minus_infinity || score > alpha)) {
      s.result.best_move = m;
      s.result.score = score;
      s.result.depth = depth / ply_depth;
      s.result.bound = (alpha < score && score < beta) ? result_exact
                       : score >= beta                 ? result_lower
                                                       : result_upper;
      pv_take(engine, 0, m);
      print_pv(engine);
      if (!full_window && p->phase != 2) {
        if (alpha < score && score < beta) {
          s.next_alpha = score - 200;
          s.next_beta = score >= 29800 ? mate_score : score + 200;
        } else if (score >= beta) {
          s.next_alpha = score - 1;
          s.next_beta = score >= 29800 ? mate_score : score + 200;
        } else {
          s.next_alpha = score - 200;
          s.next_beta = score >= 29999 ? mate_score : score + 1;
        }
        if (s.next_alpha < -mate_score) s.next_alpha = -mate_score;
      }
      best = score;
      have_best = true;
      if (score > alpha) {
        if (!full_window) alpha = score;
        if (score >= beta) break;
      }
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
  scored_move legal[max_moves];
  int n = 0;
  for (int i = st.first(0); i < generated; ++i) {
    const move_word m = st.moves[i].move;
    if (!p->make_move(m)) continue;
    const bool check = gives_check_now(p);
    p->in_check = check ? 1 : 0;
    i32 score = check ? 0 : -qsearch(engine, -50000, 50000, 1);
    const int pv_moves = engine.pv_length[0] < max_ply ? engine.pv_length[0] : max_ply;
    for (int k = 0; k < pv_moves; ++k)
      if (engine.pv[0][k] == m) {
        score += 2000000;
        break;
      }
    if (move_promotion(m) && move_promotion(m) != queen) score -= 50;
    p->unmake_move();
    p->in_check = root_in_check;
    if (n < max_moves) legal[n++] = scored_move{m, score};
  }
  sort_moves(legal, n);
  for (int i = 0; i < n; ++i) {
    if (legal[i].score > 1000000) legal[i].score -= 2000000;
    st.moves[i] = legal[i];
  }
  st.list_idx[1] = n;
  st.top = n;
  return n;
}

}  // namespace vesk::r194a
