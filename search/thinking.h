// Thinking output of release 2.00: principal-variation lines, the UCI
// current-move line and mate distances.
#pragma once
#include <string>

#include "board/move.h"

namespace vesk::r200 {

class chess;

// Moves to mate, positive when the side to move mates; 0 for other scores.
i32 mate_distance(i32 score);
// The PV as coordinate moves separated by blanks; false when size < 512.
bool pv_to_string(const move_word* pv, char* buffer, int size);
// One thinking line for the search result, then the fail-low and limit bookkeeping.
void print_pv(chess& engine);
// The UCI current-move line, once the search has run a second.
void print_currmove();

}  // namespace vesk::r200
