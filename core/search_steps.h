// The steps that the releases' alpha-beta searches have in common, over a
// release's own position, engine object, move list and search state, and
// the constants that tell one release's search from another's.
//
// A release's search keeps its own node, root and quiescence routines (the
// order of their steps and the rules in between differ) and calls these
// pieces where a step is the same: counting a node, the draw and
// mate-distance tests, the null move, internal deepening, extensions, the
// ordering of check evasions, the bookkeeping after each move, the capture
// loop of the quiescence search, the root-move report and re-search, the
// root ordering and the iteration loop of the driver.
//
// The move-word fields read here (captured piece, promotion, moving piece,
// destination) are those of the packed layout of 2.00 and 1.77 to 1.94a:
// from in bits 0-5, to 6-11, captured 12-15, promotion 16-19, piece 20-23.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdlib>

#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/ordering.h"
#include "core/search_state.h"
#include "platform/output.h"

namespace vesk::core {

// Extensions, added to the depth a move's child is searched with: a check,
// the only legal reply to a check, a recapture on the last move's square
// that wins by exchange, a pawn arriving on the mover's seventh rank; check
// and single reply together are cut to `most`.  mate_threat extends the
// moves of a node whose null move found a mate against it.
struct extension_rules {
  i32 check = 0, single_reply = 0, recapture = 0, seventh_rank = 0;
  i32 most = 0;
  i32 mate_threat = 0;
};

// Null move: tried from min_depth on; the child is searched `reduction`
// shallower, deep_reduction when the node is deeper than deep_from; never
// with beta beyond +-beta_limit, and a cutoff never claims more than
// score_limit.
struct null_move_rules {
  i32 min_depth = 0;
  i32 reduction = 0, deep_reduction = 0, deep_from = 0;
  i32 beta_limit = 29745, score_limit = 29744;
};

// Internal iterative deepening of a principal-variation node without a hash
// move: a search `reduction` shallower finds the move to try first.
struct deepening_rules {
  i32 min_depth = 0, reduction = 0;
};

// Late-move reduction: from the min_legal-th legal move on, at depth
// min_depth or more, a quiet move is first searched `reduction` shallower
// (min_legal 0: none).
struct late_move_rules {
  int min_legal = 0;
  i32 min_depth = 0, reduction = 0;
};

// Pre-frontier depth cut: a null-window node of exactly `depth` whose move
// leaves the mover's material more than `margin` below alpha goes on one
// ply shallower, while at least min_pieces pieces stand on the board
// (depth 0: none).
struct depth_cut_rules {
  i32 depth = 0, margin = 0;
  int min_pieces = 0;
};

// Aspiration: the window of the next iteration is the score -+ `window`
// (0: every iteration has the full window); a failing side is widened by
// `widen` and opened fully after `tries` failures in a row (0: a failed
// iteration is not searched again) or for a mate score of open_above or
// more.
struct aspiration_rules {
  i32 window = 0, widen = 0;
  int tries = 0;
  i32 open_above = 0;
};

// Order scores beyond the main-search scores of the ordering code: the
// hash move and the killers ahead of a rated list; the legality rating (an
// illegal move, a capture or promotion, a pawn move, any other move); at the
// root, a move of the last principal variation gains pv_bonus (taken back
// after sorting from every score above pv_mark) and an under-promotion
// loses `underpromotion`; in the quiescence search a king capture, never
// searched.
struct order_scores {
  i32 hash_move = 2000000, first_killer = 500025, second_killer = 500000;
  i32 illegal = -50000, tactical = 50000, pawn_move = 25000, other = 0;
  i32 pv_bonus = 2000000, pv_mark = 1000000, underpromotion = 50;
  i32 king_capture = king_capture_score;
};

// Everything a search counts in.  Depths are in the release's units (one
// ply is `ply` units); scores in centipawns from the side to move's view.
// A release names its depths and the rules it has; the rest are the values
// given here, which most releases share (a rule whose values are all 0 is
// not used).
struct search_constants {
  // Depth and iterations.
  i32 ply;                         // units of one ply
  i32 first_iteration;             // depth of the first iteration; each next one is a ply deeper
  i32 last_iteration;              // iterations go on while the depth is at most this
  int forced_move_iterations = 4;  // a root with at most one legal move stops after these

  // Scores.
  i32 mate = 30000;       // mate in p plies from the root scores mate - p, being mated p - mate
  i32 no_score = -50000;  // "minus infinity": below every score a node can return
  i32 stopped = 77777;    // what a node returns once the search is stopped (its parent negates it)
  i32 max_ply = 63;       // a node this many plies from the root is evaluated, not searched
  i32 fifty_draw = 100;   // the half-move counter that makes a draw in the search
  int bitbase_men = 3;    // bitbases are probed with at most this many men besides the kings
  // Whether a bound from the transposition table ends a principal-variation
  // node as well as a null-window one.
  bool hash_cuts_pv_nodes = false;
  // Quiescence: captures ordered at most alpha minus the material balance
  // minus qs_margin are passed over.
  i32 qs_margin = 100;

  extension_rules extension;
  null_move_rules null_move;
  deepening_rules deepening;
  late_move_rules late_moves = {};
  depth_cut_rules depth_cut = {};
  aspiration_rules aspiration = {};
  order_scores order = {};
};

// ------------------------------------------------------------ move lists

// A move list kept as two arrays, move[i] and score[i].
template <class L>
struct split_list {
  L* l;
  auto move(int i) const { return l->move[i]; }
  i32& score(int i) { return l->score[i]; }
  i32 score(int i) const { return l->score[i]; }
  void swap(int i, int j) {
    const auto m = l->move[i];
    l->move[i] = l->move[j];
    l->move[j] = m;
    const i32 s = l->score[i];
    l->score[i] = l->score[j];
    l->score[j] = s;
  }
};

// A move list kept as records {move, score}.
template <class R>
struct record_list {
  R* r;
  auto move(int i) const { return r[i].move; }
  i32& score(int i) { return r[i].score; }
  i32 score(int i) const { return r[i].score; }
  void swap(int i, int j) {
    const R t = r[i];
    r[i] = r[j];
    r[j] = t;
  }
};

// ------------------------------------------------------------ node entry

// Counts a node and polls the input every poll_interval nodes
// (check_input() answers whether the search must stop).  True when the
// search stops here; search_stopped is then set.
template <class State, class Poll>
inline bool enter_node(State& s, i32 ply, Poll&& check_input) {
  ++s.nodes;
  --s.poll_countdown;
  if (ply > s.seldepth) s.seldepth = ply;
  if (s.poll_countdown < 1) {
    s.poll_countdown = s.poll_interval;
    if (check_input()) {
      s.search_stopped = 1;
      return true;
    }
  }
  return false;
}

// A draw by the fifty-move rule or a repetition of an earlier position of
// the game or the search (repetition_count is the release's, found through
// its position type).
template <search_constants C, class P>
inline bool drawn_by_rule(const P& p) {
  return static_cast<i32>(p.fifty) >= C.fifty_draw || repetition_count(&p) >= 1;
}

// The first steps of an inner node: it is counted and polls the input (a
// stop ends it with the stop value), a draw by rule scores 0, and
// mate-distance pruning closes a window that no line from here can reach:
// none can beat a mate already found nearer the root, nor lose faster than
// being mated here (the full window (-mate, mate) and a search that may not
// stop by itself prune nothing).  True when the node ends here with *score.
template <search_constants C, class State, class P, class Poll>
inline bool node_decided(State& s, const P& p, i32 ply, i32 alpha, i32 beta, Poll&& check_input,
                         i32* score) {
  if (enter_node(s, ply, check_input)) {
    *score = C.stopped;
    return true;
  }
  if (drawn_by_rule<C>(p)) {
    *score = 0;
    return true;
  }
  if (s.limits.no_stop || (std::abs(alpha) == C.mate && std::abs(beta) == C.mate)) return false;
  const i32 a = alpha > ply - C.mate ? alpha : ply - C.mate;
  const i32 b = beta < C.mate - 1 - ply ? beta : C.mate - 1 - ply;
  if (a < b) return false;
  *score = a;
  return true;
}

// Score of a node without a legal move: mated in check, else stalemate.
template <search_constants C>
inline i32 no_move_score(bool in_check, i32 ply) {
  return in_check ? ply - C.mate : 0;
}

// Whether the side to move stands in check.
template <class P>
inline bool side_to_move_in_check(const P& p) {
  return p.attacked(p.king_square[p.side], static_cast<int>(p.xside));
}

// ------------------------------------------------------------ bitbases

// Pawns and pieces of both sides, kings not counted.
template <class P>
inline int men_on_board(const P& p) {
  return p.pawn_count[0] + p.pawn_count[1] + p.white_pieces + p.black_pieces;
}

// A bitbase probe (probe(&score) answers whether it found the position)
// turned into a search score: a win or loss comes nearer by the plies
// already played.  True with *score set when the probe found the position.
template <class Probe>
inline bool bitbase_score(Probe&& probe, i32 ply, i32* score) {
  int found = 0;
  if (!probe(&found)) return false;
  *score = found > 0 ? found - ply : found < 0 ? found + ply : 0;
  return true;
}

// ------------------------------------------------------------ null move

// The side to move passes, and a search of the opponent with the window
// (-beta, 1 - beta) at depth - reduction, search(depth, alpha, beta), tells
// whether the position is good enough to cut without a move.  Tried only
// when `allowed` (the release's own node and material conditions), from
// null_move.min_depth on, out of check and with beta short of the mate
// scores; a node deeper than the reduction tries it only when its static
// evaluation eval() reaches beta.  True when the node ends: with the cutoff
// score, or with the stop value.
template <search_constants C, class P, class State, class Eval, class Search>
inline bool null_move_cut(P& p, const State& s, bool allowed, i32 depth, i32 beta, Eval&& eval,
                          Search&& search, i32* score) {
  if (!allowed || depth < C.null_move.min_depth || p.in_check || beta < -C.null_move.beta_limit ||
      beta > C.null_move.beta_limit)
    return false;
  const i32 reduction =
      depth > C.null_move.deep_from ? C.null_move.deep_reduction : C.null_move.reduction;
  if (depth > reduction && eval() < beta) return false;
  null_undo undo;
  p.make_null(&undo);
  const i32 value = -search(depth - reduction, -beta, 1 - beta);
  p.unmake_null(&undo);
  if (s.search_stopped) {
    *score = C.stopped;
    return true;
  }
  if (value < beta) return false;
  *score = value < C.null_move.score_limit ? value : C.null_move.score_limit;
  return true;
}

// ------------------------------------------------------------ internal deepening

template <search_constants C>
inline bool wants_internal_deepening(bool pv_node, i32 depth, u32 hash_move) {
  return pv_node && depth >= C.deepening.min_depth && !hash_move;
}

// A search of the same node deepening.reduction shallower, search(depth, alpha,
// beta), again with the lower bound opened when it fails low; its
// principal variation then gives the move to try first.  True when the
// search was stopped.
template <search_constants C, class State, class Search>
inline bool internal_deepening_stopped(const State& s, i32 depth, i32 alpha, i32 beta,
                                       Search&& search) {
  const i32 score = search(depth - C.deepening.reduction, alpha, beta);
  if (s.search_stopped) return true;
  if (score <= alpha) {
    search(depth - C.deepening.reduction, -C.mate, beta);
    if (s.search_stopped) return true;
  }
  return false;
}

// ------------------------------------------------------------ move ordering

// Legality pass over list entries first .. end - 1 (legal(m) makes and
// takes back the move), rated by order.illegal, order.tactical (captures
// and promotions), order.pawn_move or order.other.  The number of legal
// moves.  W reads the move words (a move view).
template <search_constants C, class W = packed_move, class List, class Legal>
inline int rate_moves(List& list, int first, int end, Legal&& legal) {
  int n = 0;
  for (int i = first; i < end; ++i) {
    const u32 m = list.move(i);
    if (!legal(m)) {
      list.score(i) = C.order.illegal;
      continue;
    }
    ++n;
    list.score(i) = W::tactical(m)    ? C.order.tactical
                    : W::pawn_move(m) ? C.order.pawn_move
                                      : C.order.other;
  }
  return n;
}

// The main-search order score of a move: the hash move first, then
// captures and promotions by tactical(), the two killers of the ply, and
// other moves by quiet() (0 stands for no hash move or killer).
template <class Tactical, class Quiet>
inline i32 main_order_score(u32 m, u32 hash_move, u32 killer1, u32 killer2, Tactical&& tactical,
                            Quiet&& quiet) {
  if (m == hash_move) return hash_move_score;
  if (packed_move::tactical(m)) return tactical();
  if (m == killer1) return first_killer_score;
  if (m == killer2) return second_killer_score;
  return quiet();
}

// Puts the hash move and the killers of the ply (0 where there is none)
// ahead of a rated list; illegal moves keep their rating.
template <search_constants C, class List>
inline void put_hash_and_killers_first(List& list, int first, int end, u32 hash_move, u32 killer1,
                                       u32 killer2) {
  if (!(hash_move || killer1 || killer2)) return;
  for (int i = first; i < end; ++i) {
    if (list.score(i) == C.order.illegal) continue;
    const u32 m = list.move(i);
    if (hash_move && m == hash_move)
      list.score(i) = C.order.hash_move;
    else if (killer1 && m == killer1)
      list.score(i) = C.order.first_killer;
    else if (killer2 && m == killer2)
      list.score(i) = C.order.second_killer;
  }
}

// ------------------------------------------------------------ extensions

// A move onto the square the last move went to that wins by static
// exchange (see(from, to), judged before the move is made).
template <class See>
inline bool winning_recapture(u32 last_move, int from, int to, See&& see) {
  return last_move && to == packed_move::to(last_move) && see(from, to) > 0;
}

// A pawn that arrives on its side's seventh rank (White: rank 7, row 1
// counted from a8; Black: rank 2).
inline bool pawn_reaches_seventh(u32 m, int mover) {
  if (packed_move::piece(m) != pawn) return false;
  const int row = packed_move::to(m) >> 3;
  return mover == white ? row == 1 : row == 6;
}

// Extension by single reply and checks (the move's, and at the root the
// root's own), together at most extension.most; a move with neither is
// extended, where `other_rules` allows, as a winning recapture or else as a
// pawn reaching the seventh rank.
template <search_constants C>
inline i32 extension(int checks, bool single_reply, bool other_rules, bool recapture,
                     bool seventh) {
  i32 e = (single_reply ? C.extension.single_reply : 0) + checks * C.extension.check;
  if (e > C.extension.most) e = C.extension.most;
  if (e == 0 && other_rules) {
    if (recapture)
      e = C.extension.recapture;
    else if (seventh)
      e = C.extension.seventh_rank;
  }
  return e;
}

// In an inner node the recapture and seventh-rank rules hold in
// principal-variation nodes only.
template <search_constants C>
inline i32 move_extension(bool single_reply, bool gives_check, bool pv_node, bool recapture,
                          bool seventh) {
  return extension<C>(gives_check ? 1 : 0, single_reply, pv_node, recapture, seventh);
}

template <search_constants C>
inline i32 root_extension(bool root_in_check, bool single_reply, bool gives_check, bool recapture,
                          bool seventh) {
  return extension<C>((root_in_check ? 1 : 0) + (gives_check ? 1 : 0), single_reply, true,
                      recapture, seventh);
}

// ------------------------------------------------------------ the move loop

// What the history table gains for a move searched `depth` deep.
template <search_constants C>
inline u32 history_bonus(i32 depth) {
  const u32 plies = static_cast<u32>(depth > 0 ? depth / C.ply : 0);
  return plies * plies;
}

// The running result of a node's move loop: best score and move, the
// raised alpha and the legal moves searched.
template <search_constants C>
struct node_result {
  i32 alpha;
  i32 beta;
  i32 alpha_in;
  i32 best = C.no_score;
  u32 best_move = 0;
  int legal = 0;

  node_result(i32 a, i32 b) : alpha(a), beta(b), alpha_in(a) {}

  // A move searched to `depth` scored `score`: a new best score takes the
  // principal variation (take_pv()) and earns the move history in the
  // engine's table for `side`; above alpha it raises alpha and becomes the
  // best move.  True when it reaches beta (a cutoff).
  template <class Engine, class TakePv>
  bool note(Engine& engine, u32 side, u32 m, i32 score, i32 depth, TakePv&& take_pv) {
    if (score <= best) return false;
    best = score;
    take_pv();
    engine.history[side][move_fields::from(m)][move_fields::to(m)] += history_bonus<C>(depth);
    if (score <= alpha) return false;
    alpha = score;
    best_move = m;
    return score >= beta;
  }
};

// The end of a node's move loop, `in_check` put back in the position: no
// legal move is mate or stalemate; else a quiet best move becomes a killer
// of the ply (update_killers is the release's, found through its engine
// type), the best move earns history for the node's depth and, when a move
// raised alpha below the frontier, store(best, best_move) keeps the lower
// bound.  The node's score.
template <search_constants C, class Engine, class P, class Store>
inline i32 finish_node(Engine& engine, P& p, const node_result<C>& node, u8 in_check, int ply,
                       u32 side, i32 depth, Store&& store) {
  p.in_check = in_check;
  if (node.legal == 0) return no_move_score<C>(in_check, ply);
  if (node.best_move) {
    const u32 m = node.best_move;
    if (!packed_move::tactical(m)) update_killers(engine, ply, m);
    engine.history[side][move_fields::from(m)][move_fields::to(m)] += history_bonus<C>(depth);
  }
  if (depth > C.ply && node.alpha > node.alpha_in) store(node.best, node.best_move);
  return node.best;
}

// ------------------------------------------------------------ quiescence

// Stand pat: a static score at or above beta ends the node (true); above
// alpha it raises alpha.
inline bool stand_pat(i32 stand, i32 beta, i32& alpha) {
  if (stand >= beta) return true;
  if (stand > alpha) alpha = stand;
  return false;
}

// The order score a capture must pass to be searched: alpha minus the
// mover's material lead, less qs_margin.
template <search_constants C, class P>
inline i32 capture_threshold(const P& p, i32 alpha) {
  const u32 us = p.side;
  return alpha - (p.material_evaluation[us] - p.material_evaluation[us ^ 1u]) - C.qs_margin;
}

// The moves of a quiescence node, best first: with `filter`, king captures
// and captures ordered at or below the threshold are passed over.
// search(m, alpha, beta, &score) makes the move, searches the child with
// the window negated and takes the move back; false when the move is
// illegal.  The best score, never below alpha; a score at beta or above
// ends the loop; a stopped search gives -stopped.
//
// quiescence_loop is the same loop over a release's own stop test:
// stopped() tells whether the search was stopped after a child, and the
// loop then answers stopped_value.
template <search_constants C, class List, class Stopped, class Search>
inline i32 quiescence_loop(List& list, int first, int end, bool filter, i32 threshold, i32 alpha,
                           i32 beta, Stopped&& stopped, i32 stopped_value, Search&& search) {
  i32 best = alpha;
  for (int i = first; i < end; ++i) {
    pick_best_to(list, i, end);
    if (filter && (list.score(i) == C.order.king_capture || list.score(i) <= threshold)) continue;
    i32 score;
    if (!search(list.move(i), -beta, -alpha, &score)) continue;
    if (stopped()) return stopped_value;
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

template <search_constants C, class State, class List, class Search>
inline i32 quiescence_moves(const State& s, List& list, int first, int end, bool filter,
                            i32 threshold, i32 alpha, i32 beta, Search&& search) {
  return quiescence_loop<C>(
      list, first, end, filter, threshold, alpha, beta, [&s] { return s.search_stopped != 0; },
      -C.stopped, search);
}

// ------------------------------------------------------------ root

// The first `n` entries of a principal variation hold the move.
template <class Move>
inline bool line_holds(const Move* line, int n, Move m) {
  for (int k = 0; k < n; ++k)
    if (line[k] == m) return true;
  return false;
}

// The root order score of a legal move: 0 for a check, else the
// quiescence score quiet() of the position after it; a move of the last
// principal variation gains order.pv_bonus, an under-promotion loses
// order.underpromotion.
template <search_constants C, class Quiet>
inline i32 root_order_score(bool gives_check, bool in_pv, int promotion, Quiet&& quiet) {
  i32 score = gives_check ? 0 : quiet();
  if (in_pv) score += C.order.pv_bonus;
  if (promotion && promotion != queen) score -= C.order.underpromotion;
  return score;
}

// Sorts the root list best first (equal scores keep their order) and takes
// the principal-variation bonus back.
template <search_constants C, class List>
inline void sort_root_moves(List& list, int n) {
  bubble_sort_by_score(list, n);
  for (int i = 0; i < n; ++i)
    if (list.score(i) > C.order.pv_mark) list.score(i) -= C.order.pv_bonus;
}

// The number of legal root moves, for the current-move line; a root with at
// most one is searched for forced_move_iterations iterations only.
template <search_constants C, class State>
inline void limit_forced_root(State& s, int legal_moves) {
  s.currmove_count = legal_moves;
  if (legal_moves <= 1) {
    s.limits.fixed_depth = 1;
    s.limits.depth_limit = C.forced_move_iterations;
  }
}

// The start of a root iteration: the stop flag cleared, the root counted,
// every root score 0.
template <class State, class List>
inline void start_root(State& s, List& list, int n) {
  s.search_stopped = 0;
  ++s.nodes;
  for (int i = 0; i < n; ++i) list.score(i) = 0;
}

// The root move now searched, for the current-move line.
template <class State, class Move>
inline void report_root_move(State& s, i32 plies, Move m, int index, int count) {
  s.currmove_depth = plies;
  s.currmove = m;
  s.currmove_index = index;
  s.currmove_count = count;
}

// One root move's search, search(alpha, beta, null_window) answering the
// child's score negated: the full window when `full`, else a null window
// first and, when its score falls strictly inside (alpha, beta), the full
// window again once the re-search is marked (it holds off the time limits)
// and announced (announce()).
template <class State, class Search, class Announce>
inline i32 search_root_move(State& s, bool full, i32 alpha, i32 beta, Search&& search,
                            Announce&& announce) {
  if (full) return search(-beta, -alpha, 0);
  i32 score = search(-alpha - 1, -alpha, 1);
  if (!s.search_stopped && alpha < score && score < beta) {
    s.root_research = 1;
    s.easy_move = 0;
    s.limit_reached = 0;
    announce();
    score = search(-beta, -alpha, 0);
  }
  return score;
}

// A root move's score in the list: cut to the iteration's window.
inline i32 root_list_score(i32 score, i32 alpha_in, i32 beta) {
  return score <= alpha_in ? alpha_in : score < beta ? score : beta;
}

// Whether a root score makes a new best move: above the best so far and,
// once there is one, above alpha.
template <search_constants C>
inline bool new_root_best(i32 score, i32 best, i32 alpha) {
  return score > best && (best == C.no_score || score > alpha);
}

// The search result of a new best root move, with its bound.
template <class State, class Move>
inline void record_root_result(State& s, Move m, i32 score, i32 plies, i32 alpha, i32 beta) {
  s.result.best_move = m;
  s.result.score = score;
  s.result.depth = plies;
  s.result.bound = (alpha < score && score < beta) ? core::result_exact
                   : score >= beta                 ? core::result_lower
                                                   : core::result_upper;
}

// A new best root move raises alpha, unless every move is to get its exact
// score (full_window).  True when it reaches beta.
inline bool raise_root_alpha(i32 score, i32& alpha, i32 beta, bool full_window) {
  if (score <= alpha) return false;
  if (!full_window) alpha = score;
  return score >= beta;
}

// ------------------------------------------------------------ driver

// The root scores the driver's easy-move rule reads.
struct root_scores {
  int count;
  i32 first;
  i32 second;
};

template <class List>
inline root_scores top_root_scores(const List& list, int n) {
  return {n, n > 0 ? list.score(0) : 0, n > 1 ? list.score(1) : 0};
}

// Iterative deepening from first_iteration, a ply deeper each time, while
// the depth is at most last_iteration: each iteration searches the root
// (search_root(depth, whether it is the first iteration)), reads the
// clock, reports the iteration when the state reports as under UCI and asks end_of_iteration (the
// state's own, with the root scores of scores()) whether to go on.  A
// stopped iteration ends the search; the result of its completed part
// stands.
template <search_constants C, class State, class Root, class Scores>
inline void deepen(State& s, i32& iteration, Root&& search_root, Scores&& scores) {
  for (i32 depth = C.first_iteration; depth <= C.last_iteration; depth += C.ply) {
    ++iteration;
    s.failing_low = 0;
    s.seldepth = iteration;
    search_root(depth, iteration == 1);
    update_search_clock(s);
    if (s.report == report_mode::uci)
      platform::out_printf("info depth %d seldepth %d time %.0f nodes %" PRIu64 "\n",
                           depth / C.ply, s.seldepth, s.elapsed * 1000.0,
                           static_cast<std::uint64_t>(s.nodes));
    if (s.search_stopped) break;
    const root_scores r = scores();
    if (end_of_iteration(s, iteration, r.count, r.first, r.second)) break;
  }
}

}  // namespace vesk::core
