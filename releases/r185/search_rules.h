// What a release of 1.73 to 1.85 supplies to the search pieces, the search
// driver, the input poll and the thinking output that they share
// (search_shared.h, driver.h, polling.h, newgame.h).
//
// Two parts:
//   - search_rules: the numbers -- depths in sixteenths of a ply, the order
//     scores, what a stopped search answers where, the aspiration window,
//     the clock rules, the poll interval and the time stop, the mate form of
//     the thinking lines.  search_rules_185, _177 and _173 hold the three
//     releases' values.
//   - search_release_of<P>: the binding for the release whose position is P
//     (each release specialises it; there is no default, so a release that
//     forgets it does not silently run on another release's state):
//
//       static constexpr const search_rules& rules;
//       static shell_state& shell();           its shell flags and game record
//       static think_state& vars();            its search counters and results
//       static auto& hash();                   its transposition and pawn tables
//       static const i32 (&piece_values())[7]; values of score_moves
//       static i32 evaluate(const P&, i32 alpha, i32 beta);
//       static int set_stage(const P&);        the stage of the root
//       static int stage();
//       static bool bitbases_loaded();
//       static bool probe_bitbases(const P&, int* score);
//       template <class E> static i32 see(const E&, int from, int to);
//       template <class E> static i32 node(E&, i32 depth, i32 alpha, i32 beta,
//                                          int null_ok, int node_kind);
//       static long long hash_megabytes();     the .ini hash_size
//       template <class E> static void load_book(E&);
//
//     and, only where a release has them:
//       static bool make_capture(P&, move_word);   captures of the
//           quiescence search (1.73; make_move otherwise)
//       template <class E> static void on_new_search(E&);   clears what a
//           release keeps besides (1.77: success_count)
//       template <class E> static void thinking_commands(table&);   the rows
//           where its commands taken while thinking differ (polling.h)
//
// The node search is each release's own (1.85: search.cpp; 1.77 and 1.73
// bring theirs); the root, the quiescence search, the ordering, the
// killers, the poll, the driver and the thinking output are shared.  1.73's
// driver and root are its own too; it takes the quiescence search, the
// killers, the ordering pieces, the poll (poll_form::poll_input) and the
// thinking line from here.
#pragma once
#include <type_traits>
#include <utility>

#include "core/search_steps.h"

namespace vesk::r185 {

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

  // Whether an iteration's score (or pv_score) marks an aborted search:
  // what a stopped root answers, or pv_score before any accepted iteration
  // (1.85: +77777 and -77777; 1.77: -1234567 for both).
  constexpr bool aborted(i32 score) const {
    return score == root_stopped || score == pv_score_start;
  }
};

namespace search_rules_detail {

inline constexpr core::search_constants constants_185 = [] {
  core::search_constants k{};
  k.ply = 16;
  k.first_iteration = 24;
  k.last_iteration = 16 * 64 + 8;
  k.forced_move_iterations = 0;  // a forced move is searched like any other
  k.mate = 30000;
  k.no_score = -50000;
  k.stopped = -77777;
  k.max_ply = 63;
  k.fifty_draw = 101;  // above 100 half-moves
  k.bitbase_men = 2;
  k.qs_margin = 100;
  k.extension.check = 16;
  k.extension.single_reply = 12;
  k.extension.mate_threat = 12;
  k.extension.most = 16;
  k.null_move.min_depth = 16;
  k.null_move.reduction = 32;
  k.null_move.deep_reduction = 48;
  k.null_move.deep_from = 96;  // 128 for a side with fewer than three pieces
  k.deepening.min_depth = 48;
  k.deepening.reduction = 32;
  k.aspiration.window = 200;
  k.aspiration.widen = 200;
  k.aspiration.tries = 99;
  // A mate score opens the failing side at once: widened by 200 a pass it
  // would take some 150 passes, more than the 64 a search has.
  k.aspiration.open_above = 29746;
  k.order.hash_move = 2000000;
  k.order.first_killer = 500025;
  k.order.second_killer = 500000;
  k.order.illegal = -50000;
  k.order.tactical = 50000;
  k.order.pawn_move = 25000;
  k.order.other = 0;
  k.order.pv_bonus = 2000000;
  k.order.pv_mark = 1000000;
  k.order.underpromotion = 50;
  k.order.king_capture = -2000000;
  return k;
}();

inline constexpr core::search_constants constants_177 = [] {
  core::search_constants k = constants_185;
  k.stopped = -1234567;
  k.null_move.min_depth = 0;  // the null move has no depth condition
  k.aspiration.window = 60;
  k.aspiration.widen = 120;
  k.aspiration.tries = 2;
  k.aspiration.open_above = 0;  // the failing side opens after 2 failures anyway
  return k;
}();

inline constexpr core::search_constants constants_173 = [] {
  core::search_constants k = constants_185;
  k.stopped = 0;
  k.no_score = -32767;
  k.aspiration.window = 50;
  k.aspiration.widen = 200;
  k.aspiration.tries = 0;
  return k;
}();

}  // namespace search_rules_detail

inline constexpr search_rules search_rules_185 = {
    search_rules_detail::constants_185,
    -77777, 77777, 77777, 0, -77777,
    50000, 29746, 29745,
    64, 64,
    50, 60, 999999, 1,
    poll_form::check_input, 512, 8192, 1500, 9,
    8, 100, 1000};

// 1.77: a stopped quiescence search and root answer -1234567, and so does
// a root without a legal move out of check; aspiration 60, widened by 120,
// opened after 2 failures.
inline constexpr search_rules search_rules_177 = {
    search_rules_detail::constants_177,
    -1234567, -1234567, -1234567, -1234567, -1234567,
    50000, 29746, 29745,
    64, 64,
    50, 60, 999999, 1,
    poll_form::check_input, 512, 8192, 1500, 9,
    8, 100, 1000};

// 1.73 (its driver and root are its own and test the stop flag; these are
// the values of the pieces it shares): a stopped quiescence search answers
// 0, its root orders by -qsearch(-32767, 32767), its thinking lines print a
// mate from 29,700 on, and its poll stops at the allotment itself while not
// pondering.  Its aspiration (+-50, a failing side widened by 200 as often
// as it fails) is its driver's.
inline constexpr search_rules search_rules_173 = {
    search_rules_detail::constants_173,
    0, 0, 0, 0, 0,
    32767, 29700, 29745,
    64, 64,
    50, 60, 999999, 1,
    poll_form::poll_input, 512, 8192, 1500, 10,
    8, 0, 1000};

// The binding of the release whose position is P; each release gives its
// own specialisation (1.85: search.h).
template <class P>
struct search_release_of;

// The position type of an engine object, and its release's binding.
template <class E>
using position_of = std::remove_pointer_t<decltype(std::declval<E&>().pos)>;
template <class E>
using release_for = search_release_of<position_of<E>>;

}  // namespace vesk::r185
