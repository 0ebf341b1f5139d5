// The search driver and the thinking output of releases 1.77 and 1.85
// (print_pv and print_post_line also serve 1.73), written over the engine
// object and the release's binding (search_rules.h):
//
//   iterate        the book move, or iterative deepening with an aspiration
//                  window over search_root; leaves its results in the think
//                  state for the play state machine and UCI
//   new_search     resets the search state (also run by a new game)
//   allot_time     the clock of the move (clock.h) and the poll interval
//   prepare_root   the legal root moves, ordered
//   print_pv       one thinking line for an accepted iteration
//
// Depths are in sixteenths of a ply: the iterations are 24, 40, 56, ...
// up to 16 x max_depth + 8, at most 64 passes (a failed aspiration window
// searches the same depth again).  An iteration aborted by the clock or by
// input is discarded; the move of the last accepted iteration stays.  When
// none was accepted the first of the ordered root moves is given, so a
// search of a position with legal moves always answers one of them; a
// position without one (or no position at all) answers no move and is not
// searched.
//
// What the play state machine and UCI do around iterate: set the think
// state's `pondering` (1 for a ponder search, UCI "go ponder" or "go
// infinite": no time stop until "ponderhit", a hit or "stop") and the
// engine's modes and clock; after it returns read reply_m / ponder_m (or
// ponder_r / next_ponder_move and ponder_hit after a ponder search outside
// UCI) and user_move_text; take a predicted move back when the ponder
// search was no hit (also after "force", "result" or "new"), then run
// carry_out_deferred (newgame.h).  A game_over or force_mode set
// during the search means the move is not played.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/thinking.h"
#include "platform/output.h"
#include "releases/r161_185/clock.h"
#include "releases/r161_185/search_shared.h"
#include "releases/r161_194a/notation.h"

namespace vesk::r161_185 {

// ------------------------------------------------------------ search state

// A new search: the table age moves on (every third search), the counters,
// stop flag, iteration count and root results are cleared, and so are the
// killers, the principal variation and the history table.
template <class E>
void new_search(E& e) {
  using R = binding_for<E>;
  think_state& v = R::vars();
  R::hash().next_hash_age();
  v.nodes = 0;
  v.seldepth = 0;
  e.pos->search_ply = 0;
  e.stop_flag = 0;
  e.search_done = 0;
  e.iteration_count = 0;
  e.best_root_move = 0;
  e.predicted_reply = 0;
  e.node_counter = 0;
  clear_killers(e);
  std::memset(e.pv, 0, sizeof e.pv);
  std::memset(e.pv_length, 0, sizeof e.pv_length);
  std::memset(e.history, 0, sizeof e.history);
  if (R::hooks.on_new_search != nullptr) R::hooks.on_new_search(e);
}

// ------------------------------------------------------------ clock

// The allotment of the move (clock.h) from the engine's clock and modes:
// sets the no-time-stop byte when pondering, the analysis byte when
// analysing, the clock's allotment, moves to go and start time (and the
// moves per control that the first search of a sudden-death game sets), the
// depth limit and the poll interval.
template <class E>
time_allotment allot_time(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  const bool pondering = v.pondering != 0;
  s.no_time_stop = pondering ? 1 : 0;
  s.analysis_mode = e.analyse_flag == 1 ? 1 : 0;
  clock_situation c;
  c.uci = s.uci_mode != 0;
  c.pondering = pondering;
  c.depth_mode = e.depth_mode != 0;
  c.move_time_mode = e.move_time_mode != 0;
  c.analyse = e.analyse_flag == 1;
  c.mode = e.clock.mode;
  c.moves_per_control = e.clock.moves_per_control;
  c.given_moves_to_go = c.uci ? v.given_moves_to_go : 0;
  // Under UCI the engine moves for the side to move; otherwise for its side.
  const i32 side = c.uci ? static_cast<i32>(e.pos->side & 1u) : clock_side(e);
  c.time_left = e.clock.time_left[side];
  c.increment = e.clock.increment[side];
  c.ply = e.pos->ply;
  c.max_depth = e.max_depth;
  const time_allotment a = allot_time_for(R::search, c);
  e.clock.allotted = a.allotted;
  if (a.moves_to_go) e.clock.moves_to_go = a.moves_to_go;
  e.clock.moves_per_control = a.moves_per_control;
  e.max_depth = a.max_depth;
  v.depth_limited = a.depth_limited ? 1 : 0;
  e.node_interval = a.node_interval;
  e.node_counter = 0;
  e.clock.start_time = get_time_ms();
  return a;
}

// ------------------------------------------------------------ root

// The captures and then the quiet moves of the side to move at ply 0, the
// root's in-check flag, and the legal ones ordered (order_root_moves); their
// number.
template <class E>
int prepare_root(E& e) {
  using P = position_of<E>;
  P& p = *e.pos;
  move_stack& st = *e.stack;
  st.reset_stack();
  st.list_idx[0] = 0;
  binding<P>::captures(&st, &p, static_cast<int>(p.side), 0);
  binding<P>::quiets(&st, &p, static_cast<int>(p.side), 0);
  p.in_check = core::side_to_move_in_check(p) ? 1 : 0;
  const int n = order_root_moves(e);
  binding_for<E>::vars().root_moves = n;
  return n;
}

// ------------------------------------------------------------ thinking output

namespace driver_detail {

// The principal variation from the root: the moves of pv[0] up to
// pv_length[0], stopping at an empty entry.
template <class E>
int pv_moves(const E& e) {
  int n = e.pv_length[0];
  if (n < 0) n = 0;
  if (n > max_ply) n = max_ply;
  for (int i = 0; i < n; ++i)
    if (!e.pv[0][i]) return i;
  return n;
}

template <class E>
void write_thinking(E& e, const std::string& text) {
  shell_state& s = binding_for<E>::shell();
  platform::write_out(text);
  if (s.log_thinking == 1 && s.log_open == 1 && s.log_file.is_open()) {
    s.log_file << text;
    s.log_file.flush();
  }
}

// Moves to mate, negative when the side to move is mated.
inline i32 mate_in(i32 score, i32 mate) {
  const i32 m = (mate - std::abs(score)) / 2 + 1;
  return score > 0 ? m : -m;
}

}  // namespace driver_detail

// The console or xboard thinking line of an iteration (depth in plies,
// time in the unit of the protocol): nothing without "post" or without a
// principal variation.  Console "%3d  %6.2f  %5d %9d " (score in pawns),
// xboard "%d %d %d %d", then the moves.
template <class E>
void print_post_line(E& e, i32 depth, i32 score, i32 time, std::uint64_t nodes) {
  const shell_state& s = binding_for<E>::shell();
  const int n = driver_detail::pv_moves(e);
  if (s.post_mode == 0 || n == 0) return;
  std::string line =
      s.xboard_mode == 1
          ? platform::format("%d %d %d %llu", depth, score, time,
                             static_cast<unsigned long long>(nodes))
          : platform::format("%3d  %6.2f  %5d %9llu ", depth, score * 0.01, time,
                             static_cast<unsigned long long>(nodes));
  for (int i = 0; i < n; ++i) line += platform::format(" %s", word_of<E>::text(e.pv[0][i]).c_str());
  line += "\n";
  driver_detail::write_thinking(e, line);
}

// The thinking line of an accepted iteration (depth in sixteenths).  UCI:
// "info depth D time T nodes N" with the score as "score mate M" (M moves,
// negative when mated) or "score cp S", " nps" once a millisecond has
// passed, and the principal variation; console and xboard: print_post_line
// with the time in tenths (console) or hundredths (xboard) of a second.
template <class E>
void print_pv(E& e, i32 depth, i32 score) {
  using R = binding_for<E>;
  constexpr const search_rules& rules = R::search;
  const shell_state& s = R::shell();
  const think_state& v = R::vars();
  const i32 d = depth / 16;
  const i32 elapsed = ms_since(e.clock.start_time);
  if (s.uci_mode) {
    std::string line = platform::format("info depth %d time %d nodes %llu", d, elapsed,
                                        static_cast<unsigned long long>(v.nodes));
    if (std::abs(score) >= rules.mate_shown_from)
      line += platform::format(" score mate %d", driver_detail::mate_in(score, rules.k.mate));
    else
      line += platform::format(" score cp %d", score);
    if (elapsed >= 1)
      line += platform::format(" nps %llu", static_cast<unsigned long long>(
                                                v.nodes * 1000ULL / static_cast<std::uint64_t>(elapsed)));
    line += " pv";
    const int n = driver_detail::pv_moves(e);
    for (int i = 0; i < n; ++i) {
      line += ' ';
      line += word_of<E>::text(e.pv[0][i]);
    }
    line += "\n";
    driver_detail::write_thinking(e, line);
    return;
  }
  print_post_line(e, d, score, s.xboard_mode == 1 ? elapsed / 10 : elapsed / 100, v.nodes);
}

// ------------------------------------------------------------ driver

// The book move for the engine's position (the book chooser of 1.73 to
// 1.94a over the release's generators), or 0.
template <class E>
move_word choose_book_move(E& e) {
  using R = binding_for<E>;
  using P = position_of<E>;
  think_state& v = R::vars();
  return r161_194a::choose_book_move(
      *e.pos, *e.stack, e.book_records, e.book_record_count, v.book_misses,
      [](move_stack& st, P& p) {
        st.reset_stack();
        st.list_idx[0] = 0;
        binding<P>::captures(&st, &p, static_cast<int>(p.side), 0);
        binding<P>::quiets(&st, &p, static_cast<int>(p.side), 0);
      },
      v.book_random);
}

// Chooses the move of the engine's position; the move given (0: none).
// The think state keeps what the play state machine and UCI read: reply_m
// and ponder_m (a normal search, any search under UCI) or ponder_r and
// next_ponder_move (a ponder search outside UCI).
template <class E>
move_word iterate(E& e) {
  using R = binding_for<E>;
  using P = position_of<E>;
  constexpr const search_rules& rules = R::search;
  constexpr const core::search_constants& K = rules.k;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  P& p = *e.pos;

  v.searched_pondering = v.pondering;
  v.searched_ply = p.ply;
  v.last_m = p.last_move;
  v.reply_m = v.ponder_m = v.ponder_r = v.next_ponder_move = 0;
  v.accepted_depth = 0;
  v.first_root_move_given = 0;
  v.root_moves = 0;
  // Only a move that arrives during this search is the opponent's move.
  e.user_move_text[0] = '\0';
  const bool pondering = v.searched_pondering != 0;
  const bool uci = s.uci_mode != 0;
  const bool ponder_slots = pondering && !uci;
  const auto give = [&](move_word best, move_word reply) {
    e.best_root_move = best;
    e.predicted_reply = reply;
    if (ponder_slots) {
      v.ponder_r = best;
      v.next_ponder_move = reply;
    } else {
      v.reply_m = best;
      v.ponder_m = reply;
    }
  };

  if (v.no_position) {
    e.best_root_move = e.predicted_reply = 0;
    return 0;
  }

  move_word book = 0;
  if (s.book_in_use == 1) book = choose_book_move(e);
  if (book) {
    e.best_root_move = book;
    e.predicted_reply = 0;
    e.pv[0][0] = book;
    e.pv_length[0] = 1;
    v.reply_m = book;
    e.clock.start_time = get_time_ms();
  } else {
    if (!uci)
      platform::write_out(s.post_mode ? "Depth Score   Time     Nodes  PV\n"
                          : pondering ? "pondering...\n"
                                      : "thinking...\n");
    new_search(e);
    const time_allotment a = allot_time(e);
    if (a.out_of_time && !uci) {
      platform::write_out((p.side & 1u) == core::white ? "0-1 {White loses on time}\n"
                                                       : "1-0 {Black loses on time}\n");
      s.game_over = 1;
      return 0;
    }
    R::set_stage(p);
    const int n = prepare_root(e);
    const move_word first_root = n > 0 ? e.stack->moves[e.stack->first(0)].move : 0;
    i32 alpha = -K.mate, beta = K.mate;
    e.pv_score = rules.pv_score_start;
    int failures = 0;
    i32 depth = K.first_iteration;
    const std::int64_t last = static_cast<std::int64_t>(K.ply) * e.max_depth + (K.first_iteration - K.ply);
    while (n > 0 && depth <= last) {
      if (e.stop_flag || e.iteration_count >= rules.max_iterations) break;
      ++e.iteration_count;
      e.aspiration_alpha = alpha;
      e.aspiration_beta = beta;
      const i32 score = search_root(e, depth, alpha, beta);
      if (!rules.aborted(score) && score > alpha) {
        e.pv_score = score;
        give(e.pv[0][0], e.pv_length[0] >= 2 ? e.pv[0][1] : 0);
        v.accepted_depth = depth;
        print_pv(e, depth, score);
      }
      if (e.stop_flag) {
        if (rules.aborted(e.pv_score)) platform::write_out("pv_score is bad and time is out!?\n");
        e.search_done = 1;
        break;
      }
      if (!uci && !pondering && e.analyse_flag != 1 && std::abs(score) > rules.mate_stop_above &&
          alpha < score && score < beta) {
        platform::out_printf("Mate in %d moves\n", (K.mate - std::abs(score)) / 2 + 1);
        e.search_done = 1;
        break;
      }
      const core::aspiration_rules& w = K.aspiration;
      if (alpha < score && score < beta) {
        alpha = score - w.window > -K.mate ? score - w.window : -K.mate;
        beta = score + w.window < K.mate ? score + w.window : K.mate;
        failures = 0;
        depth += K.ply;
      } else if (score >= beta) {
        if (++failures >= w.tries || (w.open_above && score >= w.open_above)) {
          beta = K.mate;
          failures = 0;
        } else {
          beta += w.widen;
        }
      } else {
        if (++failures >= w.tries || (w.open_above && score <= -w.open_above)) {
          alpha = -K.mate;
          failures = 0;
        } else {
          alpha -= w.widen;
        }
      }
    }
    if (!e.best_root_move && first_root) {
      give(first_root, 0);
      v.first_root_move_given = 1;
    }
  }

  if (!((s.xboard_mode == 1 && !pondering) || e.analyse_flag == 1)) {
    if (uci) {
      v.reply_m = e.best_root_move;
      v.ponder_m = e.predicted_reply;
    } else if (!pondering && v.reply_m) {
      const i32 ply = static_cast<i32>(v.searched_ply);
      platform::out_printf("%d.%s%s\n", (ply - 1) / 2 + 1, (p.side & 1u) == core::black ? "..." : "",
                           move2str<word_of<E>>(v.reply_m));
    }
  }
  return e.best_root_move;
}

}  // namespace vesk::r161_185
