// Reading input while the search runs: whether input is waiting, the
// once-a-second UCI info line, and check_input, which hands every waiting
// line to the protocol handler and applies the depth and time limits.  The
// forms over a search state serve every release that keeps one (2.00,
// 1.94a); each release installs its own handler.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <functional>

#include "core/search_state.h"
#include "platform/output.h"

namespace vesk::core {

// Rules a release adds to the limit tests of check_input.
struct poll_rules {
  // Reaching the soft limit counts at any moment, not only while the first
  // root move of an iteration is searched and the score holds (1.94a).
  bool soft_limit_always = false;
};

// Characters waiting on standard input; 0 when none (never blocks).
int input_available();

// The once-a-second UCI info line.
template <class Move>
void uci_periodic_info(basic_search_state<Move>& s) {
  update_search_clock(s);
  if (s.report != report_mode::uci) return;
  if (s.last_info_time + 1.0 <= s.elapsed) {
    s.last_info_time = s.elapsed;
    platform::out_printf("info time %.0f nodes %" PRIu64 " nps %.0f cpuload %.0f\n",
                         s.elapsed * 1000.0, static_cast<std::uint64_t>(s.nodes), s.nps,
                         s.cpu_load * 1000.0);
  }
}

// The periodic info line, then every waiting input line through handle_line
// (which reads and handles one line; empty: input is left waiting) until a
// handler asks for a stop, then the limits.  True when the search must stop
// now; never during the first iteration.
template <class Move>
bool check_input(basic_search_state<Move>& s, const std::function<void()>& handle_line,
                 const poll_rules& rules = {}) {
  uci_periodic_info(s);
  if (!s.stop_requested && handle_line) {
    while (input_available() != 0) {
      handle_line();
      if (s.stop_requested) break;
    }
  }
  if (s.limits.fixed_depth && s.currmove_depth > s.limits.depth_limit) s.limit_reached = 1;
  if (s.limits.time_limited) {
    if (s.elapsed >= s.limits.hard_limit) s.limit_reached = 1;
    if (s.elapsed >= s.limits.soft_limit && !s.failing_low && s.currmove_index == 0)
      s.limit_reached = 1;
    if (rules.soft_limit_always && s.elapsed >= s.limits.soft_limit) s.limit_reached = 1;
  }
  if (!s.iteration_done) return false;
  if (s.stop_requested) return true;
  if (s.limit_reached && !s.limits.no_stop) {
    s.stop_requested = 1;
    return true;
  }
  return false;
}

}  // namespace vesk::core
