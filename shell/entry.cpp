#include "shell/entry.h"

#include <cstdio>
#include <cstdlib>

#include "board/bits.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "search/polling.h"
#include "shell/book_builder.h"
#include "shell/chess.h"
#include "shell/config.h"
#include "shell/line_io.h"
#include "shell/uci.h"
#include "shell/xboard.h"

namespace vesk::r200 {

chess* engine_ptr = nullptr;

namespace {
protocol_entry g_xboard_entry = nullptr;
protocol_entry g_create_book_entry = nullptr;
}  // namespace

void set_xboard_entry(protocol_entry entry) { g_xboard_entry = entry; }
void set_create_book_entry(protocol_entry entry) { g_create_book_entry = entry; }

// Every write is flushed at once by the output layer; standard input is
// read only through the platform reader, which has no read-ahead to hide.
void set_unbuffered_io() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

void select_protocol(chess& engine, const char* line) {
  if (str_equal(line, "uci")) {
    uci_mode = true;
    set_unbuffered_io();
    enable_input_polling();
    set_command_handler(&UCI_command);
    uci_main(engine);
  }
  if (str_equal(line, "xb") || str_equal(line, "xboard")) {
    uci_mode = false;
    if (g_xboard_entry)
      g_xboard_entry(engine);
    else
      xboard_entry(engine);  // lazy initialisation, the empty line and the loop
    std::exit(0);
  }
  if (starts_with(line, "create")) {
    read_ini();
    if (g_create_book_entry)
      g_create_book_entry(engine);
    else
      create_book_entry(engine);  // the database builder's dialogue
    std::exit(0);
  }
  if (str_equal(line, "quit")) std::exit(0);
}

void first_command_loop(chess& engine) {
  uci_mode = false;
  char line[256];
  for (;;) {
    read_line(line, sizeof line);
    select_protocol(engine, line);
  }
}

int program_main() {
  platform::out_printf("Vesk %s (UCI/Winboard Chess engine)\n", "2.00");
  platform::write_out("Quentor Halvik Drusse -- October 16 2009\n");
  std::srand(static_cast<unsigned>(platform::calendar_seconds()));
  core::init_masks();
  engine_ptr = new chess;
  first_command_loop(*engine_ptr);
}

}  // namespace vesk::r200
