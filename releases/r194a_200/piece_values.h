// Piece values and game-phase bands of releases 2.00 and 1.94a.
#pragma once
#include "core/bits.h"

namespace vesk::r194a_200 {

using core::i32;
using core::u32;

inline constexpr i32 piece_value[7] = {0, 100, 325, 325, 500, 975, 10000};

// The game phase of both sides' material together: 2 below 3,801, 1 below
// 5,801, else 0.
inline u32 phase_of(i32 material_sum) {
  return material_sum < 3801 ? 2 : material_sum < 5801 ? 1 : 0;
}

}  // namespace vesk::r194a_200
