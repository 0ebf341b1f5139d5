// The settings of release 1.85: Vesk.ini read against 1.85's key table
// (releases/r161_185/settings.h) into this process's record and piece values.
#pragma once
#include <cstdint>

#include "releases/r161_185/settings.h"

namespace vesk::r185 {


using namespace vesk::r161_185;

// The settings of this process (program start: every default).
extern ini_weights weights;

// Piece values by piece code (none, pawn .. king), as the position and the
// evaluation use them: the six *_value settings replace entries 1 to 6.
extern std::int32_t piece_value[7];

// Every setting (and the piece-value table) back to its default.
void set_ini_defaults();
// set_ini_defaults, then reads Vesk.ini from the working directory.
// 0 when the file cannot be opened (reported on standard error), else 1.
int read_ini();

}  // namespace vesk::r185
