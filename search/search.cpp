/*
 * Negamax alpha-beta search: search_root goes through the root list, search handles the inner
 * nodes, and below one ply qsearch takes over. A move is made, searched with the window negated,
 * and unmade before its score is used. When node_entry finds a stop it sets search_stopped; the
 * three searches test that flag before using a child's score, so the value returned then has no
 * meaning. Hash table, killers and history carry move ordering between nodes.
 */
#include "search/search.h"

#include <cstdlib>

#include "board/gameend.h"
#include "board/movegen.h"
#include "core/zobrist.h"
#include "search/egbb.h"
#include "search/eval.h"
#include "search/hash_table.h"
#include "search/ordering.h"
#include "search/polling.h"
#include "search/state.h"
#include "search/thinking.h"
#include "shell/chess.h"

namespace vesk::r200 {

namespace {

move_list g_root_generated;
// Cut down to the legal moves by order_root_moves and re-sorted by search_root, so its order
// carries over to the next iteration.
move_list g_root_moves;

// Common node entry: count the node, poll input now and then.  True when the
// search has to stop.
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

inline int pieces_total(const position* p) { return p->white_pieces + p->black_pieces; }

// A pawn arriving on the mover's seventh rank (rank 7 for White, rank 2 for Black).
inline bool pawn_to_seventh(move_word m, u32 mover) {
  if (move_piece(m) != pawn) return false;
  const int row = move_to(m) >> 3;
  return mover == white ? row == 1 : row == 6;
}

// Recapture on the destination of the last move, winning by static exchange
// (taken in the position before the move).
inline bool good_recapture(chess& engine, const position* p, move_word m) {
  return p->last_move && move_to(m) == move_to(p->last_move) &&
         engine.static_exchange(p, move_from(m), move_to(m)) > 0;
}

}  // namespace

move_list& root_generated() { return g_root_generated; }
move_list& root_moves() { return g_root_moves; }

void pv_update(move_word* pv, const move_word* child, move_word m) {
  pv[0] = m;
  int i = 0;
  // Copies at most 62 child moves, so with m in front and the closing zero the line fills 64
  // entries at most.
  for (; i < max_pv - 2 && child[i]; ++i) pv[i + 1] = child[i];
  pv[i + 1] = 0;
}

int pv_move_count(const move_word* pv) {
  int n = 0;
  while (n < max_pv && pv[n]) ++n;
  return n;
}

int rate_moves(position* p, move_list* list) {
  int legal = 0;
  for (int i = 0; i < list->count; ++i) {
    const move_word m = list->move[i];
    undo_record u;
    // A refused move is not unmade, so make_move must leave the position as it was. The move stays
    // in the list with a score that puts it last.
    if (!p->make_move(m, &u)) {
      list->score[i] = -50000;
      continue;
    }
    p->unmake_move(&u);
    ++legal;
    if (is_tactical(m))
      list->score[i] = 50000;
    else if (move_piece(m) == pawn)
      list->score[i] = 25000;
    else
      list->score[i] = 0;
  }
  return legal;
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
    // Stored after the unmake, so the key is that of the position in which the move is played.
    // Depth 0 is below the depths search probes with; the entry is there to supply a move.
    hash_tables.store_hash(p->hash_key, 64, 0, hash_lower, 0, engine.pv[i]);
  }
}

i32 qsearch(chess& engine, position* p, i32 alpha, i32 beta, int check_known, i32 ply) {
  if (node_entry(engine, ply)) return stopped_score;
  if (ply >= 63) return evaluate(*p, alpha, beta);
  if (p->fifty >= 100 || repetition_count(p) >= 1) {
    // The side ahead in material sees a draw as -1, the side behind as +1; search itself scores
    // such a draw 0.
    const i32 own = p->material_evaluation[p->side], their = p->material_evaluation[p->xside];
    return own > their ? -1 : own < their ? 1 : 0;
  }
  if (!check_known) p->in_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside));
  search_state& s = search_vars;
  move_list list;
  i32 threshold = 0;
  if (p->in_check) {
    engine.tables->gen_captures(p, &list);
    engine.tables->gen_quiets(p, &list);
    const int n = rate_moves(p, &list);
    if (n == 0) return ply - mate_score;
    if (n > 1) engine.score_moves(p, &list, 0, ply);
  } else {
    const i32 stand = evaluate(*p, alpha, beta);
    if (stand >= beta) return stand;
    if (stand > alpha) alpha = stand;
    engine.tables->gen_captures(p, &list);
    // The score a capture must exceed, with 100 to spare: alpha 50 and a material balance of -400
    // give 50 + 400 - 100 = 350, so a capture scored 300 is skipped.
    threshold = alpha - (p->material_evaluation[p->side] - p->material_evaluation[p->xside]) - 100;
    engine.score_qs_captures(p, &list, ply);
  }
  // Out of check, captures that cannot lift the score above alpha are passed over.
  const bool filter = !p->in_check;
  i32 best = alpha;
  for (int i = 0; i < list.count; ++i) {
    pick_next_move(&list, i);
    if (filter && (list.score[i] == king_capture_score || list.score[i] <= threshold)) continue;
    undo_record u;
    if (!p->make_move(list.move[i], &u)) continue;
    const i32 score = -qsearch(engine, p, -beta, -alpha, 1, ply + 1);
    p->unmake_move(&u);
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

i32 search(chess& engine, position* p, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window,
           move_word* pv) {
  // Cleared before any return, so the parent cannot copy a line left by a sibling move.
  pv[0] = 0;
  // Comes before node_entry because qsearch counts the node itself. The 1 says that p->in_check is
  // already known, so callers of search must have set it.
  if (depth < ply_depth) return qsearch(engine, p, alpha, beta, 1, ply);
  search_state& s = search_vars;
  if (node_entry(engine, ply)) return stopped_score;
  if (p->fifty >= 100 || repetition_count(p) >= 1) return 0;

  if (!s.limits.no_stop && !(std::abs(alpha) == mate_score && std::abs(beta) == mate_score)) {
    // Mate distance: no score here can be worse than being mated now or better than mating with
    // the next move. With alpha at mate_score - 5 and ply 4, b is also mate_score - 5, so the node
    // ends.
    const i32 a = alpha > ply - mate_score ? alpha : ply - mate_score;
    const i32 b = beta < mate_score - 1 - ply ? beta : mate_score - 1 - ply;
    if (a >= b) return a;
  }

  i32 hash_score = 0;
  u32 hash_move = 0;
  const i32 probe = hash_tables.probe_hash(p->hash_key, ply, depth, alpha, beta, &hash_score, &hash_move);
  // Only null-window nodes end on a hash score; open-window nodes take just the hash move and
  // still build their line.
  if (null_window && (probe == hash_upper || probe == hash_lower || probe == hash_exact))
    return hash_score;

  // Extensions can cancel the ply taken off the depth, so this bound is what ends such lines; it
  // also keeps ply inside the 64 killer slots.
  if (ply >= 63) return evaluate(*p, alpha, beta);

  const int men = p->pawn_count[0] + p->pawn_count[1] + pieces_total(p);
  if (egbb.egbb_loaded && men <= 3) {
    // With seldepth 12 the limit is 8: before ply 8 a probe needs a capture or pawn move just
    // made, at ply 8 it does not, and beyond it three men are no longer probed.
    const int limit = s.seldepth * 2 / 3;
    bool probe_now = !(men == 3 && ply > limit);
    if (probe_now && ply < limit)
      probe_now = p->last_move && (move_captured(p->last_move) || move_piece(p->last_move) == pawn);
    int score = 0;
    if (probe_now && probe_bitbases(p, &score)) {
      if (score > 0) return score - ply;
      if (score < 0) return score + ply;
      return 0;
    }
  }

  move_word child_pv[max_pv];
  child_pv[0] = 0;
  const u32 us = p->side;

  // Null move.
  if (null_window && depth >= 180 && !p->in_check && beta >= -29745 && beta <= 29745 &&
      (us == white ? (p->white_rooks | p->white_queens) : (p->black_rooks | p->black_queens)) &&
      (depth <= 240 || evaluate(*p, alpha, beta) >= beta)) {
    null_undo undo;
    p->make_null(&undo);
    // Still reaching beta after a pass, four plies shallower, is taken as a cutoff. A depth of 180
    // becomes -60 and goes straight to qsearch. The check flag of 0 also fits the opponent, who
    // cannot be in check on our turn.
    const i32 score = -search(engine, p, depth - 240, ply, -beta, 1 - beta, 1, child_pv);
    p->unmake_null(&undo);
    if (s.search_stopped) return stopped_score;
    if (score >= beta) return score < 29744 ? score : 29744;
  }

  // Internal iterative deepening.
  if (!null_window && depth >= 180 && !hash_move) {
    // With no hash move, a search two plies shallower supplies one through child_pv. If it fails
    // low, the lower bound is opened to get a usable move.
    i32 score = search(engine, p, depth - 120, ply, alpha, beta, 0, child_pv);
    if (s.search_stopped) return stopped_score;
    if (score <= alpha) {
      score = search(engine, p, depth - 120, ply, -mate_score, beta, 0, child_pv);
      if (s.search_stopped) return stopped_score;
    }
    hash_move = child_pv[0];
  }

  move_list list;
  engine.tables->gen_captures(p, &list);
  engine.tables->gen_quiets(p, &list);
  const u8 node_in_check = p->in_check;
  bool single_reply = false;
  if (node_in_check) {
    const int n = rate_moves(p, &list);
    single_reply = n == 1;
    const move_word k1 = engine.killers[ply][0], k2 = engine.killers[ply][1];
    if (hash_move || k1 || k2) {
      // The hash move and killers go above the 50000 that rate_moves gives tactical moves; illegal
      // moves keep -50000 and stay last.
      for (int i = 0; i < list.count; ++i) {
        if (list.score[i] == -50000) continue;
        if (hash_move && list.move[i] == hash_move)
          list.score[i] = 2000000;
        else if (k1 && list.move[i] == k1)
          list.score[i] = 500025;
        else if (k2 && list.move[i] == k2)
          list.score[i] = 500000;
      }
    }
  } else {
    engine.score_moves(p, &list, hash_move, ply);
  }
  if (list.count == 0) return node_in_check ? ply - mate_score : 0;

  i32 best = minus_infinity;
  move_word best_move = 0;
  int legal = 0;
  const i32 alpha_in = alpha;
  const int pieces = pieces_total(p);
  for (int i = 0; i < list.count; ++i) {
    pick_next_move(&list, i);
    const move_word m = list.move[i];
    p->in_check = node_in_check;
    // Static exchange and the seventh rank are judged before the move.
    const bool recapture = !null_window && good_recapture(engine, p, m);
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    ++legal;
    // Single reply (30) and check (60) add up to 90 and are capped at 60, which cancels the ply
    // the move costs. Recaptures and seventh-rank pushes count only when neither applies and the
    // window is open.
    i32 e = single_reply ? 30 : 0;
    const bool gives_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside));
    p->in_check = gives_check ? 1 : 0;
    if (gives_check) e += 60;
    if (e > 60) e = 60;
    if (e == 0 && !null_window) {
      if (recapture)
        e = 30;
      else if (pawn_to_seventh(m, us))
        e = 45;
    }
    const i32 new_depth = depth + e;
    bool cut_here = false;
    if (null_window && e == 0 && depth == 120 && pieces >= 2 &&
        p->material_evaluation[us] - p->material_evaluation[us ^ 1u] + 400 < alpha) {
      // Lowers the depth for the moves that follow: this one still goes at 120 - 60 = 60, later
      // ones without extension at 60 - 60 = 0, in qsearch. It also keeps the node out of the hash
      // table below.
      depth = 60;
      cut_here = true;
    }
    i32 score;
    if (legal == 1) {
      score = -search(engine, p, new_depth - 60, ply + 1, -beta, -alpha, null_window, child_pv);
    } else {
      bool done = false;
      score = 0;
      // From the fifth legal move on, a quiet move is first tried one ply shallower; only a score
      // above alpha earns it the normal depth.
      if (null_window && e == 0 && !cut_here && legal >= 5 && depth >= 300 &&
          !is_tactical(m)) {
        const int from_row = move_from(m) >> 3;
        if (!(move_piece(m) == pawn && (from_row == 2 || from_row == 6))) {
          score = -search(engine, p, new_depth - 120, ply + 1, -alpha - 1, -alpha, 1, child_pv);
          if (s.search_stopped) {
            p->unmake_move(&u);
            return -stopped_score;
          }
          done = score <= alpha;
        }
      }
      if (!done) {
        // A null window only asks whether the move beats alpha. The open-window search follows for
        // a score inside the window, which cannot occur when beta is alpha + 1.
        score = -search(engine, p, new_depth - 60, ply + 1, -alpha - 1, -alpha, 1, child_pv);
        if (!s.search_stopped && alpha < score && score < beta)
          score = -search(engine, p, new_depth - 60, ply + 1, -beta, -alpha, 0, child_pv);
      }
    }
    p->unmake_move(&u);
    if (s.search_stopped) return -stopped_score;
    if (score > best) {
      best = score;
      pv_update(pv, child_pv, m);
      const u32 nd = static_cast<u32>(new_depth / 60);
      // Each new best move earns its depth in plies squared, even below alpha: new_depth 300 gives
      // 5 * 5 = 25. The last move to raise alpha gets a second bonus after the loop.
      engine.history[us][move_from(m)][move_to(m)] += nd * nd;
      if (score > alpha) {
        alpha = score;
        best_move = m;
        if (score >= beta) break;
      }
    }
  }
  // The internal deepening step goes on with this same position after its search returns, and
  // reads the flag again.
  p->in_check = node_in_check;
  if (legal == 0) return node_in_check ? ply - mate_score : 0;
  if (best_move) {
    if (!is_tactical(best_move)) update_killers(engine, ply, best_move);
    const u32 d = static_cast<u32>(depth / 60);
    engine.history[us][move_from(best_move)][move_to(best_move)] += d * d;
  }
  // Only nodes deeper than one ply that raised alpha are stored, as a lower bound even when the
  // score lies inside the window.
  if (depth > 60 && alpha > alpha_in)
    hash_tables.store_hash(p->hash_key, ply, depth, hash_lower, best, best_move);
  return best;
}

// With full_window, alpha is not raised and each move gets an open-window score, which gives the
// first iteration a real ranking to sort by.
i32 search_root(chess& engine, position* p, i32 depth, i32 alpha, i32 beta, bool full_window) {
  search_state& s = search_vars;
  move_list& list = g_root_moves;
  s.search_stopped = 0;
  ++s.nodes;
  for (int i = 0; i < list.count; ++i) list.score[i] = 0;
  const u8 root_in_check = p->in_check;
  const i32 alpha_in = alpha;
  i32 best = minus_infinity;
  int legal = 0;
  move_word child_pv[max_pv];
  for (int i = 0; i < list.count; ++i) {
    const move_word m = list.move[i];
    s.currmove_depth = depth / 60;
    s.currmove = m;
    s.currmove_index = i;
    s.currmove_count = list.count;
    print_currmove();
    p->in_check = root_in_check;
    const bool recapture = good_recapture(engine, p, m);
    const bool seventh = pawn_to_seventh(m, p->side);
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    ++legal;
    const bool gives_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside));
    p->in_check = gives_check ? 1 : 0;
    i32 e = 0;
    if (root_in_check || gives_check)
      e = 60;
    else if (recapture)
      e = 30;
    else if (seventh)
      e = 45;
    const i32 new_depth = depth + e - 60;
    i32 score;
    if (legal == 1 || full_window) {
      score = -search(engine, p, new_depth, 1, -beta, -alpha, 0, child_pv);
    } else {
      score = -search(engine, p, new_depth, 1, -alpha - 1, -alpha, 1, child_pv);
      if (!s.search_stopped && alpha < score && score < beta) {
        s.root_research = 1;
        s.easy_move = 0;
        s.limit_reached = 0;
        print_currmove();
        score = -search(engine, p, new_depth, 1, -beta, -alpha, 0, child_pv);
      }
    }
    p->unmake_move(&u);
    if (s.search_stopped) {
      p->in_check = root_in_check;
      return -stopped_score;
    }
    list.score[i] = score <= alpha_in ? alpha_in : score < beta ? score : beta;
    if (score > best && (best == minus_infinity || score > alpha)) {
      s.result.best_move = m;
      s.result.score = score;
      s.result.depth = depth / 60;
      // Judged against alpha before it is raised below; afterwards an exact score would no longer
      // lie above alpha.
      s.result.bound = (alpha < score && score < beta) ? result_exact
                       : score >= beta                 ? result_lower
                                                       : result_upper;
      pv_update(engine.pv, child_pv, m);
      print_pv(engine);
      best = score;
      if (score > alpha) {
        if (!full_window) alpha = score;
        if (score >= beta) break;
      }
    }
  }
  sort_moves(&list);
  // Only a line from inside the window is put back in the hash table, where the next iteration can
  // find its moves.
  if (alpha_in < best && best < beta) pv_to_hash(engine, p);
  p->in_check = root_in_check;
  return best;
}

// Drops illegal moves and ranks the rest by a quiescence search after each one; a checking move is
// not searched and starts at 0.
int order_root_moves(chess& engine, position* p, move_list* list) {
  move_list legal_moves;
  legal_moves.count = 0;
  const u8 root_in_check = p->in_check;
  for (int i = 0; i < list->count; ++i) {
    const move_word m = list->move[i];
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    const bool gives_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside));
    p->in_check = gives_check ? 1 : 0;
    i32 score = gives_check ? 0 : -qsearch(engine, p, -50000, 50000, 1, 1);
    for (int k = 0; k < max_pv && engine.pv[k]; ++k)
      if (engine.pv[k] == m) {
        // Lifts moves of the current line above the quiescence scores. The bonus comes off after
        // sorting: -300 becomes 1999700, which is above 1000000, and ends as -300 again.
        score += 2000000;
        break;
      }
    if (move_promotion(m) && move_promotion(m) != queen) score -= 50;
    p->unmake_move(&u);
    p->in_check = root_in_check;
    legal_moves.move[legal_moves.count] = m;
    legal_moves.score[legal_moves.count] = score;
    ++legal_moves.count;
  }
  // Bubble sort: equal scores keep their order.
  for (int a = 0; a < legal_moves.count; ++a)
    for (int b = 0; b + 1 < legal_moves.count - a; ++b)
      if (legal_moves.score[b] < legal_moves.score[b + 1]) {
        std::swap(legal_moves.score[b], legal_moves.score[b + 1]);
        std::swap(legal_moves.move[b], legal_moves.move[b + 1]);
      }
  for (int i = 0; i < legal_moves.count; ++i)
    if (legal_moves.score[i] > 1000000) legal_moves.score[i] -= 2000000;
  copy_move_list(&legal_moves, list);
  return list->count;
}

}  // namespace vesk::r200
