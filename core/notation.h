// Coordinate move text: the shape test, writing and reading.
#pragma once

namespace vesk::core {
// 4 or 5 characters: a square, a square, optionally a promotion letter (qrbn, either case).
bool is_move_text(const char* text);
// Writes from, to and the promotion letter (2 n, 3 b, 4 r, 5 q) with a
// terminator, at most 6 bytes; false (and no letter) for any other
// promotion code but 0.
bool coordinate_text(int from, int to, int promotion, char* out);
// Reads the squares and the promotion letter of coordinate text (4 or 5
// characters); false when it is not shaped so.  A fifth character that is no
// promotion letter gives promotion -1.
bool read_coordinate_text(const char* text, int* from, int* to, int* promotion);
}  // namespace vesk::core
