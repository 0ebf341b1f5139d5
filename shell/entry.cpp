/*
 * Adapts release 2.00 to the shared program_entry template and forwards the public entry functions
 * to it. The template prints the banner, creates the engine, publishes it through set_engine and
 * reads commands until one picks a protocol.
 */
#include "shell/entry.h"

#include "shell/config.h"
#include "search/polling.h"
#include "shell/book_builder.h"
#include "shell/chess.h"
#include "shell/entry_impl.h"
#include "shell/uci.h"
#include "shell/xboard.h"

namespace vesk::r200 {

chess* engine_ptr = nullptr;

namespace {

protocol_entry g_create_book_entry = nullptr;

struct r200_entry {
  using engine = chess;
  static constexpr const char* version = "2.00";
  static constexpr const char* author_line = "Quentor Halvik Drusse -- October 16 2009\n";
  static void set_engine(chess* e) { engine_ptr = e; }
  static void enter_uci(chess& e) {
    // Polling and its handler must be in place before uci_main, which never returns.
    enable_input_polling();
    set_command_handler(&UCI_command);
    uci_main(e);
  }
  static void enter_xboard(chess& e) { xboard_entry(e); }
  static void create(chess& e, const char*) {
    read_ini();
    // A registered handler takes the place of the built-in dialogue; either one runs after the ini
    // file is read.
    if (g_create_book_entry)
      g_create_book_entry(e);
    else
      create_book_entry(e);  // the database builder's dialogue
  }
};

using entry = shell::program_entry<r200_entry>;

}  // namespace

void set_create_book_entry(protocol_entry e) { g_create_book_entry = e; }
void set_unbuffered_io() { shell::set_unbuffered_io(); }
void select_protocol(chess& engine, const char* line) { entry::select_protocol(engine, line); }
void first_command_loop(chess& engine) { entry::first_command_loop(engine); }
int program_main() { entry::run(); }

}  // namespace vesk::r200
