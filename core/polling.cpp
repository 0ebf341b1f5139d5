#include "core/polling.h"

#include <cinttypes>

#include "core/search_state.h"
#include "platform/input.h"
#include "shell/line_io.h"

namespace vesk::r200 {

namespace {
bool g_polling_enabled = false;
command_handler g_handler = nullptr;
}  // namespace

void set_command_handler(command_handler handler) { g_handler = handler; }
void enable_input_polling() { g_polling_enabled = true; }
bool input_polling_enabled() { return g_polling_enabled; }
void reset_polling_state() {
  g_polling_enabled = false;
  g_handler = nullptr;
}

int input_available() { return platform::input_available(); }

void uci_periodic_info() { uci_periodic_info(search_vars); }

void uci_periodic_info(search_state& s) {
  update_search_clock(s);
  if (!uci_mode) return;
  if (s.last_info_time + 1.0 <= s.elapsed) {
    s.last_info_time = s.elapsed;
    send("info time %.0f nodes %" PRIu64 " nps %.0f cpuload %.0f", s.elapsed * 1000.0,
         static_cast<std::uint64_t>(s.nodes), s.nps, s.cpu_load * 1000.0);
  }
}

bool check_input(chess& engine) {
  std::function<void()> handle;
  if (g_handler) handle = [&engine] { g_handler(engine); };
  return check_input(search_vars, handle);
}

bool check_input(search_state& s, const std::function<void()>& handle_line,
                 const poll_rules& rules) {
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

}  // namespace vesk::r200
