#include "core/search_state.h"

#include <cstring>

#include "platform/clock.h"
#include "search/hash_table.h"
#include "search/material.h"
#include "shell/chess.h"
#include "shell/line_io.h"

namespace vesk::r200 {

search_state search_vars;

void reset_all_search_vars() { search_vars = search_state{}; }

double wall_seconds() { return platform::wall_seconds(); }
double cpu_seconds() { return platform::cpu_seconds(); }

void stopwatch_reset(stopwatch* w) { *w = stopwatch{}; }

void stopwatch_start(stopwatch* w) {
  w->running = 1;
  w->start_wall = wall_seconds();
  w->start_cpu = cpu_seconds();
}

double stopwatch_wall(const stopwatch* w) {
  double t = w->acc_wall;
  if (w->running) t += wall_seconds() - w->start_wall;
  return t < 0 ? 0 : t;
}

double stopwatch_cpu(const stopwatch* w) {
  double t = w->acc_cpu;
  if (w->running) t += cpu_seconds() - w->start_cpu;
  return t < 0 ? 0 : t;
}

double stopwatch_load(const stopwatch* w) {
  const double wall = stopwatch_wall(w), cpu = stopwatch_cpu(w);
  if (wall <= 0 || cpu <= 0) return 0;
  const double load = cpu / wall;
  return load < 1 ? load : 1;
}

void update_search_clock() { update_search_clock(search_vars); }

void update_search_clock(search_state& s) {
  s.elapsed = stopwatch_wall(&s.search_watch);
  s.nps = s.elapsed > 0 ? static_cast<double>(s.nodes) / s.elapsed : 0;
  s.cpu_load = stopwatch_load(&s.search_watch);
}

void reset_search_flags(search_state& s) {
  if (uci_mode) {
    s.limits.no_stop = 0;
    s.limits.fixed_depth = 0;
    s.limits.depth_limit = 0;
    s.limits.time_limited = 0;
    s.limits.soft_limit = 0;
    s.limits.hard_limit = 0;
  }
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

void reset_search_state(chess& engine) {
  reset_search_flags(search_vars);
  engine.pv[0] = 0;
  engine.pv[1] = 0;
  clear_win_table();
}

bool end_of_iteration(search_state& s, int iteration, int root_moves, i32 first, i32 second) {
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

void new_search(chess& engine) {
  next_hash_age();
  engine.iteration = 0;
  clear_killers(engine);
  std::memset(engine.history, 0, sizeof engine.history);
  search_vars.search_stopped = 0;
}

void update_killers(chess& engine, int ply, move_word m) {
  if (ply < 0 || ply >= 64) return;
  if (m != 0 && m != engine.killers[ply][0]) {
    engine.killers[ply][1] = engine.killers[ply][0];
    engine.killers[ply][0] = m;
  }
}

void clear_killers(chess& engine) { std::memset(engine.killers, 0, sizeof engine.killers); }

void copy_move_list(const move_list* source, move_list* target) {
  target->count = source->count;
  for (int i = 0; i < source->count; ++i) {
    target->move[i] = source->move[i];
    target->score[i] = source->score[i];
  }
}

}  // namespace vesk::r200
