// The search driver of release 1.61 and its thinking output.
//
// best_move takes a book move when the book has one; otherwise it allots
// the time (clock.h), prepares the root (the repetition record, the root
// key, the stage, the root moves ordered) and deepens from 1.5 plies (90
// sixtieths) a ply at a time with a window of 50 around the last score,
// searching again with the full window when the score leaves it.  It
// reports a mate ("Checkmate" for a mate in one, else "Mate in n moves"
// with n counted as 1.61 counts it), resigns a hopeless game on the
// console and under xboard, and prints its move in the form of the
// protocol: "1.e2e4" / "1...e7e5" on the console, the same line after
// "move ..." under xboard, "bestmove ... [ponder ...]" (and an empty line
// after a ponder move) under UCI.
//
// Its answers, whatever happens:
//   - the move of the last completed iteration; when the first iteration
//     was stopped, the first of the ordered root moves; a root without a
//     legal move is not searched and answers no move (UCI "bestmove 0000"),
//     and so does a position a refused FEN left (think state no_position);
//   - under UCI always exactly one "bestmove" line;
//   - nothing when a command ended the game or the engine's part in it
//     during the search ("force", "new", "setboard", "result", "resign",
//     "quit"), nor on the console or under xboard for a search that is
//     still a ponder search when it ends (a ponder hit or "stop" makes it
//     the engine's own: its move is then printed);
//   - "lost on time" only when the clock shows 0 or less, never under UCI.
// The best move and the expected reply are left in the engine's principal
// variation (pv[0][0], pv[0][1]: the line of the last completed iteration,
// or the move alone), best_root_move and predicted_reply, and
// in the think state for the play state machine and UCI (reply_m and
// ponder_m; for a ponder search outside UCI ponder_r and
// next_ponder_move).
#pragma once
#include "core/bench.h"
#include "releases/r161/chess.h"

namespace vesk::r161 {

// Chooses the move of the engine's position, prints it, and returns it (0:
// none).
move_word best_move(chess& e);

// The search without its output (steps up to the move chosen): the move,
// 0 for none.  *show tells whether the move is to be printed (false after
// a resignation taken before the search, a loss on time, or a command that
// ended the search without a move).
move_word choose_move(chess& e, bool* show);
// The output of the move chosen (best_root_move and predicted_reply).
void print_best_move(chess& e);

// The thinking line of an iteration (depth in sixtieths): under UCI "info
// depth ... time ... nodes ... score cp|mate ... nps ... pv ...";
// otherwise the console or xboard line (with "post").
void print_pv(chess& e, i32 depth, i32 score);

// The new search's reset: history, principal variation, extension flags,
// killers, counters and the stack.
void new_search(chess& e);

// Fixed-depth search of a position on a fresh engine with 16 MB tables, the
// settings of the program start, no book and no input, under UCI ("go depth
// N"): nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r161
