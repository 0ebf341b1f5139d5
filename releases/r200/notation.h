// Move text: coordinate notation, castling text and SAN.
#pragma once
#include <string>
#include "releases/r200/move.h"
#include "releases/r200/position.h"
#include "core/notation.h"

namespace vesk::r200 {

// from, to and the promotion letter; at most 6 bytes with the terminator.
void move2str(move_word m, char* out);
std::string move_text(move_word m);

// "O-O" / "O-O-O" (exactly) as the king move of `side`; anything else 0.
move_word parse_castling(const char* text, u32 side);
// The single legal move the SAN text names, or 0.  The position is left unchanged.
move_word san_to_move(position* pos, const char* text);

}  // namespace vesk::r200
