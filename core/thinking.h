// Thinking output of release 2.00: principal-variation lines, the UCI
// current-move line and mate distances.
#pragma once
#include <string>

#include "board/move.h"

namespace vesk::r200 {

class chess;
struct search_state;

// How a release prints its thinking line.
struct thinking_style {
  i32 depth_offset = 0;        // added to the stored depth when printed
  bool xboard_millis = false;  // xboard "%2d %5d %6.0f %10d %s" with milliseconds
                               // (else "%4d %6d %8.0f %12d %s" with centiseconds)
};

// Moves to mate, positive when the side to move mates; 0 for other scores.
i32 mate_distance(i32 score);
// The PV as coordinate moves separated by blanks; false when size < 512.
bool pv_to_string(const move_word* pv, char* buffer, int size);
// One thinking line for the search result, then the fail-low and limit bookkeeping.
void print_pv(chess& engine);
// The UCI current-move line, once the search has run a second.
void print_currmove();

// The forms over any search state and move word, for releases with a state
// and a principal variation of their own.
// The first `count` moves (stopping at a 0 move) as text; false when size < 512.
bool pv_to_string(const move_word* moves, int count, void (*to_text)(move_word, char*),
                  char* buffer, int size);
// One thinking line for the state's result with the given PV text, then the
// fail-low and limit bookkeeping.
void print_pv(search_state& s, const char* pv_text, const thinking_style& style);
void print_currmove(search_state& s, std::string (*to_text)(move_word));

}  // namespace vesk::r200
