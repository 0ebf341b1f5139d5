// Clocks: a monotonic wall clock, the process CPU clock, a wrapping
// millisecond tick counter and the calendar time.  Tests can replace the
// source with a fake clock.
#pragma once
#include <cstdint>

namespace vesk::platform {

// Seconds from a fixed, arbitrary start; never goes backwards.
double wall_seconds();
// CPU time used by this process, in seconds.
double cpu_seconds();
// Milliseconds of the wall clock as a 32-bit counter that wraps around.
uint32_t ms_clock();
// Calendar time: seconds since 1970-01-01 UTC (with fractions).
double calendar_seconds();

class clock_source {
 public:
  virtual ~clock_source() = default;
  virtual double wall_seconds() = 0;
  virtual double cpu_seconds() = 0;
  virtual double calendar_seconds() = 0;
  // Default: the wall clock in whole milliseconds, wrapped to 32 bits.
  virtual uint32_t ms_clock();
};

// A clock the test moves by hand.
class fake_clock : public clock_source {
 public:
  double wall = 0;
  double cpu = 0;
  double calendar = 0;
  void advance(double seconds) {
    wall += seconds;
    cpu += seconds;
    calendar += seconds;
  }
  double wall_seconds() override { return wall; }
  double cpu_seconds() override { return cpu; }
  double calendar_seconds() override { return calendar; }
};

// Routes the four clock functions to source (not owned); nullptr restores
// the system clocks.
void set_clock_source(clock_source* source);

}  // namespace vesk::platform
