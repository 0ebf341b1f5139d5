// Thinking output of release 2.00: the forms of protocol/thinking.h over its
// search state and the engine's principal variation.
#pragma once
#include "releases/r200/move.h"

namespace vesk::r200 {

class chess;

// The PV as coordinate moves separated by blanks; false when size < 512.
bool pv_to_string(const move_word* pv, char* buffer, int size);
// One thinking line for the search result, then the fail-low and limit bookkeeping.
void print_pv(chess& engine);
// The UCI current-move line, once the search has run a second.
void print_currmove();

}  // namespace vesk::r200
