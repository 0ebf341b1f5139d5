// The benchmark search of release 2.00: a fixed-depth search of one of the
// positions of core/bench.h on a fresh engine.
#pragma once
#include "core/bench.h"

namespace vesk::r200 {

using core::bench_positions;
using core::bench_result;

// Searches the position to the given depth (plies) with fresh tables and
// search state, quietly; the same input always gives the same result.
bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r200
