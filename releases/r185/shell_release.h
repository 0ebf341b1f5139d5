// The console, xboard and UCI shell of releases 1.73 to 1.85 (1.61 borrows
// its rows), written once over the engine object and a release
// description.
//
// What the shell does (one header each):
//   entry.h    the program entry: banner, masks, the engine object, the
//              start position, Vesk.ini, the bitbase library, the start-up
//              initialisation, then the main loop -- one line at a time to
//              do_command, then (outside UCI) the play state machine and
//              the console prompt or the delayed "pong".
//   console.h  do_command: the console and xboard interpreter, a
//              protocol::command_table of rows (word, exact / prefix /
//              move-text match, handler) tried in order, the first match
//              winning; in UCI mode every line goes to UCI_command.
//   play.h     state_machine: Waiting / Calculating / Pondering; searches,
//              plays and prints "move ...", ponders on the predicted reply,
//              and carries out a "new" or "setboard" taken during a search
//              once the search has returned and the predicted move is back.
//   uci.h      UCI_command (a line read as a stream of words) and
//              uci_new_game.
//   epd.h      the "test" and "epd" commands over the EPD runner that 2.00
//              shares (shell/epd_impl.h), with this family's epd_rules.
//   help.h     print_help (1.61 prints it too).
// The search pieces it runs are those of search_rules.h, driver.h,
// polling.h and newgame.h (iterate, check_command / check_input,
// lazy_init, new_game, apply_deferred_command, the think state).
//
// What a release supplies: a specialisation of shell_release_of<P> for
// its position P, holding
//   about                      its shell_description (below): version and
//                              banner texts, the start-up hash line, the
//                              log path, the EPD suites and the runner's
//                              limits, the UCI identification, the xboard
//                              feature line and the version date;
//   read_ini()                 its Vesk.ini reader;
//   load_egbb()                binds the bitbase library of its .ini's
//                              directory (1.61: nothing);
//   eval_command(E&)           the console "eval";
//   book_command(E&, line)     the console "book <pgn>";
// and, only where it differs, optional members found by name:
//   console_commands(table&)   the rows where its interpreter differs
//                              (add, insert_before/after, replace, set_handler,
//                              remove -- shell/command_table.h);
//   start_up(E&)               what runs after the hash line at start
//                              (default: the lazy initialisation and a new
//                              game from the start position);
//   new_game(E&, fen)          its own new-game reset (default newgame.h);
//   uci_new_game(E&)           its own UCI reset (default: uci.h);
//   state_machine(E&)          its own play state machine (default: play.h);
//   uci_bestmove(E&)           what follows a UCI search (default: the
//                              "bestmove" line; 1.73's driver prints it
//                              itself, so it gives an empty one).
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
//   1.61  its own entry (empty lines skipped, no bitbases) and UCI; it
//         builds its interpreter from this table by reordering and
//         replacing rows (its "." status lines, "enprise", "vepd", "up",
//         no "usermove", "analyze" or "test") and uses print_help.
#pragma once
#include <span>

#include "protocol/epd.h"

namespace vesk::r185 {

struct shell_description {
  // "1.85": the banner, "uci", "log", "protover" and "version".
  const char* version;
  // After "Vesk " and the version on the banner line, with its newline.
  const char* banner_tail;
  // The line under the banner (nullptr: none), with its newline; an empty
  // line follows either way.
  const char* author_line;
  // Printed at start with the .ini hash_size (%d).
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
};

// The shell binding of the release whose position is P; each release gives
// its own specialisation (1.85: shell185.h).
template <class P>
struct shell_release_of;

template <class E>
using shell_for = shell_release_of<std::remove_pointer_t<decltype(std::declval<E&>().pos)>>;

}  // namespace vesk::r185
