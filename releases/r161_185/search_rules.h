// The numbers a release of 1.73 to 1.85 gives the search pieces, the search
// driver, the input poll and the thinking output that they share
// (search_shared.h, driver.h, polling.h, newgame.h): depths in sixteenths
// of a ply, the order scores, what a stopped search answers where, the
// aspiration window, the clock rules, the poll interval and the time stop,
// the mate form of the thinking lines.  Each release names its values in
// its binding (`search`, by designated initialisers).
//
// The node search is each release's own (1.85 and 1.77 over node_search.h;
// 1.73 its own); the root, the quiescence search, the ordering, the
// killers, the poll, the driver and the thinking output are shared.  1.73's
// driver and root are its own too; it takes the quiescence search, the
// killers, the ordering pieces, the poll (poll_form::poll_input) and the
// thinking line from here.
#pragma once
#include "core/search_steps.h"

namespace vesk::r161_185 {

using core::i32;

// How the search reads input and applies the clock.
enum class poll_form {
  // 1.77 and 1.85: a line beginning with "." prints the two " check_input
  // -- " lines; the time stop is at time_stop_tenths of the allotment, off
  // while the no-time-stop or analysis byte is set.
  check_input,
  // 1.73: a line beginning with "." prints " -- "; the time stop is at
  // time_stop_tenths of the allotment while not pondering.
  poll_input,
};

// The order scores of 1.73 to 1.85: the hash move, the killers, the
// legality rating, the root's principal-variation bonus and the king
// capture of the quiescence search.
inline constexpr core::order_scores order_scores_173_185{.hash_move = 2000000,
                                                         .first_killer = 500025,
                                                         .second_killer = 500000,
                                                         .illegal = -50000,
                                                         .tactical = 50000,
                                                         .pawn_move = 25000,
                                                         .other = 0,
                                                         .pv_bonus = 2000000,
                                                         .pv_mark = 1000000,
                                                         .underpromotion = 50,
                                                         .king_capture = -2000000};

struct search_rules {
  // Depths in sixteenths of a ply (first_iteration 24: the iterations are
  // 24, 40, 56, ...), the scores, extensions and order scores.
  core::search_constants k;

  // A stopped search: what the quiescence search (and 1.85's node)
  // answers when it notices the stop on entry and after a stopped child,
  // and what search_root answers after a stopped child.  A caller tests the
  // stop flag after every child and never uses these as scores.
  i32 stop_on_entry;
  i32 stop_on_unwind;
  i32 root_stopped;
  // search_root without a legal move and not in check.
  i32 root_stalemate;
  // pv_score before an iteration was accepted.  An iteration whose score is
  // this or root_stopped was aborted.
  i32 pv_score_start;

  // order_root_moves scores a quiet root move by -qsearch(-w, w).
  i32 root_order_window;
  // The thinking lines print a mate for |score| at least this; the driver
  // ends a console search on a mate score above mate_stop_above.
  i32 mate_shown_from;
  i32 mate_stop_above;

  // Iterations: at most max_iterations passes; max_depth is the default
  // limit in plies (the last iteration is 16 x max_depth + 8).
  i32 max_iterations;
  i32 max_depth;

  // Clock (milliseconds).  Without moves per control the allotment is the
  // time left divided by uci_sudden_death_moves under UCI and by
  // clock_sudden_death_moves otherwise; unlimited_allotment is the
  // allotment of a search without a time stop; no allotment is below
  // min_allotment.
  i32 uci_sudden_death_moves;
  i32 clock_sudden_death_moves;
  i32 unlimited_allotment;
  i32 min_allotment;

  // Input poll: every small_interval nodes, or large_interval when more
  // than large_above ms are allotted; the time stop at time_stop_tenths
  // tenths of the allotment.
  poll_form poll;
  i32 small_interval;
  i32 large_interval;
  i32 large_above;
  i32 time_stop_tenths;

  // Ponder hit: the new allotment is hit_share_tenths tenths of the time
  // left over the moves to go, less the time already pondered; hit_floor or
  // less becomes hit_minimum.
  i32 hit_share_tenths;
  i32 hit_floor;
  i32 hit_minimum;

  // Where 1.73's clock differs (the others keep these defaults): with a
  // count of moves to go only share_percent of the time left over them is
  // allotted (95: the rest is held back), a ponder hit inside a control of
  // moves takes the whole share (hit_share_tenths then counts only in
  // sudden death), and clock play has lost on time once the time left is
  // 0 or below (otherwise below 0).
  i32 share_percent = 100;
  bool hit_whole_share_in_control = false;
  bool out_of_time_at_zero = false;

  // Whether an iteration's score (or pv_score) marks an aborted search:
  // what a stopped root answers, or pv_score before any accepted iteration
  // (1.85: +77777 and -77777; 1.77: -1234567 for both).
  constexpr bool aborted(i32 score) const {
    return score == root_stopped || score == pv_score_start;
  }
};

}  // namespace vesk::r161_185
