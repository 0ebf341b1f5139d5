// The numbers release 1.73 gives the search pieces it shares with 1.77 and
// 1.85 (releases/r161_185/search_rules.h): its driver and root are its own
// and test the stop flag; a stopped quiescence search answers 0, its root
// orders by -qsearch(-32767, 32767), its thinking lines print a mate from
// 29,700 on, and its poll stops at the allotment itself while not
// pondering.  Its aspiration (+-50, a failing side widened by 200 as often
// as it fails, opened fully for a mate score) is its driver's; its node
// (search.cpp) reads the draw at 100 half-moves, the mate-threat extension
// of 16 and the rating of an illegal move, -32,767.  Its clock allots 95 %
// of the time left over the moves to go, a ponder hit inside a control of
// moves takes the whole share, and the flag falls at 0 ms.
#pragma once
#include "releases/r161_185/search_rules.h"

namespace vesk::r173 {

inline constexpr r161_185::search_rules search_values{
    .k = {.ply = 16,
          .first_iteration = 24,
          .last_iteration = 16 * 64 + 8,
          .forced_move_iterations = 0,
          .mate = 30000,
          .no_score = -32767,
          .stopped = 0,
          .max_ply = 63,
          .fifty_draw = 100,
          .bitbase_men = 2,
          .qs_margin = 100,
          .extension = {.check = 16, .single_reply = 12, .most = 16, .mate_threat = 16},
          .null_move = {.min_depth = 16, .reduction = 32, .deep_reduction = 48, .deep_from = 96},
          .deepening = {.min_depth = 48, .reduction = 32},
          .aspiration = {.window = 50, .widen = 200, .tries = 0, .open_above = 29746},
          // The order scores of 1.73 to 1.85, but an illegal move rates
          // -32,767 (1.73's minus infinity).
          .order = [] {
            core::order_scores o = r161_185::order_scores_173_185;
            o.illegal = -32767;
            return o;
          }()},
    .stop_on_entry = 0,
    .stop_on_unwind = 0,
    .root_stopped = 0,
    .root_stalemate = 0,
    .pv_score_start = 0,
    .root_order_window = 32767,
    .mate_shown_from = 29700,
    .mate_stop_above = 29745,
    .max_iterations = 64,
    .max_depth = 64,
    .uci_sudden_death_moves = 50,
    .clock_sudden_death_moves = 60,
    .unlimited_allotment = 999999,
    .min_allotment = 1,
    .poll = r161_185::poll_form::poll_input,
    .small_interval = 512,
    .large_interval = 8192,
    .large_above = 1500,
    .time_stop_tenths = 10,
    .hit_share_tenths = 8,
    .hit_floor = 0,
    .hit_minimum = 1000,
    .share_percent = 95,
    .hit_whole_share_in_control = true,
    .out_of_time_at_zero = true};

}  // namespace vesk::r173
