/*
 * Serves the four clock functions through one replaceable source, g_clock, which starts as the
 * system clocks. set_clock_source swaps it for later calls; the source is only borrowed and must
 * outlive its use.
 */
#include "platform/clock.h"

#include <time.h>

#include <cmath>

namespace vesk::platform {
namespace {

double seconds_of(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class system_clock final : public clock_source {
 public:
  double wall_seconds() override { return seconds_of(CLOCK_MONOTONIC); }
  double cpu_seconds() override { return seconds_of(CLOCK_PROCESS_CPUTIME_ID); }
  double calendar_seconds() override { return seconds_of(CLOCK_REALTIME); }
  uint32_t ms_clock() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                  static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
};

system_clock g_system_clock;
clock_source* g_clock = &g_system_clock;

}  // namespace

uint32_t clock_source::ms_clock() {
  // The small addend keeps a product just under a whole millisecond from being floored one too
  // low.
  double ms = std::floor(wall_seconds() * 1000.0 + 1e-6);
  // Negated so that NaN gives 0 too, not only negative values.
  if (!(ms >= 0)) return 0;
  // fmod wraps before the cast, because converting an out-of-range double is undefined.
  return static_cast<uint32_t>(std::fmod(ms, 4294967296.0));
}

double wall_seconds() { return g_clock->wall_seconds(); }
double cpu_seconds() { return g_clock->cpu_seconds(); }
uint32_t ms_clock() { return g_clock->ms_clock(); }
double calendar_seconds() { return g_clock->calendar_seconds(); }

void set_clock_source(clock_source* source) {
  g_clock = source != nullptr ? source : &g_system_clock;
}

}  // namespace vesk::platform
