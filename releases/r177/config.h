// The settings of release 1.77: Vesk.ini read against the key table of 1.73
// and 1.77 (releases/r161_177/settings.h) with 1.77's hash size and
// bitbase directory.
#pragma once
#include <cstdint>
#include <span>

#include "releases/r161_177/settings.h"


namespace vesk::r177 {

using r161_177::ini_key;
using r161_177::ini_release;
using r161_177::ini_weights;

inline constexpr ini_release ini_r177{32, "c:\\chess\\tmp_egbb\\egbb\\", true};

// The settings of release 1.77 (program start: every default).
extern ini_weights weights;
// Piece values by piece code, as the position and the evaluation use them.
extern std::int32_t piece_value[7];

std::span<const ini_key> ini_table();
void set_ini_defaults();
int read_ini();

}  // namespace vesk::r177
