// The EPD runners of release 1.61: "epd <file>" searches every position of
// an EPD file and judges the move found against the file's best move or
// move to avoid, position by position; "vepd <file>" prints the static
// evaluation of every position, from White's view, in pawns.
//
// A line holds the placement, the side to move, castling, the en-passant
// square, then an operation and its operand, separated by blanks; only the
// first two letters of the operation count ("bm": best move, anything else
// a move to avoid).  Each field is cut to its buffer (99 characters for the
// placement, 11 for the others).  The operand is read as SAN or as
// coordinate text; one that names no legal move gives a solution of 0.
// At most 100 positions of a file are run; a last line without a newline is
// not run.  A line whose fields are no position is reported and skipped.
//
// Each position is set up as a fresh game: the stack emptied, the counters
// at 0, the tables cleared, and searched for a fixed time (the time left
// of the side not to move, which the "epd" command sets) up to 32 plies,
// without pondering.  The report of a position: the line, the board, the
// search's own output, "    best: " and the move found in hexadecimal,
// "solution: " and the solution in decimal, then "best correct" / "best
// wrong" or "avoid correct" / "avoid wrong"; after the file " total: ",
// "solved: ", "missed: " and " score: " (solved x 100 / total, 0 for an
// empty file), each on a line, also to the log when it is open.
#pragma once
#include <string>

#include "releases/r161/chess.h"

namespace vesk::r161 {

inline constexpr int epd_max_positions = 100;
inline constexpr i32 epd_max_depth = 32;

// The fields of an EPD line, each cut to its buffer.
struct epd_fields {
  std::string placement, side, castling, en_passant, operation, operand;
};
epd_fields split_epd_line(const char* line);

// The position of the line set up for a search; false (the board as it
// was) when its fields are no position.  *type: 0 best move, 1 move to
// avoid; *solution: the move the operand names, 0 for none.
bool setup_epd_record(chess& e, const char* line, int* type, move_word* solution);
// The same without the move lists, the board print and the solution.
bool setup_vepd_record(chess& e, const char* line);

void run_epd(chess& e, const char* path);
void run_vepd(chess& e, const char* path);

}  // namespace vesk::r161
