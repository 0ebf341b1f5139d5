// What the shared protocol code (shell/uci_impl.h, shell/xboard_impl.h,
// shell/entry_impl.h) needs to know of release 2.00.
#pragma once
#include <functional>
#include <string>

#include "board/move.h"
#include "board/position.h"
#include "search/state.h"

namespace vesk::r200 {

class chess;

// The moves the xboard handler made on the engine's position, for "undo".
struct undo_stack {
  // The first count entries are live, oldest first; the newest is taken back first.
  undo_record records[history_capacity];
  int count = 0;
};
// A record fits only the position its move led to, so the stack loses its meaning once another
// position is set up; forget_moves empties it.
extern undo_stack xboard_undo;

// The shared templates take this type as their parameter R and reach the release through its
// static members, so no object of it is needed. The constants select behaviour at compile time,
// and the hooks with empty bodies are points where this release adds nothing.
struct r200_shell {
  using engine = chess;
  using move_type = move_word;
  static constexpr const char* version = "2.00";
  static constexpr const char* author_line = "Quentor Halvik Drusse -- October 16 2009\n";
  static constexpr const char* book_file_option = "Vesk198.bin";
  // UCI "go".
  static constexpr double go_hard_factor = 0.25;
  static constexpr bool go_prints_time = false;
  // xboard.
  static constexpr double time_hard_factor = 0.25;
  static constexpr int resign_score = -1200;
  static constexpr bool print_last_value = false;
  static constexpr bool print_hint = false;
  static constexpr bool print_ponder_result = false;
  static constexpr bool knows_see = true;
  static constexpr bool ping_is_prefix = false;
  static constexpr bool bare_move_prints_key = true;
  static constexpr bool has_perft = true;
  static constexpr bool holds_san = false;
  static constexpr bool knows_eval = false;
  // epd_suite_path accepts 1 to 9, so this count and the table there have to change together.
  static constexpr int suite_count = 9;

  // Returned by reference, so that run_epd can set limits.analyse on the live search state.
  static search_state& search() { return search_vars; }
  static i32 search_score() { return search_vars.result.score; }
  static void reset_search_state(engine& e);
  // Clears every limit whichever protocol is active, by switching uci_mode on during the reset.
  static void reset_all_limits(engine& e);
  static void update_search_clock();
  static void iterate(engine& e);
  static bool set_position(engine& e, const char* fen);
  static void uci_lazy_init(engine& e, int hash_megabytes, bool keep_position);
  static void xboard_lazy_init(engine& e);
  static void clear_hash_tables();
  static void reset_book_misses(engine& e);
  static void reset_book_misses_on_new(engine&) {}
  static move_word best_move(engine& e);
  static move_word ponder_move(engine& e);
  static std::string move_text(move_word m);
  static bool white_to_move(engine& e);
  static int ply(engine& e);
  // Plays coordinate text and keeps the move for "undo".
  static bool play(engine& e, const char* text);
  // Keeps no undo record, so take_back cannot reverse a move played this way.
  static void play_quietly(engine& e, const char* text);
  static bool make(engine& e, move_word m);
  // False when no recorded move is left.
  static bool take_back(engine& e);
  static void forget_moves(engine& e);
  static bool check_game_end(engine& e);
  static void print_board(engine& e);
  static void print_fen(engine& e);
  static void print_key(engine& e);
  static void perft(engine& e, int depth);
  // EPD suite n; before_search is called as each of its searches starts.
  static void run_suite(engine& e, int n, const std::function<void()>& before_search);
  static void after_analysis(engine&) {}
  // run_epd looks for this hook with a requires expression and calls it after clearing the hash
  // tables and before resetting the search state.
  static void before_epd_search(engine&) {}
  static move_word san(engine& e, const char* text);
  static void on_dir(engine&, const std::string&) {}
  static void on_ping(const std::string&) {}
  static void on_computer() {}
  static void on_san(engine&, const std::string&) {}
  static void on_eval(engine&) {}
};

}  // namespace vesk::r200
