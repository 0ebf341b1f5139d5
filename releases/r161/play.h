// The play control and shell of release 1.61: its start-up and main loop,
// its two new-game resets, the end of a game, its play state machine, the
// rows of its interpreter and of its commands taken while thinking, and its
// UCI search.  The tables are the shared ones (releases/r161_185: console.h,
// polling.h, uci.h) with 1.61's rows replaced, added and removed through
// the hooks of its binding.
//
// The main loop reads its lines through the poll's reader (polling.h), so
// that a line a search began to read is completed, never lost; empty lines
// are skipped.  The program starts on the clock of a new game (the tables
// and the book wait for the first command that needs them), so that a
// first "go" has time.
//
// A search that "force", "quit", "resign", "result" or a command that
// changes the game interrupts plays nothing.  "new", "setboard", "sb",
// "remove" and "undo" taken during a search end it and are carried out once
// it has returned and a predicted move has been taken back.  "force",
// "result" and "new" while pondering take the prediction back.  Before each
// of the two polls that open a ponder search the stop flag is cleared and
// the move text emptied, so only a move typed then is played; the state
// machine never plays move 0.  After a ponder hit the game end is tested
// before the reply is played.
#pragma once
#include <string>

#include "core/gameend.h"
#include "releases/r161/chess.h"
#include "releases/r161_185/console.h"
#include "releases/r161_185/polling.h"
#include "releases/r161_185/uci.h"

namespace vesk::r161 {

// What the program runs after Vesk.ini: the clock of a new game.
void start_up(chess& e);
// The lines of standard input until "quit": empty ones skipped, each other
// one to the interpreter, then (outside UCI) the state machine and the
// prompt or the pending "pong"; the end of input ends the process with
// exit code 0.
void main_loop(chess& e);

// The new game of "new", "setboard" and "sb" from the FEN text; false (no
// position to search until a valid one arrives) when the text is no
// position.  The resignations of the last game are forgotten; pondering
// and the book stay as they were.
bool new_game(chess& e, const char* fen);
// The reset of UCI "ucinewgame" and "isready", the pieces left alone.
void uci_new_game(chess& e);

// The game-end test's pieces: a resignation of the driver (no line of its
// own), and the repetitions of the position as its game-key list counts
// them (the position's key recorded there).
core::game_end resigned(const chess& e);
int repetitions(chess& e);

// Waiting / Calculating / Pondering, run after every line outside UCI;
// returns in Waiting.
void state_machine(chess& e);

// "pml" and the debug listing of a ply: the moves as 1.73 lists them.
void print_moves(const chess& e, int ply);
// The driver prints "bestmove" itself: nothing follows a UCI search.
void no_bestmove(chess& e);

// The status lines of "." ("do: ...") and of "." during a search
// ("check: ...").
std::string status_lines(const chess& e, const char* who);

// Where 1.61's interpreter, its commands taken while thinking and its UCI
// words differ from the shared rows.
void console_rows(r161_185::console_table<chess>& t);
void thinking_rows(r161_185::thinking_table<chess>& t);
void uci_rows(r161_185::uci_table<chess>& t);
// The search of a UCI line with "go": one "bestmove" (the driver's), after
// "stop" or "ponderhit" when the search was to wait for them.
int uci_go(r161_185::uci_line<chess>& u);

}  // namespace vesk::r161
