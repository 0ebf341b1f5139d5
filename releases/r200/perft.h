// Perft counters of release 2.00.
#pragma once
#include <cstdint>
#include <string>

#include "core/perft_walk.h"

namespace vesk::r200 {

inline constexpr int perft_max_depth = core::perft_counters::plies;

// By the ply of the move (depth d at d - 1), and the depth of the last command.
using core::perft_counters;

perft_counters& perft_state();
void reset_perft_state();
std::string perft_table();
void perft_report();

}  // namespace vesk::r200
