// The protocol shell of release 1.94a: the shared UCI, xboard, EPD and entry
// code over the 1.94a engine, search and texts.
#pragma once
#include <functional>
#include <string>

#include "releases/r194a/chess.h"
#include "releases/r194a/search.h"
#include "shell/entry_impl.h"
#include "shell/epd_impl.h"
#include "shell/uci_impl.h"
#include "shell/xboard_impl.h"

namespace vesk::r194a {

struct r194a_shell {
  using engine = chess;
  using move_type = move_word;
  static constexpr const char* version = "1.94a";
  static constexpr const char* author_line = "Quentor Halvik Drusse -- May 27 2009\n";
  static constexpr const char* book_file_option = "Vesk193.bok";
  // UCI "go".
  static constexpr double go_hard_factor = 0.5;
  static constexpr bool go_prints_time = true;
  // xboard.
  static constexpr double time_hard_factor = 0.5;
  static constexpr int resign_score = -800;
  static constexpr bool print_last_value = true;
  static constexpr bool print_hint = true;
  static constexpr bool print_ponder_result = true;
  static constexpr bool knows_see = false;
  static constexpr bool ping_is_prefix = true;
  static constexpr bool bare_move_prints_key = false;
  static constexpr bool has_perft = false;
  static constexpr bool holds_san = true;
  static constexpr bool knows_eval = true;
  static constexpr int suite_count = 6;

  static search_state& search() { return search_vars; }
  static i32 search_score() { return search_vars.result.score; }
  static void reset_search_state(engine& e) { r194a::reset_search_state(e); }
  static void reset_all_limits(engine& e);
  static void update_search_clock() { r194a::update_search_clock(); }
  static void iterate(engine& e) { r194a::iterate(e); }
  static bool set_position(engine& e, const char* fen) { return r194a::set_position(e, fen); }
  static void uci_lazy_init(engine& e, int hash_megabytes, bool keep_position);
  static void xboard_lazy_init(engine& e);
  static void clear_hash_tables();
  static void reset_book_misses(engine& e);
  static void reset_book_misses_on_new(engine& e) { reset_book_misses(e); }
  static move_word best_move(engine& e);
  static move_word ponder_move(engine& e) { return r194a::ponder_move(e); }
  static std::string move_text(move_word m) { return r194a::move_text(m); }
  static bool white_to_move(engine& e) { return e.pos->side == 1; }
  static int ply(engine& e) { return e.pos->ply; }
  static bool play(engine& e, const char* text) { return e.play(text) != 0; }
  static void play_quietly(engine& e, const char* text) { e.play(text); }
  static bool make(engine& e, move_word m) { return e.pos->make_move(m); }
  static bool take_back(engine& e);
  static void forget_moves(engine&) {}  // the position's own history is the undo stack
  static bool check_game_end(engine& e);
  static void print_board(engine& e) { e.pos->print_board(); }
  static void print_fen(engine& e) { e.pos->print_fen(); }
  static void print_key(engine&) {}
  static void perft(engine&, int) {}
  static void run_suite(engine& e, int n, const std::function<void()>& before_search);
  static void after_analysis(engine&);
  static void before_epd_search(engine& e);
  static move_word san(engine& e, const char* text) { return e.san_to_move(text); }
  static void on_dir(engine& e, const std::string& line);
  static void on_ping(const std::string& line);
  static void on_computer();
  static void on_san(engine& e, const std::string& line);
  static void on_eval(engine& e);
};

using uci_protocol = shell::uci_protocol<r194a_shell>;
using xboard_protocol = shell::xboard_protocol<r194a_shell>;

extern chess* engine_ptr;

void UCI_command(chess& engine);
void xb_command(chess& engine);
const char* epd_suite_path(int n);
// "create <pgn path>": the book dialogue, without reading the configuration.
void create_entry(chess& engine, const char* line);
[[noreturn]] int program_main();
void reset_shell_state();

}  // namespace vesk::r194a
