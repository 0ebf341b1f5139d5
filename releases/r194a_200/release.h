// What the protocol shell of 2.00 and 1.94a (entry.h, uci.h, xboard.h and
// the EPD runner of protocol/epd.h) is told about a release: one type R,
// its binding (releases/r200/shell.h, releases/r194a/shell.h), with
// - `about`: its release_description (below): texts, file names, suites and
//   the constants where the releases differ;
// - `engine` and `move_type`, and the routines the shell calls on them
//   (search, position, moves, output);
// - the hooks where the two releases differ, each of them in both
//   bindings (empty where a release does nothing): `xboard_commands(table)`,
//   which changes the rows of the shared xboard command table;
//   `forget_moves` (an undo stack of its own that a new position empties);
//   `print_key` (the key after a bare move); `on_set_board` (more to reset
//   when "setboard" sets a position); `after_analysis`;
//   `before_epd_search`.
// shell_release checks that every member is there, so that a binding that
// misses one, or misspells it, does not compile.
#pragma once
#include <concepts>
#include <span>
#include <string>

#include "platform/output.h"
#include "protocol/command_table.h"
#include "protocol/epd.h"
#include "protocol/line_io.h"

namespace vesk::r194a_200 {

// The protocol machinery this shell is written over.
using protocol::command_table;
using protocol::match;
using protocol::read_command_line;
using protocol::run_suite;
using protocol::read_line;
using protocol::send;
using protocol::split_words;
using protocol::starts_with;
using protocol::str_equal;

struct release_description {
  const char* version;           // "Vesk %s" in the banner, the UCI name and xboard's myname
  const char* author_line;       // printed under the banner, with its newline
  const char* author;            // UCI "id author"
  const char* book_file_option;  // default of the UCI option BookFile (nothing reads it)
  // The suites of xboard "test N", 1 <= N <= size(), as Windows paths.
  std::span<const char* const> epd_suites;
  // Share of the whole time left for the moves to go that the hard limit may
  // take: under UCI "go" and under xboard "time".
  double uci_hard_factor;
  double xboard_hard_factor;
  int resign_score;                 // xboard: the engine resigns at this score or below
  unsigned material_table_entries;  // created by the lazy initialisations
  // Lines a release prints where another prints nothing (nullptr: none).
  const char* go_time_text;       // UCI "go": own time left, seconds (%g)
  const char* resign_value_text;  // xboard: the score before resigning (%d)
  const char* hint_text;          // xboard: the expected reply pondered on (%s)
  const char* ponder_hit_text;    // xboard: the opponent played the expected reply
  const char* ponder_miss_text;   // ... or another move
};

// Prints one of the lines above (a format and its arguments); nothing where
// the release has none.
template <class... Args>
void print_release_line(const char* format, Args... args) {
  if (format == nullptr) return;
  if constexpr (sizeof...(Args) == 0)
    platform::write_out(format);
  else
    platform::out_printf(format, args...);
}

template <class R>
concept shell_release =
    requires(typename R::engine& e, typename R::move_type m, const char* text, int n) {
      { R::about } -> std::convertible_to<release_description>;
      R::search();
      R::reset_search_state(e);
      R::update_search_clock();
      R::iterate(e);
      { R::set_position(e, text) } -> std::same_as<bool>;
      { R::best_move(e) } -> std::same_as<typename R::move_type>;
      { R::ponder_move(e) } -> std::same_as<typename R::move_type>;
      { R::move_text(m) } -> std::same_as<std::string>;
      R::uci_lazy_init(e, n, true);
      R::xboard_lazy_init(e);
      R::clear_hash_tables();
      R::reset_book_misses(e);
      { R::play(e, text) } -> std::same_as<bool>;
      { R::make(e, m) } -> std::same_as<bool>;
      { R::take_back(e) } -> std::same_as<bool>;
      { R::check_game_end(e) } -> std::same_as<bool>;
      { R::create(e, text) } -> std::same_as<int>;
      R::forget_moves(e);
      R::print_key(e);
      R::on_set_board(e);
      R::after_analysis(e);
      R::before_epd_search(e);
      // xboard_commands(table) and set_command_handler(handler) take the
      // shell's own types (xboard.h) and are checked where they are used.
    };

}  // namespace vesk::r194a_200
