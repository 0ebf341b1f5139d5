// The play control of release 1.73: the commands it takes while it thinks
// or ponders (its rows of check_command), its two new-game resets, its
// play state machine, and where its console differs from the shared
// interpreter.
//
// A search that "force", "quit", "resign", "result" or a command that
// changes the game interrupts plays nothing.  The commands that change the
// game ("new", "setboard", "sb", "remove", "undo") end the search and are
// held: once the search has returned and a predicted move has been taken
// back they are carried out as if typed then.  "force", "result" and "new"
// while pondering take the prediction back too.
#pragma once
#include <string>
#include <vector>

#include "core/gameend.h"
#include "releases/r161_185/console.h"
#include "releases/r161_185/polling.h"
#include "releases/r173/chess.h"

namespace vesk::r173 {

// What the play control keeps besides the shared shell and think state.
struct play_state {
  // The running search was interrupted: it plays nothing.
  i32 interrupted = 0;
  // Commands that change the game, taken during a search, to carry out in
  // order when the search has returned.
  std::vector<std::string> held_lines;
  // The driver found the engine's time used up: the result of the loss on
  // time (1 White won, 2 Black won), which the game-end test then
  // declares; 0 none.
  i32 lost_on_time = 0;

  void reset() { *this = play_state{}; }
};

extern play_state play;

// The start-up after the hash line: no lazy initialisation and no new
// game, but the clock of a new game, so that a first "go" has time.
void start_up(chess& e);
// The new game of "new", "setboard" and "sb" from the FEN text; false
// (no position to search until a valid one arrives) when the text is no
// position.
bool new_game(chess& e, const char* fen);
// The reset of UCI "ucinewgame" and "isready", the pieces left alone.
void uci_new_game(chess& e);
// Waiting / Calculating / Pondering, run after every line outside UCI;
// returns in Waiting.
void state_machine(chess& e);
// 1.73's driver prints its own "bestmove": nothing follows a UCI search.
void no_bestmove(chess& e);
// The loss on time the driver found, for the game-end test.
core::game_end lost_on_time(const chess& e);
// "pml" and the listing of a ply: the moves with their order scores.
void print_moves(const chess& e, int ply);

// Where the interpreter of 1.73 differs: "?" ignored, a bare move without
// the "cmd - user" line, "." the moves of the side to move with their
// exchange values.
void console_rows(r161_185::console_table<chess>& t);
// Where its commands taken while thinking differ: the commands that end a
// game interrupt the search, those that change it are held, any
// coordinate move is the opponent's, and a ponder hit ends pondering.
void thinking_rows(r161_185::thinking_table<chess>& t);

// Carries out the held commands, if any (the search has returned).
void carry_out_held(chess& e);

// The console command "book <pgn>": the book built from the games replayed
// on the engine's position.
i32 book_command(chess& e, const char* line);

}  // namespace vesk::r173
