// Program entry and first-command loop shared by releases 2.00 and 1.94a,
// over the release type R (release.h).
#pragma once
#include <cstdio>
#include <cstdlib>

#include "core/bits.h"
#include "protocol/line_io.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "core/polling.h"
#include "releases/r194a_200/uci.h"
#include "releases/r194a_200/xboard.h"

namespace vesk::r194a_200 {

// Every write is flushed by the output layer; standard input is read only
// through the platform reader, which keeps no read-ahead from polling.
inline void set_unbuffered_io() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

template <shell_release R>
struct program_entry {
  using engine_t = typename R::engine;

  // Handles one first-command line; returns only when it selects nothing.
  static void select_protocol(engine_t& engine, const char* line) {
    if (str_equal(line, "uci")) {
      R::search().report = core::report_mode::uci;
      set_unbuffered_io();
      R::set_command_handler(&uci_protocol<R>::command);
      uci_protocol<R>::main_loop(engine);
    }
    if (str_equal(line, "xb") || str_equal(line, "xboard")) {
      R::search().report = core::report_mode::plain;
      xboard_protocol<R>::lazy_init(engine);
      set_unbuffered_io();
      R::set_command_handler(&xboard_protocol<R>::command);
      platform::write_out("\n");
      xboard_protocol<R>::main_loop(engine);
    }
    if (starts_with(line, "create")) {
      std::exit(R::create(engine, line));
    }
    if (str_equal(line, "quit")) std::exit(0);
  }

  [[noreturn]] static void first_command_loop(engine_t& engine) {
    R::search().report = core::report_mode::plain;
    char line[256];
    for (;;) {
      read_line(line, sizeof line);
      select_protocol(engine, line);
    }
  }

  // The banner, the random seed, the square masks and the one engine object
  // of the process, then the first-command loop.
  [[noreturn]] static void run() {
    platform::out_printf("Vesk %s (UCI/Winboard Chess engine)\n", R::about.version);
    platform::write_out(R::about.author_line);
    std::srand(static_cast<unsigned>(platform::calendar_seconds()));
    core::init_masks();
    first_command_loop(*new engine_t);
  }
};

}  // namespace vesk::r194a_200
