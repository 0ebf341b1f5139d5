// Vesk.ini of release 1.73: the key table of 1.77 (releases/r177/config.h)
// with 1.73's hash size (128 MB), its bitbase directory "c:\\chess\\egbb\\"
// and no "egbb path: " line.  1.73 keeps its own settings and piece values.
#pragma once
#include <cstdint>
#include <span>

#include "releases/r177/config.h"

namespace vesk::r173 {

using ini_weights = r177::ini_weights;
using ini_key = r177::ini_key;

inline constexpr r177::ini_release ini_r173{128, "c:\\chess\\egbb\\", false};

// The settings of release 1.73 (program start: every default).
extern ini_weights weights;
// Piece values by piece code (none, pawn .. king), as the position, the
// exchange evaluation and the evaluation use them.
extern std::int32_t piece_value[7];

std::span<const ini_key> ini_table();
// Every setting and piece value to its default.
void set_ini_defaults();
// set_ini_defaults, then Vesk.ini from the working directory; 0 when the
// file cannot be opened, else 1.
int read_ini();

}  // namespace vesk::r173
