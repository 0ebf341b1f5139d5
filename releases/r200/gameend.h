// Repetitions and the end of a game on the board of release 2.00.
#pragma once
#include <string>

#include "releases/r200/move.h"
#include "releases/r200/position.h"
#include "core/gameend.h"

namespace vesk::r200 {

int repetition_count(const position* pos);
bool no_legal_move(position* pos, move_list* list);
// The result line of the position, or an empty text while the game goes on.
std::string game_end_text(position* pos);

}  // namespace vesk::r200
