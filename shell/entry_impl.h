// Program entry and first-command loop shared by releases 2.00 and 1.94a.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "core/bits.h"
#include "core/line_io.h"
#include "platform/clock.h"
#include "platform/output.h"

namespace vesk::shell {

// Every write is flushed by the output layer; standard input is read only
// through the platform reader, which keeps no read-ahead from polling.
inline void set_unbuffered_io() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

// R supplies version, author_line, engine, enter_uci, enter_xboard and create.
template <class R>
struct program_entry {
  using engine_t = typename R::engine;

  // Handles one first-command line; returns only when it selects nothing.
  static void select_protocol(engine_t& engine, const char* line) {
    if (str_equal(line, "uci")) {
      uci_mode = true;
      set_unbuffered_io();
      R::enter_uci(engine);  // never returns
      std::exit(0);
    }
    if (str_equal(line, "xb") || str_equal(line, "xboard")) {
      uci_mode = false;
      R::enter_xboard(engine);  // lazy initialisation, the empty line and the loop
      std::exit(0);
    }
    if (starts_with(line, "create")) {
      R::create(engine, line);
      std::exit(0);
    }
    if (str_equal(line, "quit")) std::exit(0);
  }

  [[noreturn]] static void first_command_loop(engine_t& engine) {
    uci_mode = false;
    char line[256];
    for (;;) {
      read_line(line, sizeof line);
      select_protocol(engine, line);
    }
  }

  [[noreturn]] static void run() {
    platform::out_printf("Vesk %s (UCI/Winboard Chess engine)\n", R::version);
    platform::write_out(R::author_line);
    std::srand(static_cast<unsigned>(platform::calendar_seconds()));
    core::init_masks();
    engine_t* engine = new engine_t;
    R::set_engine(engine);
    first_command_loop(*engine);
  }
};

}  // namespace vesk::shell
