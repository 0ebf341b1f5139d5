// The state of one search that releases 2.00 and 1.94a keep: the limits the
// protocol handlers set, the result the root search writes, the stop flags,
// the clock readings and counters that the driver, the input poll and the
// thinking output read, the root-move report and the stopwatch.  The state
// holds moves in the release's move word (`Move`); each release keeps one
// process-wide instance of its own.
#pragma once
#include <cstdint>

#include "core/bits.h"

namespace vesk::core {

// Wall and processor time of one search.  The wall clock is monotonic, so a
// reading never freezes or goes backwards.
struct stopwatch {
  double start_wall = 0;
  double start_cpu = 0;
  double acc_wall = 0;
  double acc_cpu = 0;
  u8 running = 0;
};

double wall_seconds();
double cpu_seconds();
void stopwatch_reset(stopwatch* w);
void stopwatch_start(stopwatch* w);
double stopwatch_wall(const stopwatch* w);
double stopwatch_cpu(const stopwatch* w);
double stopwatch_load(const stopwatch* w);

struct search_limits {
  u8 no_stop = 0;       // infinite or ponder search: a reached limit does not end it
  u8 fixed_depth = 0;   // depth_limit applies
  u8 time_limited = 0;  // soft_limit and hard_limit apply
  u8 analyse = 0;       // analysis: no opening database, no easy-move or fail-low bookkeeping
  i32 depth_limit = 0;  // plies
  i32 moves_per_control = 0;
  double increment = 0;
  double soft_limit = 0;  // seconds
  double hard_limit = 0;
};

// Bounds of the search result.
inline constexpr i32 result_none = 0, result_upper = 1, result_lower = 2, result_exact = 3;

template <class Move>
struct basic_search_result {
  Move best_move = 0;
  i32 score = 0;
  i32 depth = 0;  // plies of the iteration
  i32 bound = result_none;
};

inline constexpr i32 default_poll_interval = 10000;

// What the search reports while it runs, set by the protocol layer when a
// protocol is chosen: `uci` prints the "info" lines of the search and
// clears the limits before every search (each "go" brings its own);
// `plain` prints none of them and keeps the limits of the last "level",
// "time", "st" or "sd".
enum class report_mode : u8 { plain, uci };

template <class Move>
struct basic_search_state {
  using move_type = Move;

  report_mode report = report_mode::plain;
  search_limits limits;
  basic_search_result<Move> result;
  u8 iteration_done = 0;
  u8 stop_requested = 0;
  u8 limit_reached = 0;
  u8 failing_low = 0;
  u8 root_research = 0;
  u8 easy_move = 0;
  i32 last_score = 0;
  double elapsed = 0;
  double nps = 0;
  double cpu_load = 0;
  double last_info_time = 0;
  std::uint64_t nodes = 0;
  i32 seldepth = 0;
  i32 poll_countdown = default_poll_interval;
  i32 poll_interval = default_poll_interval;
  u8 search_stopped = 0;
  i32 currmove_depth = 0;
  Move currmove = 0;
  i32 currmove_index = 0;
  i32 currmove_count = 0;
  stopwatch search_watch;
};

// Elapsed time, nodes per second and processor load from the state's
// stopwatch.
template <class Move>
void update_search_clock(basic_search_state<Move>& s) {
  s.elapsed = stopwatch_wall(&s.search_watch);
  s.nps = s.elapsed > 0 ? static_cast<double>(s.nodes) / s.elapsed : 0;
  s.cpu_load = stopwatch_load(&s.search_watch);
}

// No stop, depth or time limit.
inline void clear_search_limits(search_limits& l) {
  l.no_stop = 0;
  l.fixed_depth = 0;
  l.depth_limit = 0;
  l.time_limited = 0;
  l.soft_limit = 0;
  l.hard_limit = 0;
}

// Before a new search: the limits are cleared when the state reports as
// under UCI (report_mode); the flags, counters, result (its depth stays)
// and root-move report are cleared in any case.
template <class Move>
void reset_search_flags(basic_search_state<Move>& s) {
  if (s.report == report_mode::uci) clear_search_limits(s.limits);
  s.limits.analyse = 0;
  s.iteration_done = 0;
  s.stop_requested = 0;
  s.poll_countdown = s.poll_interval = default_poll_interval;
  s.last_info_time = 0;
  s.result.best_move = 0;
  s.result.score = 0;
  s.result.bound = result_none;
  s.currmove_depth = 0;
  s.currmove = 0;
  s.currmove_index = 0;
  s.currmove_count = 0;
  s.last_score = 0;
  s.failing_low = 0;
  s.root_research = 0;
  s.easy_move = 0;
  s.limit_reached = 0;
  s.seldepth = 0;
  s.nodes = 0;
  s.elapsed = 0;
  s.nps = 0;
  s.cpu_load = 0;
}

// The bookkeeping after a completed iteration (number `iteration`; the
// first root move scored `first` and the second `second`, when there are
// two): easy move, fail low, depth and time rules.  True when the search
// ends here.
template <class Move>
bool end_of_iteration(basic_search_state<Move>& s, int iteration, int root_moves, i32 first,
                      i32 second) {
  s.iteration_done = 1;
  bool failed_low = false;
  if (!s.limits.analyse) {
    if (iteration == 1) {
      if (root_moves >= 2 && first >= second + 150) s.easy_move = 1;
    } else {
      failed_low = s.failing_low != 0;
      s.failing_low = 0;
    }
  }
  s.last_score = s.result.score;
  if (s.limits.fixed_depth && iteration >= s.limits.depth_limit) s.limit_reached = 1;
  if (s.limits.time_limited && s.elapsed >= s.limits.soft_limit && !failed_low)
    s.limit_reached = 1;
  if (!s.limits.analyse && s.limits.time_limited) {
    if (s.elapsed >= 0.2 * s.limits.soft_limit && s.easy_move) s.limit_reached = 1;
    if (s.elapsed >= 0.6 * s.limits.soft_limit && !failed_low && !s.root_research)
      s.limit_reached = 1;
  }
  if (s.stop_requested) return true;
  return s.limit_reached && !s.limits.no_stop;
}

}  // namespace vesk::core
