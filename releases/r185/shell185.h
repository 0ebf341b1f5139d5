// Release 1.85 as the console shell of 1.73 to 1.85 sees it
// (shell_release.h): its description and its binding.
#pragma once
#include "releases/r185/book_builder.h"
#include "releases/r185/config.h"
#include "releases/r185/egbb.h"
#include "releases/r185/eval.h"
#include "releases/r185/search.h"
#include "releases/r185/shell_release.h"

namespace vesk::r185 {

inline constexpr const char* epd_suites_185[] = {
    "..\\epd\\mates.epd",    "..\\epd\\datanew.epd", "..\\epd\\wacnew.epd",
    "..\\epd\\pawntest.epd", "..\\epd\\pvs.epd",     "..\\epd\\rhun-pos.epd"};

inline constexpr shell_description description_185{
    .version = "1.85",
    .banner_tail = " (Winboard-UCI)\n",
    .author_line = "by Quentor-Halvik Drusse April 20 2007\n",
    .hash_size_text = "hash table size %d Mb\n",
    .log_path = "c:\\chess\\Vesk2600.log",
    .suites = epd_suites_185,
    // 1,025 line slots, the last for the read that meets the end of the
    // file; "bm"/"am" carry over; nothing is read after the ';'; a line
    // may hold further positions.
    .epd = {.max_lines = 1024,
            .echo_lines = false,
            .max_solutions = 256,
            .mode_kept = true,
            .opcodes_after_end = false,
            .several_groups = true},
    .uci_author = "Halvik J Drusse",
    .uci_hash_default = 32,
    .uci_hash_min = 8,
    .uci_hash_max = 96,
    .feature_line = "feature ping=0 setboard=1 playother=0 san=0 usermove=1 time=1 draw=0 "
                    "sigint=1 sigterm=1 reuse=1 analyze=0 myname=\"Vesk %s\" colors=0 ics=0 "
                    "name=0 pause=0 done=1\n",
    .version_date = " (Jan 2, 2004)",
    .new_game_minutes = 5,
};

template <>
struct shell_release_of<position> {
  static constexpr const shell_description& about = description_185;
  static int read_ini() { return r185::read_ini(); }
  static void load_egbb() { load_egbb_library(weights.egbb_directory); }
  static void eval_command(chess& e) { r185::eval_command(*e.pos); }
  static void book_command(chess& e, const char* line) { r185::book_command(e, line); }
};

}  // namespace vesk::r185

#include "releases/r185/entry.h"
