// Release 1.94a as the shared protocol shell sees it (releases/r194a_200/release.h): its
// description, and the type r194a_shell with the hooks the UCI, xboard, EPD
// and entry code call on its engine and search, and the xboard rows where it
// differs from 2.00.
#pragma once
#include <string>

#include "releases/r194a/book.h"
#include "releases/r194a/chess.h"
#include "releases/r194a/search.h"
#include "releases/r194a_200/release.h"
#include "releases/r194a_200/uci.h"
#include "releases/r194a_200/xboard.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

inline constexpr const char* epd_suites[] = {
    "c:\\chess\\epd\\mates.epd",    "c:\\chess\\epd\\datanew.epd",    "c:\\chess\\epd\\wacnew.epd",
    "c:\\chess\\epd\\pawntest.epd", "c:\\chess\\epd\\undermined.epd", "c:\\chess\\epd\\pvs.epd"};

inline constexpr r194a_200::release_description description{
    .version = "1.94a",
    .author_line = "Quentor Halvik Drusse -- May 27 2009\n",
    .author = "Quentor Halvik Drusse",
    .book_file_option = "Vesk193.bok",
    .epd_suites = epd_suites,
    .uci_hard_factor = 0.5,
    .xboard_hard_factor = 0.5,
    .resign_score = -800,
    .material_table_entries = 512,
    .go_time_text = "time = %g\n",
    .resign_value_text = "last value = %d\n",
    .hint_text = "Vesk's Hint: %s\n",
    .ponder_hit_text = "ponderhit...\n",
    .ponder_miss_text = "pondermiss...\n",
};

struct r194a_shell {
  using engine = chess;
  using move_type = move_word;
  static constexpr const r194a_200::release_description& about = description;

  static search_state& search() { return search_vars; }
  static void reset_search_state(chess& e) { r194a::reset_search_state(e); }
  static void update_search_clock() { r194a::update_search_clock(); }
  static void iterate(chess& e) { r194a::iterate(e); }
  static bool set_position(chess& e, const char* fen) { return r194a::set_position(e, fen); }
  static move_word best_move(chess& e);
  static move_word ponder_move(chess& e) { return r194a::ponder_move(e); }
  static std::string move_text(move_word m) { return r161_194a::move_text(m); }

  static void uci_lazy_init(chess& e, int hash_megabytes, bool keep_position);
  static void xboard_lazy_init(chess& e);
  static void clear_hash_tables();
  // The counter is the process's, not the engine's.
  static void reset_book_misses(chess&) { book_misses = 0; }
  static void on_set_board(chess& e) { reset_book_misses(e); }

  // The position's own history serves as the undo stack.
  static bool play(chess& e, const char* text) { return e.play(text) != 0; }
  static bool make(chess& e, move_word m) { return e.pos->make_move(m); }
  static bool take_back(chess& e);
  static bool check_game_end(chess& e);
  // The position's own history is the undo stack: nothing else to forget,
  // and no key is printed after a bare move.
  static void forget_moves(chess&) {}
  static void print_key(chess&) {}
  // "dir", "ping", "computer", "san" and "eval".
  static void xboard_commands(r194a_200::xboard_table<chess>& table);
  // The material-table statistics.
  static void after_analysis(chess&);
  // Each EPD position starts from a fresh table age and an empty move stack.
  static void before_epd_search(chess& e);

  static void set_command_handler(command_handler handler) { r194a::set_command_handler(handler); }
  // "create <pgn path>": the book dialogue, without reading the configuration.
  // The exit code: 0, as nothing is meant to be written.
  static int create(chess& e, const char* line);
};

static_assert(r194a_200::shell_release<r194a_shell>);

using uci_protocol = r194a_200::uci_protocol<r194a_shell>;
using xboard_protocol = r194a_200::xboard_protocol<r194a_shell>;

// UCI and xboard state as at program start (for tests).
void reset_shell_state();

}  // namespace vesk::r194a
