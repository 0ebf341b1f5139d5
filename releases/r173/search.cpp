// The node search, root search and driver of release 1.73, and its
// benchmark.
#include "releases/r173/search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/output.h"
#include "releases/r161_185/bench_search.h"
#include "releases/r161_185/node_search.h"
#include "releases/r173/binding.h"

namespace vesk::r173 {

using B = r161_185::binding<position>;
using W = r161_173::flags_word;
using r161_185::shell_state;
using r161_185::think_state;

namespace {

constexpr const r161_185::search_rules& values = B::search;
constexpr const core::search_constants& K = values.k;

// Depth limits of the node (sixteenths of a ply).
constexpr i32 one_ply = 16;
constexpr i32 seventh_rank_extension = 12;
constexpr i32 recapture_extension = 12;
// Margins of the marking of a move near the root window.
constexpr i32 shallow_margin = 300, deeper_margin = 600;

// The capture values that tell two capturing pieces alike (none, pawn ..
// king), whatever Vesk.ini says.
constexpr i32 recapture_value[7] = {0, 100, 300, 300, 500, 1000, 10000};

i32 capture_value_of(int piece) { return piece >= 0 && piece <= 6 ? recapture_value[piece] : 0; }

// A pawn of the side to move arriving on its seventh rank (White a7-h7,
// Black a2-h2); read before the move is made.
bool pawn_to_seventh(const position& p, move_word m) {
  if (p.board[W::from(m) & 63] != core::pawn) return false;
  const int row = (W::to(m) & 63) >> 3;
  return (p.side & 1u) == core::white ? row == 1 : row == 6;
}

i32 max_i32(i32 a, i32 b) { return a > b ? a : b; }
i32 min_i32(i32 a, i32 b) { return a < b ? a : b; }

}  // namespace

// ------------------------------------------------------------ node rules

child_plan plan_child(const move_facts& f) {
  i32 ext = f.base;
  if (f.threat) ext += K.extension.mate_threat;
  if (f.check) ext += K.extension.check;
  if (f.recapture) ext += recapture_extension;
  if (f.seventh) ext += seventh_rank_extension;
  if (f.legal >= 2 && !f.check) ext = 0;
  if (ext > K.extension.most) ext = K.extension.most;
  int line = f.best_found ? f.first_line : 1;

  if (ext == 0 && std::abs(f.alpha) < 29745 && f.ply >= 4 && !f.check) {
    const bool root_edge = (f.ply & 1) ? (f.alpha == f.root_alpha || f.beta == f.root_beta)
                                       : (f.alpha == -f.root_beta || f.beta == -f.root_alpha);
    if (root_edge) {
      if (f.depth < 48 && f.balance + shallow_margin <= f.alpha) {
        line = 2;
      } else if (f.depth >= 48 && f.depth < 80 && f.balance + deeper_margin <= f.alpha) {
        ext = -one_ply;
        line = 2;
      }
    }
  }

  i32 n = f.depth + ext;
  if (f.stage != 3 && f.legal >= 7 && n >= 48 && !f.check && line == 0 && ext == 0 && !f.capture) {
    n -= one_ply;
    line = 2;
  }
  return {n, line};
}

i32 null_move_reduction(i32 depth, i32 pieces) {
  if (pieces < 1 || (pieces <= 5 && depth >= 112)) return 0;
  return depth > (pieces < 3 ? 128 : K.null_move.deep_from) ? K.null_move.deep_reduction
                                                            : K.null_move.reduction;
}

window iteration_window(int iteration, i32 last_score) {
  if (iteration <= 1) return {-K.mate, K.mate};
  const i32 w = K.aspiration.window;
  return {max_i32(last_score - w, -K.mate), min_i32(last_score + w, K.mate)};
}

window widened_window(window w, i32 score) {
  const core::aspiration_rules& r = K.aspiration;
  if (score >= w.beta)
    w.beta = score >= r.open_above ? K.mate : w.beta + r.widen;
  else if (score <= w.alpha)
    w.alpha = score <= -r.open_above ? -K.mate : w.alpha - r.widen;
  return w;
}

// ------------------------------------------------------------ node

i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int first_line) {
  position& p = *e.pos;
  think_state& v = search_vars;
  hash_table& table = hash_tables;
  move_stack& st = *e.stack;

  if (r161_185::check_input(e)) {
    e.stop_flag = 1;
    return 0;
  }
  const int ply = static_cast<int>(p.search_ply);
  if (ply >= K.max_ply) return evaluate(p, alpha, beta);
  e.pv_length[ply] = ply;
  if (static_cast<i32>(p.fifty) >= K.fifty_draw || r161_185::repetition_count(p) >= 1) return 0;

  // The table: a bound that decides the window ends the node; an upper
  // bound that makes a null move useless switches it off.
  const u32 side = p.side & 1u;
  const i32 pieces = side == core::white ? p.white_pieces : p.black_pieces;
  e.hash_moves[ply] = 0;
  i32 hashed = 0;
  u32 hash_move = 0, threat = 0;
  const i32 answer = table.probe_hash(p.hash_key, p.side, ply, depth, alpha, beta, &hashed,
                                      &hash_move, pieces, &threat);
  e.hash_moves[ply] = hash_move;
  if (answer == r161_185::hash_upper || answer == r161_185::hash_lower ||
      answer == r161_185::hash_exact)
    return hashed;
  if (answer == r161_185::hash_null_useless) null_ok = 0;

  const int stage = compute_stage(p);

  // Bitbases: in the endgame stage, deeper than half the iterations, with
  // at most two men besides the kings.
  if (stage == 3 && egbb.egbb_loaded && ply > e.iteration_count / 2 &&
      core::men_on_board(p) <= K.bitbase_men) {
    int score = 0;
    if (probe_bitbases(p, &score)) return score;
  }

  // Null move: the side passes; a search of the opponent that still fails
  // high cuts the node, one that finds a mate against the side marks a
  // threat.  Not in check, not without pieces, not deep with few pieces.
  const u32 node_in_check = p.in_check;
  const i32 r = null_move_reduction(depth, pieces);
  if (null_ok && !node_in_check && r > 0) {
    const r161_185::node_detail::null_move_undo u = r161_185::node_detail::make_null_move(p);
    const std::uint64_t nodes_before = v.nodes;
    const i32 score = depth - r >= one_ply
                          ? -search(e, depth - r - one_ply, -beta, -beta + 1, 0, first_line)
                          : -r161_185::qsearch(e, -beta, -beta + 1);
    r161_185::node_detail::unmake_null_move(p, u);
    v.nodes = nodes_before;
    if (e.stop_flag) return 0;
    if (score >= beta) {
      table.store_hash(p.hash_key, p.side, ply, depth - r, r161_185::hash_lower, score, 0, threat);
      return score;
    }
    if (score <= ply - (K.mate - 2)) threat = 1;
  }

  // The moves: by legality in check (one legal reply is extended), else
  // by the main-search order; the hash move and the killers first.
  B::all(&st, &p, static_cast<int>(p.side), ply);
  const int first = st.first(ply), end = st.last(ply);
  i32 base_extension = 0;
  if (node_in_check) {
    if (r161_185::rate_moves(e, ply) == 1) base_extension = K.extension.single_reply;
  } else {
    r161_185::score_moves(e, ply);
  }
  r161_185::search_detail::stack_view list{st.moves};
  core::put_hash_and_killers_first<K>(list, first, end, hash_move, e.killer1[ply].move,
                                      e.killer2[ply].move);

  // What the last move did: a capture on a square by a piece of some value.
  const move_word last = p.last_move;
  const bool last_captured = last != 0 && W::capture(last);
  const int last_to = W::to(last) & 63;
  const i32 last_capturer = capture_value_of(p.board[last_to]);
  if (ply + 1 < r161_185::max_ply) e.pv_length[ply + 1] = ply + 1;
  if (first == end) return node_in_check ? ply - K.mate : 0;

  const i32 alpha_in = alpha;
  i32 best = K.no_score;
  move_word best_move = 0;
  int legal = 0;
  move_facts f;
  f.depth = depth;
  f.ply = ply;
  f.stage = stage;
  f.base = base_extension;
  f.threat = threat != 0;
  f.first_line = first_line;
  f.root_alpha = e.aspiration_alpha;
  f.root_beta = e.aspiration_beta;
  for (int i = first; i < end; ++i) {
    core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    const int from = W::from(m) & 63, to = W::to(m) & 63;
    const i32 capturer = capture_value_of(p.board[from]);
    const bool seventh = stage == 3 && pawn_to_seventh(p, m);
    if (!p.make_move(m)) continue;
    table.prefetch_pawn_entry(p.pawn_key, p.side == core::white);
    ++legal;
    ++v.nodes;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;

    f.legal = legal;
    f.check = check;
    f.capture = W::capture(m);
    f.recapture = last_captured && f.capture && to == last_to && capturer == last_capturer;
    f.seventh = seventh;
    f.best_found = best > K.no_score;
    const i32 a = f.best_found ? max_i32(alpha, best) : alpha;
    const i32 b = f.best_found ? a + 1 : beta;
    f.alpha = a;
    f.beta = b;
    f.balance = p.material_evaluation[p.side & 1u] - p.material_evaluation[side];
    const child_plan plan = plan_child(f);
    const i32 n = plan.depth;
    const int child_line = plan.first_line;

    const bool full = n >= one_ply || check;
    if (full) table.prefetch_probe(p.hash_key, p.side);  // the child probes
    i32 score =
        full ? -search(e, n - one_ply, -b, -a, 1, child_line) : -r161_185::qsearch(e, -b, -a);
    if (!e.stop_flag && f.best_found && a < score && score < beta)
      score = full ? -search(e, n - one_ply, -beta, 1 - score, 1, child_line)
                   : -r161_185::qsearch(e, -beta, 1 - score);
    p.unmake_move();
    p.in_check = node_in_check;
    if (e.stop_flag) return 0;

    if (score > a) {
      r161_185::take_pv(e, ply, m);
      e.history[side][from][to] += static_cast<u32>(r161_185::search_detail::plies_squared(n));
      best_move = m;
      alpha = score;
    }
    if (score > best) best = score;
    if (best >= beta) {
      table.store_hash(p.hash_key, p.side, ply, depth, r161_185::hash_lower, best, m, threat);
      if (!W::tactical(m)) r161_185::update_killers(e, ply, m);
      return best;
    }
  }
  if (legal == 0) return node_in_check ? ply - K.mate : 0;
  if (!best_move) {
    table.store_hash(p.hash_key, p.side, ply, depth, r161_185::hash_upper, alpha_in, 0, 0);
    return best;
  }
  table.store_hash(p.hash_key, p.side, ply, depth, r161_185::hash_exact, alpha, best_move, 0);
  e.history[side][W::from(best_move) & 63][W::to(best_move) & 63] +=
      static_cast<u32>(r161_185::search_detail::plies_squared(depth));
  return best;
}

// ------------------------------------------------------------ root

i32 search_root(chess& e, i32 depth, i32 alpha, i32 beta) {
  position& p = *e.pos;
  think_state& v = search_vars;
  move_stack& st = *e.stack;
  const bool uci = session.uci_mode != 0;
  e.stop_flag = 0;
  e.pv_length[0] = 1;
  const u32 root_in_check = p.in_check;
  const std::uint64_t root_start = v.nodes;
  const int first = st.first(0), end = st.last(0);
  if (first == end) return root_in_check ? -K.mate : 0;
  r161_185::search_detail::stack_view list{st.moves};
  const bool first_iteration = e.iteration_count <= 1;
  if (first_iteration)
    for (int i = first; i < end; ++i) st.moves[i].score = 0;
  i32 best = K.no_score;
  int legal = 0;
  for (int i = first; i < end; ++i) {
    if (!first_iteration) core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    const bool seventh = pawn_to_seventh(p, m);
    if (!p.make_move(m)) continue;
    hash_tables.prefetch_probe(p.hash_key, p.side);
    ++v.nodes;
    ++legal;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    i32 ext = (root_in_check ? K.extension.check : 0) + (check ? K.extension.check : 0) +
              (seventh ? seventh_rank_extension : 0);
    if (ext > K.extension.most) ext = K.extension.most;
    const bool found = best > K.no_score;
    const i32 a = found ? max_i32(alpha, best) : alpha;
    const i32 b = found ? a + 1 : beta;
    if (uci) v.seldepth = 0;
    const i32 d = depth + ext - one_ply;
    i32 score = -search(e, d, -b, -a, 1, found ? 0 : 1);
    if (!e.stop_flag && found && a < score && score < beta)
      score = -search(e, d, -beta, 1 - score, 1, 0);
    p.unmake_move();
    p.in_check = root_in_check;
    if (e.stop_flag) return 0;
    const std::int64_t searched = static_cast<std::int64_t>(v.nodes - root_start);
    if (score > a) {
      r161_185::take_pv(e, 0, m);
      st.moves[i].score = r161_185::search_detail::saturating_add(st.moves[i].score, searched);
    }
    if (score > best) best = score;
    if (best >= beta) {
      st.moves[i].score = r161_185::search_detail::saturating_add(st.moves[i].score, searched);
      return best;
    }
  }
  if (legal == 0) return root_in_check ? -K.mate : 0;
  return best;
}

// ------------------------------------------------------------ driver

namespace {

// The principal variation of an exact iteration into the table: move i at
// ply i, depth - 16 i deep, its score negated at every step.
void store_principal_variation(chess& e, i32 depth, i32 score) {
  position& p = *e.pos;
  const u32 in_check = p.in_check;
  int made = 0;
  for (int i = 0; i < e.pv_length[0] && i < r161_185::max_ply && e.pv[0][i]; ++i) {
    const move_word m = e.pv[0][i];
    hash_tables.store_hash(p.hash_key, p.side, i, depth - one_ply * i, r161_185::hash_exact, score,
                           m, 0);
    if (!p.make_move(m)) break;
    ++made;
    score = -score;
  }
  while (made-- > 0) p.unmake_move();
  p.in_check = in_check;
}

// The result of the search, unless it was interrupted: under UCI
// "bestmove" (after "stop" or "ponderhit" when the search was to wait for
// one), under xboard "move", on the console the numbered move.  A ponder
// search gives a move only after a ponder hit, and only when the
// predicted move did not end the game.
void give_result(chess& e, bool ponder_search) {
  shell_state& s = session;
  think_state& v = search_vars;
  if (play.interrupted || s.quit_requested) return;
  const move_word best = e.best_root_move;
  if (s.uci_mode) {
    if (v.pondering) r161_185::uci_detail::await_stop(e);
    if (s.quit_requested) return;
    v.reply_m = best;
    v.ponder_m = best ? e.predicted_reply : 0;
    std::string line = "bestmove " + r161_185::word_text<W>(best);
    if (v.ponder_m) line += " ponder " + W::text(v.ponder_m);
    platform::write_out(line + "\n");
    return;
  }
  if (ponder_search && !v.ponder_hit) return;
  if (!best) return;
  if (ponder_search && e.check_game_end(s) == 0 && s.game_over == 1) return;
  if (s.xboard_mode == 1 || e.analyse_flag == 1) {
    platform::write_out("move " + W::text(best) + "\n");
    return;
  }
  const i32 ply = static_cast<i32>(v.searched_ply);
  platform::out_printf("%d.%s%s\n", (ply - 1) / 2 + 1,
                       (e.pos->side & 1u) == core::black ? "..." : "", W::text(best).c_str());
}

}  // namespace

move_word iterate(chess& e) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  r161_185::lazy_init(e);  // a first search sizes the tables and reads the book

  const bool ponder_search = v.pondering != 0;
  const bool uci = s.uci_mode != 0;
  v.searched_pondering = v.pondering;
  v.searched_ply = p.ply;
  v.last_m = p.last_move;
  v.reply_m = v.ponder_m = v.ponder_r = v.next_ponder_move = 0;
  v.accepted_depth = 0;
  v.first_root_move_given = 0;
  v.root_moves = 0;
  // Only a move that arrives during this search is the opponent's move.
  e.user_move_text[0] = '\0';
  e.best_root_move = e.predicted_reply = 0;
  play.interrupted = 0;

  if (v.no_position) {
    give_result(e, ponder_search);
    return 0;
  }

  move_word book = 0;
  if (s.book_in_use == 1 && e.analyse_flag != 1) book = r161_185::choose_book_move(e);
  if (book) {
    e.best_root_move = book;
    e.pv[0][0] = book;
    e.pv_length[0] = 1;
    e.clock.start_time = r161_185::get_time_ms();
    give_result(e, ponder_search);
    return book;
  }

  // A new search; the last principal variation still orders the root.
  e.stop_flag = 0;
  move_word last_line[r161_185::max_ply];
  std::memcpy(last_line, e.pv[0], sizeof last_line);
  const i32 last_length = e.pv_length[0];
  r161_185::new_search(e);
  const r161_185::time_allotment allotment = r161_185::allot_time(e);
  if (allotment.out_of_time && !uci) {
    const bool white = (p.side & 1u) == core::white;
    platform::write_out(white ? "0-1 {Black wins on time}\n" : "1-0 {White wins on time}\n");
    play.lost_on_time = white ? core::game_result_black : core::game_result_white;
    return 0;
  }
  if (!uci)
    platform::write_out(s.post_mode     ? "Depth Score   Time     Nodes  PV\n"
                        : ponder_search ? "pondering...\n"
                                        : "thinking...\n");
  set_stage(p);
  std::memcpy(e.pv[0], last_line, sizeof last_line);
  e.pv_length[0] = last_length;
  const int n = r161_185::prepare_root(e);
  std::memset(e.pv, 0, sizeof e.pv);
  std::memset(e.pv_length, 0, sizeof e.pv_length);
  const move_word first_root = n > 0 ? e.stack->moves[e.stack->first(0)].move : 0;

  // Iterative deepening: a window of +-50 round the last score, a failing
  // side widened by 200 (opened fully for a mate score) at the same depth.
  const std::int64_t deepest =
      static_cast<std::int64_t>(K.ply) * e.max_depth + (K.first_iteration - K.ply);
  i32 last_score = 0;
  i32 printed_depth = -1, printed_score = 0;
  const auto print_line = [&](i32 d, i32 score) {
    r161_185::print_pv(e, d, score);
    printed_depth = d;
    printed_score = score;
  };
  bool done = false;
  for (i32 d = K.first_iteration; n > 0 && d <= deepest && !done; d += K.ply) {
    if (e.stop_flag || ++e.iteration_count >= values.max_iterations) break;
    window win = iteration_window(e.iteration_count, last_score);
    for (bool first_pass = true;; first_pass = false) {
      const i32 alpha = win.alpha, beta = win.beta;
      e.aspiration_alpha = alpha;
      e.aspiration_beta = beta;
      const i32 score = search_root(e, d, alpha, beta);
      if (e.stop_flag) {
        done = true;
        break;
      }
      if (first_pass) print_line(d, score);
      if (score >= alpha && e.pv[0][0]) {
        last_score = score;
        e.pv_score = score;
        e.best_root_move = e.pv[0][0];
        e.predicted_reply = e.pv_length[0] >= 2 ? e.pv[0][1] : 0;
        v.accepted_depth = d;
      }
      if (e.analyse_flag != 1 && !v.pondering && alpha < score && score <= beta &&
          std::abs(score) > values.mate_stop_above) {
        if (printed_depth != d || printed_score != score) print_line(d, score);
        platform::out_printf("Mate in %d moves\n", (K.mate - std::abs(score)) / 2 + 1);
        e.search_done = 1;
        done = true;
        break;
      }
      if (alpha < score && score < beta) {
        store_principal_variation(e, d, score);
        break;
      }
      win = widened_window(win, score);
    }
  }
  // The line of the last accepted result, unless it was printed already.
  if (e.best_root_move && v.accepted_depth &&
      (printed_depth != v.accepted_depth || printed_score != last_score))
    print_line(v.accepted_depth, last_score);
  if (!e.best_root_move && first_root) {
    e.best_root_move = first_root;
    e.predicted_reply = 0;
    v.first_root_move_given = 1;
  }
  give_result(e, ponder_search);
  return e.best_root_move;
}

// ------------------------------------------------------------ benchmark

core::bench_result bench_search(const char* fen, int depth) {
  return r161_185::bench_search_of<chess>(fen, depth, egbb, [] {
    set_ini_defaults();
    reset_eval_state();
    play.reset();
  });
}

}  // namespace vesk::r173
