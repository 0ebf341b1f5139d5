// Release 2.00 as the shared protocol shell sees it (releases/r194a_200/release.h): its
// description, and the type r200_shell with the hooks the UCI, xboard, EPD
// and entry code call on its engine and search.
#pragma once
#include <string>

#include "releases/r200/move.h"
#include "releases/r200/polling.h"
#include "releases/r200/search.h"
#include "releases/r200/state.h"
#include "releases/r200/chess.h"
#include "releases/r194a_200/release.h"
#include "releases/r194a_200/uci.h"
#include "releases/r194a_200/xboard.h"

namespace vesk::r200 {

inline constexpr const char* epd_suites[] = {
    "c:\\chess\\epd\\mates.epd",    "c:\\chess\\epd\\datanew.epd",    "c:\\chess\\epd\\wacnew.epd",
    "c:\\chess\\epd\\pawntest.epd", "c:\\chess\\epd\\undermined.epd", "c:\\chess\\epd\\silent.epd",
    "c:\\chess\\epd\\rhun-pos.epd", "c:\\chess\\epd\\tsp3.epd",       "c:\\chess\\epd\\KadoEG.epd"};

inline constexpr r194a_200::release_description description{
    .version = "2.00",
    .author_line = "Quentor Halvik Drusse -- October 16 2009\n",
    .author = "Quentor Halvik Drusse",
    .book_file_option = "Vesk198.bin",
    .epd_suites = epd_suites,
    .uci_hard_factor = 0.25,
    .xboard_hard_factor = 0.25,
    .resign_score = -1200,
    .material_table_entries = 1024,
    .go_time_text = nullptr,
    .resign_value_text = nullptr,
    .hint_text = nullptr,
    .ponder_hit_text = nullptr,
    .ponder_miss_text = nullptr,
};

struct r200_shell {
  using engine = chess;
  using move_type = move_word;
  static constexpr const r194a_200::release_description& about = description;

  static search_state& search() { return search_vars; }
  static void reset_search_state(chess& e) { r200::reset_search_state(e); }
  static void update_search_clock() { r200::update_search_clock(); }
  static void iterate(chess& e) { r200::iterate(e); }
  static bool set_position(chess& e, const char* fen) { return r200::set_position(e, fen); }
  static move_word best_move(chess& e);
  static move_word ponder_move(chess& e);
  static std::string move_text(move_word m) { return r200::move_text(m); }

  static void uci_lazy_init(chess& e, int hash_megabytes, bool keep_position);
  static void xboard_lazy_init(chess& e);
  static void clear_hash_tables();
  static void reset_book_misses(chess& e) { e.book_misses = 0; }

  // Moves the xboard handler makes go on its undo stack; "undo" takes them
  // back and a new position empties it.
  static bool play(chess& e, const char* text);
  static bool make(chess& e, move_word m);
  static bool take_back(chess& e);
  static void forget_moves(chess& e);
  static bool check_game_end(chess& e) { return e.check_game_end(); }
  // After a bare coordinate move.
  static void print_key(chess& e) { print_hex64(e.pos->hash_key); }
  // "perft N", held while a search runs.
  static void xboard_commands(r194a_200::xboard_table<chess>& table);
  // Nothing more to reset at "setboard", after an analysis or before an
  // EPD search.
  static void on_set_board(chess&) {}
  static void after_analysis(chess&) {}
  static void before_epd_search(chess&) {}

  static void set_command_handler(command_handler handler) { r200::set_command_handler(handler); }
  // The first line "create": the database builder's dialogue.  The exit
  // code: 0 when a database was written, 1 when none was.
  static int create(chess& e, const char* line);
};

static_assert(r194a_200::shell_release<r200_shell>);

using uci_protocol = r194a_200::uci_protocol<r200_shell>;
using xboard_protocol = r194a_200::xboard_protocol<r200_shell>;

// UCI and xboard state and the undo stack as at program start (for tests).
void reset_shell_state();

}  // namespace vesk::r200
