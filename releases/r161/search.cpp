/*
 * Finds a move by negamax alpha-beta: search_root walks the ply-0 list and calls search on each
 * child, and search recurses until the depth runs out, where qsearch settles the captures. They
 * share one position, e.pos, changed and restored around each child, and one move stack with a
 * list per ply. Plies also communicate through arrays in the engine: a parent sets extended[ply +
 * 1] before its child reads it. The ply-0 list must be filled and ordered before search_root is
 * called. stop_flag carries a stop up the recursion; search and search_root test it after a child
 * returns, with the position already restored.
 */
#include "releases/r161/search.h"

#include "core/ordering.h"
#include "core/search_steps.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/ordering.h"
#include "releases/r161/polling.h"
#include "releases/r161/state.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_173/word.h"
#include "releases/r161_185/search_shared.h"

namespace vesk::r161 {

namespace {

using W = r161_173::flags_word;
using list_view = core::record_list<r161_194a::scored_move>;

// Nodes between two polls when the driver has not set an interval.
constexpr i32 default_interval = 512;
// Material below which an endgame without pawns is drawn in the search.
constexpr int rook_index = core::rook;

i32 draw(const chess& e, const position& p) { return e.draw_score[p.side & 1]; }

// The division drops part plies before squaring: depth 150 gives 2, so 4, and a depth under one
// ply gives 0.
u32 plies_squared(i32 depth) {
  const i32 q = depth / ply_depth;
  return static_cast<u32>(q * q);
}

// Counts the node; every node_interval nodes the time stop and the input.
// True when the search must stop.
bool stop_here(chess& e) {
  const i32 interval = e.node_interval > 0 ? e.node_interval : default_interval;
  // The counter goes back to 0 only after a poll that lets the search go on, so once a stop is
  // found the next call polls again at once.
  if (++e.node_counter < interval) return false;
  const r161_185::think_state& v = search_vars;
  if (!v.pondering && !v.depth_limited &&
      r161_185::ms_since(e.clock.start_time) >= e.clock.allotted) {
    e.stop_flag = 1;
    return true;
  }
  check_input(e, &e.stop_flag);
  if (e.stop_flag) return true;
  e.node_counter = 0;
  return false;
}

// Bare minor pieces in the endgame: no pawns, each side's material below a
// rook.
bool drawn_material(const position& p) {
  return stage() == 3 && p.pawn_count[0] + p.pawn_count[1] == 0 &&
         p.material_evaluation[0] < piece_value[rook_index] &&
         p.material_evaluation[1] < piece_value[rook_index];
}

// The window of this node is the root's, as seen from its ply.
bool root_window(const chess& e, int ply, i32 alpha, i32 beta) {
  if (ply & 1) return alpha == e.aspiration_alpha && beta == e.aspiration_beta;
  return alpha == -e.aspiration_beta && beta == -e.aspiration_alpha;
}

// What a move that does not check adds to its depth: 15 for taking, right
// after a capture of a piece other than a pawn, with a piece of the same
// value (read after the move is made); from stage 2 on, 7 (stage 2) for a
// pawn reaching its seventh or eighth rank, 15 (stage 3) its sixth to
// eighth.
i32 quiet_extension(const position& p, move_word m, int mover, int previous_captured) {
  i32 x = 0;
  if (W::capture(m) && previous_captured != core::none && previous_captured != core::pawn &&
      core::field_value(piece_value, previous_captured) ==
          core::field_value(piece_value, p.board[W::to(m) & 63]))
    x += 15;
  const int s = stage();
  if (s >= 2 && W::pawn_move(m)) {
    // A white pawn reaching e7 lands on square 12, row 1, so ahead is 6; a black pawn on row 6
    // also gets 6.
    const int row = W::to(m) >> 3;                           // 0: rank 8
    const int ahead = mover == core::white ? 7 - row : row;  // 7: the last rank
    if (s == 2 && ahead >= 6) x += 7;
    if (s == 3 && ahead >= 5) x += 15;
  }
  return x;
}

void add_history(chess& e, int side, move_word m, i32 depth) {
  // Word 0 means no move. The exact-score path in search passes it when the node had no legal
  // move.
  if (m == 0) return;
  e.history[side & 1][W::from(m) & 63][W::to(m) & 63] += plies_squared(depth);
}

}  // namespace

int tree_repetition(const chess& e, const position& p) {
  if (p.fifty < 0) return 0;
  const u64 key = repetition_key(p);
  // With fifty at 10 this looks at indices 10, 6 and 2. The size test only skips an index past the
  // list, and the walk continues down into range.
  for (int i = p.fifty; i >= 0; i -= 4)
    if (i < key_list_size && e.root_keys[i] == key) return 1;
  return 0;
}

int record_repetition(chess& e, const position& p) {
  const int f = p.fifty;
  if (f < 0 || f >= key_list_size) return 0;
  const u64 key = repetition_key(p);
  // The key is stored before the early return, so the first four positions of a run are there for
  // later calls to find.
  e.game_keys[f] = key;
  if (f < 4) return 0;
  int same = 0;
  // Steps of two keep the same side to move. With fifty at 8 the indices are 4, 2 and 0, and two
  // matches there make the present position the third.
  for (int i = f - 4; i >= 0; i -= 2)
    if (e.game_keys[i] == key) ++same;
  return same >= 2 ? 1 : 0;
}

i32 qsearch(chess& e, i32 alpha, i32 beta, int ply) {
  position& p = *e.pos;
  // Bounds the recursion: past ply 62 the static score is the answer and no list is generated for
  // that ply.
  if (ply < 0 || ply > 62) return evaluate(p, alpha, beta);
  const i32 stand = evaluate(p, alpha, beta);
  if (stand >= beta) return stand;
  i32 a = alpha > stand ? alpha : stand;
  move_stack& st = *e.stack;
  const int side = p.side & 1;
  r161_173::gen_captures(&st, &p, side, ply);
  // The score a capture must exceed to be tried. With material level and a at 300 it is 200; if
  // the side to move is 100 ahead it is 100. It is computed once and does not rise with a in the
  // loop.
  const i32 margin = (p.material_evaluation[side ^ 1] - p.material_evaluation[side]) + a - 100;
  score_qs_captures(e, ply, margin);
  list_view list{st.moves};
  i32 best = a;
  const int end = st.last(ply);
  for (int i = st.first(ply); i < end; ++i) {
    // Tested on the entry now in slot i, before the pick. Only that entry is dropped; higher ones
    // further on still get their turn.
    if (st.moves[i].score <= margin) continue;
    core::pick_best_to(list, i, end);
    if (!p.make_move(st.moves[i].move)) continue;
    hash_tables.prefetch_pawn_entry(p.pawn_key, p.side == core::white);
    ++e.counters.quiescence_nodes;
    const i32 s = -qsearch(e, -beta, -a, ply + 1);
    p.unmake_move();
    if (s > best) best = s;
    if (best > a) {
      if (best >= beta) return best;
      a = best;
    }
  }
  return best;
}

i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int ply, int null_allowed) {
  position& p = *e.pos;
  // The depth before any extension. The table probe, the first store and the tests for further
  // extension use it.
  const i32 d0 = depth;
  if (stop_here(e)) return e.pv_score;
  if (ply < 0 || ply >= max_ply) return beta;
  e.pv_length[ply] = ply;

  if (drawn_material(p) || p.fifty >= 100 || (p.fifty > 3 && tree_repetition(e, p)))
    return draw(e, p);
  if (ply >= 63) return beta;

  // Kept in a local because the move loop overwrites p.in_check for each child and must put it
  // back.
  const i32 in_check = p.in_check;
  // The flag is already set when the parent added a ply for this check, so one check is not paid
  // for twice. Adding the ply before the depth test keeps a checked node at depth 0 out of
  // qsearch.
  if (in_check && !e.extended[ply]) {
    depth += ply_depth;
    e.extended[ply] = 1;
  }
  if (depth <= 0) return qsearch(e, alpha, beta, ply);

  const int side = p.side & 1;
  {
    // The probe works on copies, so when it gives no answer the node keeps its own window.
    i32 a = alpha, b = beta;
    u32 hash_move = 0;
    const i32 answer = hash_tables.probe_hash(p.hash_key, side, ply, d0, &a, &b, &hash_move);
    e.hash_moves[ply] = hash_move;
    if (answer == hash_exact) {
      e.pv_length[ply] = ply;
      return a;
    }
    if (answer == hash_lower) return b;
    if (answer == hash_upper) return a;
  }

  // The null move: the side passes, and a shallower search of the
  // opponent still reaching beta ends the node.  Its nodes are not counted.
  const i32 own = p.material_evaluation[side], theirs = p.material_evaluation[side ^ 1];
  if (ply >= 2 && null_allowed == 1 && !in_check && depth >= 181 && !hash_tables.null_move_hint &&
      own > 550 && own - theirs + 50 > beta) {
    // With both sides under three pieces the larger reduction starts later. At depth 420 a null
    // search is normally reduced by 180, leaving 180 after its own ply; with so few pieces it is
    // reduced by 120, leaving 240.
    const i32 deep_from =
        (p.white_pieces > p.black_pieces ? p.white_pieces : p.black_pieces) < 3 ? 480 : 360;
    const i32 reduction = depth > deep_from ? 180 : 120;
    // Only the two node counts are put back below; cutoffs and deepening runs inside the null
    // search stay counted.
    const search_counters kept = e.counters;
    core::null_undo undo;
    p.make_null(&undo);
    // A window one point wide just under beta, enough to tell whether beta is reached. The last
    // argument 0 stops the reply from passing too, and ply is not advanced.
    const i32 null_score = -search(e, depth - reduction - ply_depth, -beta, 1 - beta, ply, 0);
    p.unmake_null(&undo);
    e.counters.main_nodes = kept.main_nodes;
    e.counters.quiescence_nodes = kept.quiescence_nodes;
    if (e.stop_flag) return e.pv_score;
    if (null_score >= beta) return null_score;
  }

  move_stack& st = *e.stack;
  // Generation has to follow the null search, which runs at this same ply and writes its moves
  // into the same list. Captures go first because the quiet moves are appended to them.
  r161_173::gen_captures(&st, &p, side, ply);
  r161_173::gen_quiets(&st, &p, side, ply);
  if (in_check && e.collect_legal_moves_compacted(&p, ply) == 1) {
    depth += 15;
    e.extended[ply] = 1;
  }
  score_moves(e, ply);

  // Internal deepening: the same position searched shallower at the next
  // ply gives the move to try first.
  if (!in_check && e.hash_moves[ply] == 0 && null_allowed == 1 && !hash_tables.null_move_hint &&
      depth > 180 && !root_window(e, ply, alpha, beta)) {
    ++e.counters.deepening_runs;
    const i32 s = search(e, depth - 120, alpha, beta, ply + 1, 1);
    // A score at or below alpha gives no reliable best move, so the search is repeated with the
    // lower bound opened. Depth 240 is searched at 120 both times.
    if (!e.stop_flag && s <= alpha) search(e, depth - 120, -full_window, beta, ply + 1, 1);
    if (e.stop_flag) return e.pv_score;
    // The position was not changed, so the first move of the line at ply + 1 is a move for this
    // node.
    e.hash_moves[ply] = ply + 1 < max_ply ? e.pv[ply + 1][ply + 1] : 0;
    if (e.hash_moves[ply]) ++e.counters.deepening_successes;
  }

  const move_word hash_move = e.hash_moves[ply];
  const int first = st.first(ply), end = st.last(ply);
  for (int i = first; i < end; ++i) {
    const move_word m = st.moves[i].move;
    // The tests for nonzero words keep an empty hash move or killer slot from matching.
    if (hash_move && m == hash_move)
      st.moves[i].score = order_hash_move;
    else if (m && (m == e.killer1[ply].move || m == e.killer2[ply].move))
      st.moves[i].score = order_killer;
  }

  // The capture the previous move made (0 when it made none).
  const move_word previous = p.last_move;
  const int previous_captured = previous && W::capture(previous) && p.ply > 0
                                    ? p.ply_history[p.ply - 1].captured
                                    : core::none;

  e.extended[ply + 1] = 0;
  e.best_at_ply[ply] = 0;
  i32 best = no_score;
  i32 searched_before = d0;  // the depth of the move searched before this one
  i32 move_depth = depth;    // this move's depth, with its extensions
  i32 store_depth = d0;
  bool improved = false;
  i32 last_improving = 0;
  int legal = 0;
  list_view list{st.moves};
  for (int i = first; i < end; ++i) {
    core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    hash_tables.prefetch_pawn_entry(p.pawn_key, p.side == core::white);
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    const bool first_move = legal == 0;
    ++legal;
    ++e.counters.main_nodes;
    // Smaller extensions are added only while the move is not yet a whole ply above d0: with d0 at
    // 120, a depth of 135 still qualifies and 180 does not.
    if (check)
      move_depth += ply_depth;
    else if (move_depth / ply_depth <= d0 / ply_depth)
      move_depth += quiet_extension(p, m, side, previous_captured);
    // Crossing into another whole ply counts as the child's extension: d0 110 plus 15 is 125, from
    // one ply to two, so the child will not add a ply for check.
    if (move_depth / ply_depth > d0 / ply_depth) e.extended[ply + 1] = 1;

    // A child with depth left (or in check) probes the table.
    if (move_depth > ply_depth || check) hash_tables.prefetch_probe(p.hash_key, p.side);
    const i32 a = alpha > best ? alpha : best;
    i32 s;
    if (first_move) {
      s = -search(e, move_depth - ply_depth, -beta, -a, ply + 1, 1);
    } else {
      // A later move need only be shown not to beat a. If it does, inside the window, it is
      // searched again from s - 1 up: with a 20, beta 80 and s 35, the second window is 34 to 80.
      s = -search(e, move_depth - ply_depth, -a - 1, -a, ply + 1, 1);
      if (!e.stop_flag && a < s && s < beta)
        s = -search(e, move_depth - ply_depth, -beta, 1 - s, ply + 1, 1);
    }
    // Undone before the stop test, so a stop leaves the position as the node found it.
    p.unmake_move();
    p.in_check = in_check;
    if (e.stop_flag) return e.pv_score;

    const bool quiet = !W::tactical(m);
    if (s > a) {
      e.best_at_ply[ply] = m;
      r161_185::take_pv(e, ply, m);
      if (quiet) add_history(e, side, m, searched_before);
      store_depth = searched_before;
      last_improving = s;
      improved = true;
    }
    if (s > best) best = s;
    if (best >= beta) {
      if (searched_before >= ply_depth)
        hash_tables.store_hash(p.hash_key, side, ply, searched_before, hash_lower, best, m);
      // A quiet cutoff move has already been credited above for beating a, so it gains twice: at
      // depth 120, 4 and then 4 more.
      if (quiet) {
        r161_185::update_killers(e, ply, m);
        add_history(e, side, m, searched_before);
      }
      ++e.counters.cutoffs;
      if (first_move) ++e.counters.first_move_cutoffs;
      return best;
    }
    searched_before = move_depth;
    move_depth = d0;
    e.extended[ply + 1] = 0;
  }

  i32 result;
  if (legal == 0) {
    // Adding ply makes nearer mates worse for the mated side: at ply 3 the score is 3 -
    // mate_score, at ply 5 it is two points higher.
    best = in_check ? ply - mate_score : draw(e, p);
    result = best;
  } else {
    result = improved ? last_improving : alpha;
  }
  // An improving score is above alpha, so equality here means nothing raised it and alpha is
  // stored only as an upper bound, with no move.
  if (result == alpha) {
    if (store_depth >= ply_depth)
      hash_tables.store_hash(p.hash_key, side, ply, store_depth, hash_upper, alpha, 0);
  } else if (store_depth >= ply_depth) {
    hash_tables.store_hash(p.hash_key, side, ply, store_depth, hash_exact, result,
                           e.best_at_ply[ply]);
    add_history(e, side, e.best_at_ply[ply], store_depth);
  }
  // The returned score may lie below alpha, unlike the one stored in the table.
  return best;
}

i32 search_root(chess& e, i32 depth, i32 alpha, i32 beta) {
  position& p = *e.pos;
  e.stop_flag = 0;
  check_input(e, &e.stop_flag);
  if (e.stop_flag) return e.pv_score;
  e.pv_length[0] = 1;
  e.extended[0] = e.extended[1] = 0;
  const i32 root_in_check = p.in_check;
  move_stack& st = *e.stack;
  if (st.count(0) <= 0) return root_in_check ? -mate_score : draw(e, p);
  const int side = p.side & 1;
  i32 best = no_score, a = no_score;
  int legal = 0;
  for (int i = st.first(0); i < st.last(0); ++i) {
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    hash_tables.prefetch_probe(p.hash_key, p.side);
    ++e.counters.root_nodes;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    i32 d = depth;
    if (check) {
      e.extended[1] = 1;
      d += ply_depth;
    }
    // After the first move a holds the best score so far, which can be below alpha; this lifts it
    // back so the window never opens under the caller's bound.
    if (alpha > a) a = alpha;
    i32 s;
    if (legal++ == 0) {
      // The 0 keeps the first child from internal deepening; the null move is ruled out at ply 1
      // in any case.
      s = -search(e, d - ply_depth, -beta, -a, 1, 0);
    } else {
      s = -search(e, d - ply_depth, -a - 1, -a, 1, 1);
      if (!e.stop_flag && a < s && s < beta) s = -search(e, d - ply_depth, -beta, 1 - s, 1, 1);
    }
    p.unmake_move();
    p.in_check = root_in_check;
    if (e.stop_flag) return e.pv_score;
    const bool quiet = !W::tactical(m);
    if (s > a) {
      // Recorded as soon as a move improves, so a stop during a later move still leaves the best
      // one found so far.
      e.best_root_move = m;
      r161_185::take_pv(e, 0, m);
      if (quiet) add_history(e, side, m, d);
    }
    if (s > best) best = s;
    if (best >= beta) {
      if (quiet) {
        r161_185::update_killers(e, 0, m);
        add_history(e, side, m, d);
      }
      return best;
    }
    e.extended[1] = 0;
    a = best;
  }
  // Reached when the list had moves but make_move refused every one: mate or stalemate at the
  // root.
  if (legal == 0) return root_in_check ? -mate_score : draw(e, p);
  return best;
}

}  // namespace vesk::r161
