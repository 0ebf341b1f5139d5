// Release 1.77 as the console shell of 1.73 to 1.85 sees it
// (releases/r185/shell_release.h): its description and its binding.
//
// The shell is 1.85's; 1.77 prints its own version and banner (no author
// line), logs to its own file, keeps 1,000 lines of an EPD suite, and has
// two commands of its own: "eval" prints the stage and the score only, and
// "." lists the moves of the ply-0 list with their exchange values.
#pragma once
#include "releases/r177/config.h"
#include "releases/r177/eval.h"
#include "releases/r177/search.h"
#include "releases/r185/book_builder.h"
#include "releases/r185/shell185.h"

namespace vesk::r177 {

using r185::shell_description;

inline constexpr shell_description description_177{
    .version = "1.77",
    .banner_tail = " (Winboard-UCI) \n",
    .author_line = nullptr,
    .hash_size_text = "hash table size %d Mb\n",
    .log_path = "c:\\chess\\Vesk1700.log",
    .suites = r185::epd_suites_185,
    // As 1.85's runner, with 1,001 line slots.
    .epd = [] {
      protocol::epd_rules r = r185::description_185.epd;
      r.max_lines = 1000;
      return r;
    }(),
    .uci_author = r185::description_185.uci_author,
    .uci_hash_default = r185::description_185.uci_hash_default,
    .uci_hash_min = r185::description_185.uci_hash_min,
    .uci_hash_max = r185::description_185.uci_hash_max,
    .feature_line = r185::description_185.feature_line,
    .version_date = r185::description_185.version_date,
    .new_game_minutes = r185::description_185.new_game_minutes,
};

}  // namespace vesk::r177

namespace vesk::r185 {

template <>
struct shell_release_of<r177::position> {
  static constexpr const shell_description& about = r177::description_177;
  static int read_ini() { return r177::read_ini(); }
  static void load_egbb() { r177::load_egbb_library(r177::weights.egbb_directory); }
  static void eval_command(r177::chess& e) { r177::eval_command(*e.pos); }
  static void book_command(r177::chess& e, const char* line) { r185::book_command(e, line); }
  // "." lists the moves of the side to move with their exchange values in
  // place of the castling lines.  The list is made afresh: the one a move
  // or a search left behind may hold moves of another position.
  static void console_commands(console_table<r177::chess>& t) {
    t.set_handler(".", [](console_line<r177::chess>& c) {
      fill_ply0_list(c.e, static_cast<int>(c.e.pos->side));
      r177::print_moves_see(c.e);
    });
  }
};

}  // namespace vesk::r185
