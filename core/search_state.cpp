/*
 * Turns platform clock readings into a search's elapsed time and processor load, measured from the
 * stopwatch's start marks.
 */
#include "core/search_state.h"

#include "platform/clock.h"

namespace vesk::core {

double wall_seconds() { return platform::wall_seconds(); }
double cpu_seconds() { return platform::cpu_seconds(); }

void stopwatch_reset(stopwatch* w) { *w = stopwatch{}; }

// Keeps the accumulated times; starting again while running drops the span since the last start.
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
  // Capped at full load: 3 s of processor time over 2 s of wall time gives 1, not 1.5.
  return load < 1 ? load : 1;
}

}  // namespace vesk::core
