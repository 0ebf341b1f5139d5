// Process-wide state of one search of release 2.00: limits, result, stop
// flags, clock readings, counters and the stopwatch.
#pragma once
#include <cstdint>

#include "board/move.h"

namespace vesk::r200 {

class chess;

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

// Bounds of search_result.
inline constexpr i32 result_none = 0, result_upper = 1, result_lower = 2, result_exact = 3;

struct search_result {
  move_word best_move = 0;
  i32 score = 0;
  i32 depth = 0;  // plies of the iteration
  i32 bound = result_none;
};

inline constexpr i32 default_poll_interval = 10000;

struct search_state {
  search_limits limits;
  search_result result;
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
  move_word currmove = 0;
  i32 currmove_index = 0;
  i32 currmove_count = 0;
  stopwatch search_watch;
};

// The one search state of release 2.00.
extern search_state search_vars;
// Back to the state at program start (for tests).
void reset_all_search_vars();

// Before a new search: clears the limits under UCI (xboard keeps them), the
// flags, counters, result and the material table.
void reset_search_state(chess& engine);
// The part of that reset that every release with this state shares: the
// limits (under UCI), flags, counters, result and root-move report.
void reset_search_flags(search_state& s);
// The bookkeeping after a completed iteration (number `iteration`; the
// first root move scored `first` and the second `second`, when there are
// two): easy move, fail low, depth and time rules.  True when the search
// ends here.
bool end_of_iteration(search_state& s, int iteration, int root_moves, i32 first, i32 second);
// Start of iterate: new hash age, iteration counter, killers and history.
void new_search(chess& engine);
void update_search_clock();
// The same for any search state (elapsed, nps and load from its stopwatch);
// releases with a state of their own share it.
void update_search_clock(search_state& s);
void update_killers(chess& engine, int ply, move_word m);
void clear_killers(chess& engine);
void copy_move_list(const move_list* source, move_list* target);

}  // namespace vesk::r200
