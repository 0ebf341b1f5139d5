// The console, xboard and UCI shell of releases 1.73 to 1.85 (1.61 borrows
// its rows), written once over the engine object and the release's
// binding (binding.h).
//
// What the shell does (one header each):
//   entry.h    the program entry: banner, masks, the engine object, the
//              start position, Vesk.ini, the bitbase library, the start-up
//              (the start_up hook), then the main loop -- one line at a
//              time to do_command, then (outside UCI) the play state
//              machine (the state_machine hook) and the console prompt or
//              the delayed "pong".
//   console.h  do_command: the console and xboard interpreter, a
//              protocol::command_table of rows (word, exact / prefix /
//              move-text match, handler) tried in order, the first match
//              winning; in UCI mode every line goes to UCI_command.
//   play.h     play_state_machine: Waiting / Calculating / Pondering;
//              searches, plays and prints "move ...", ponders on the
//              predicted reply, and carries out a "new" or "setboard" taken
//              during a search once the search has returned and the
//              predicted move is back.
//   uci.h      UCI_command (a line read as a stream of words).
//   newgame.h  lazy initialisation and the new game.
//   epd.h      the "test" and "epd" commands over the EPD runner
//              (protocol/epd.h), with this family's epd_rules.
//   help.h     print_help (1.61 prints it too).
// The search pieces it runs are those of search_rules.h, driver.h,
// polling.h and newgame.h (iterate, check_command / check_input,
// lazy_init, start_new_game, carry_out_deferred, the think state).
//
// What a release gives the shell in its binding: `about`, its
// shell_description (below: version and banner texts, the start-up hash
// line, the log path, the EPD suites and the runner's limits, the UCI
// identification, the xboard feature line and the version date);
// read_ini(), load_egbb(), eval_command(engine&) and book_command(engine&,
// line); and, in `hooks` (hooks.h), the shell routines it replaces and the
// rows where its interpreter differs.
//
// How the older releases plug in:
//   1.77  about = "1.77", banner " (Winboard-UCI) \n" without an author
//         line, log "c:\\chess\\Vesk1700.log", its six suites and 1,000 EPD
//         lines; eval_command prints the stage and the score only; rows:
//         "." replaced by the exchange values of the position.
//   1.73  as 1.77 with "1.73", "actual hash size %d\n", four suites;
//         start_up does nothing (its first lazy initialisation comes with
//         "new", "setboard", "sb", "xboard", "test", "epd" or "isready");
//         its own new_game, uci_new_game and state_machine; uci_bestmove
//         empty; rows: "?" ignored, the bare move without the "cmd - user"
//         line.
//   1.61  the entry without a hash line, its own main loop (its line
//         reader, empty lines skipped), its own UCI search and word rows;
//         it builds its interpreter from this table by replacing, adding
//         and removing rows (its "." status lines, "enprise", "vepd",
//         "up", "new" as a prefix; no "usermove", "analyze" or "test"),
//         says nothing before "resign" and "result", and uses print_help.
#pragma once
#include <span>

#include "protocol/epd.h"

namespace vesk::r161_185 {

struct shell_description {
  // "1.85": the banner, "uci", "log", "protover" and "version".
  const char* version;
  // After "Vesk " and the version on the banner line, with its newline.
  const char* banner_tail;
  // The line under the banner (nullptr: none), with its newline; an empty
  // line follows either way.
  const char* author_line;
  // Printed at start with the .ini hash_size (%d); nullptr: no such line.
  const char* hash_size_text;
  // The file "log" opens, as a Windows path.
  const char* log_path;
  // "test n", 1 <= n <= size(), as Windows paths.
  std::span<const char* const> suites;
  // The EPD runner's values for this release.
  protocol::epd_rules epd;
  // UCI identification: "id author ..." and the Hash option with its range.
  const char* uci_author;
  int uci_hash_default;
  int uci_hash_min;
  int uci_hash_max;
  // The answer to "protover 2", a format taking the version (%s).
  const char* feature_line;
  // "version": the version and this text.
  const char* version_date;
  // A new game plays on this clock until "level", "st" or "sd" sets
  // another (as "level 0 n 0": n minutes for the game, no increment).
  int new_game_minutes;
  // "resign" and "result" first say "while not pondering: ... command"
  // (1.61: nothing).
  bool game_end_notes = true;
};

// What releases 1.73 to 1.85 print alike.
inline constexpr const char* uci_author_173_185 = "Halvik J Drusse";
inline constexpr const char* feature_line_173_185 =
    "feature ping=0 setboard=1 playother=0 san=0 usermove=1 time=1 draw=0 "
    "sigint=1 sigterm=1 reuse=1 analyze=0 myname=\"Vesk %s\" colors=0 ics=0 "
    "name=0 pause=0 done=1\n";
inline constexpr const char* version_date_173_185 = " (Jan 2, 2004)";
// The suites of "test n" (1.73 has the first four).
inline constexpr const char* epd_suites_173_185[] = {
    "..\\epd\\mates.epd",    "..\\epd\\datanew.epd", "..\\epd\\wacnew.epd",
    "..\\epd\\pawntest.epd", "..\\epd\\pvs.epd",     "..\\epd\\rhun-pos.epd"};

}  // namespace vesk::r161_185
