#include "releases/r194a/shell.h"

#include <cstdio>
#include <cstdlib>

#include "core/bits.h"
#include "core/line_io.h"
#include "core/polling.h"
#include "platform/library.h"
#include "platform/output.h"
#include "releases/r194a/book.h"
#include "releases/r194a/config.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/gameend.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"

namespace vesk::r194a {

chess* engine_ptr = nullptr;

// --- what the shared handlers need of release 1.94a ---------------------------

void r194a_shell::reset_all_limits(engine& e) {
  const bool saved = shell::uci_mode;
  shell::uci_mode = true;  // under UCI the reset clears every limit
  r194a::reset_search_state(e);
  shell::uci_mode = saved;
}

void r194a_shell::uci_lazy_init(engine& e, int hash_megabytes, bool keep_position) {
  load_book(e);
  // A position the interface sent before this moment is kept.
  if (!keep_position) r194a::set_position(e, core::start_fen);
  read_ini();
  platform::out_printf("target hash size = %d\n", hash_megabytes);
  set_hash_size(hash_megabytes);
  init_win_table();
  alloc_win_table(512);
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
}

void r194a_shell::xboard_lazy_init(engine& e) {
  load_book(e);
  r194a::set_position(e, core::start_fen);
  read_ini();
  set_hash_size(hash_size);
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
  reset_all_limits(e);
  r194a::set_position(e, core::start_fen);
  clear_hash_tables();
  init_win_table();
  alloc_win_table(512);
}

void r194a_shell::clear_hash_tables() {
  clear_hash();
  hash_tables.clear_pawn_hash();
}

void r194a_shell::reset_book_misses(engine&) { book_misses = 0; }

move_word r194a_shell::best_move(engine& e) {
  return search_vars.result.best_move ? search_vars.result.best_move : e.pv[0][0];
}

bool r194a_shell::take_back(engine& e) {
  if (e.pos->ply <= 0) return false;
  e.pos->unmake_move();
  return true;
}

bool r194a_shell::check_game_end(engine& e) { return r194a::check_game_end(e); }

void r194a_shell::run_suite(engine& e, int n, const std::function<void()>& before_search) {
  shell::run_suite<r194a_shell>(e, epd_suite_path(n), before_search);
}

void r194a_shell::after_analysis(engine&) { print_win_table_statistics(); }

// Each EPD position starts from a fresh table age and an empty move stack.
void r194a_shell::before_epd_search(engine& e) {
  hash_tables.hash_age = 0;
  e.stack->reset_stack();
}

void r194a_shell::on_dir(engine& e, const std::string& line) {
  int f = -1, t = -1;
  if (std::sscanf(line.c_str(), "dir %d %d", &f, &t) != 2) return;
  if (f < 0 || f > 63 || t < 0 || t > 63) return;
  platform::out_printf("from = %d to = %d\n", f, t);
  const u64 forward = e.ray_between(f, t);
  const u64 both = e.ray_between(t, f) & forward;
  print_bitboard(forward);
  print_bitboard(both);
  print_bitboard(both & ~(set_mask[f] | set_mask[t]));
}

void r194a_shell::on_ping(const std::string& line) {
  platform::out_printf("pong %d\n", shell::number_at(line, 5));
}

void r194a_shell::on_computer() { platform::write_out("Vesk says \"Hi!\"\n"); }

void r194a_shell::on_san(engine& e, const std::string& line) {
  const std::string text = line.size() > 3 ? line.substr(3) : std::string();
  const move_word m = e.san_to_move(text.c_str());
  if (m && e.pos->make_move(m))
    e.pos->print_board();
  else
    platform::write_out("illegal san\n");
}

void r194a_shell::on_eval(engine& e) {
  platform::out_printf("score = %d\n", evaluate(*e.pos, -30000, 30000));
}

// --- entry points ------------------------------------------------------------

void UCI_command(chess& engine) { uci_protocol::command(engine); }
void xb_command(chess& engine) { xboard_protocol::command(engine); }

const char* epd_suite_path(int n) {
  static const char* const suites[7] = {
      "c:\\chess\\epd\\mates.epd",      "c:\\chess\\epd\\datanew.epd",
      "c:\\chess\\epd\\wacnew.epd",     "c:\\chess\\epd\\pawntest.epd",
      "c:\\chess\\epd\\undermined.epd", "c:\\chess\\epd\\pvs.epd",
      "c:\\chess\\epd\\rhun-pos.epd"};
  return n >= 1 && n <= 6 ? suites[n - 1] : "";
}

void create_entry(chess& engine, const char* line) {
  // "create", one separating character, then the PGN path.
  const char* path = line + 6;
  if (*path) ++path;
  create_book(engine, path);
}

void reset_shell_state() {
  uci_protocol::reset();
  xboard_protocol::reset();
}

namespace {

struct r194a_entry {
  using engine = chess;
  static constexpr const char* version = "1.94a";
  static constexpr const char* author_line = "Quentor Halvik Drusse -- May 27 2009\n";
  static void set_engine(chess* e) { engine_ptr = e; }
  static void enter_uci(chess& e) {
    core::enable_input_polling();
    set_command_handler(&UCI_command);
    uci_protocol::main_loop(e);
  }
  static void enter_xboard(chess& e) {
    xboard_protocol::lazy_init(e);
    shell::set_unbuffered_io();
    core::enable_input_polling();
    set_command_handler(&xb_command);
    platform::write_out("\n");
    xboard_protocol::main_loop(e);
  }
  static void create(chess& e, const char* line) { create_entry(e, line); }
};

}  // namespace

int program_main() { shell::program_entry<r194a_entry>::run(); }

}  // namespace vesk::r194a
