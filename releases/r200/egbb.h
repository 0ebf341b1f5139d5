// Endgame bitbases of release 2.00: its bitbase state and the binding of
// core/egbb.h over its position.
#pragma once
#include <string>

#include "releases/r200/position.h"
#include "core/egbb.h"

namespace vesk::r200 {

// The bitbase state of the process.
extern core::egbb_state egbb;

// Frees the library and clears the flag (program-start state).
void reset_egbb_state();

// Loads the library from the bitbase directory (the egbb_path setting)
// with the given cache size; see egbb_binding::load.
bool load_egbb_library(const std::string& directory, int cache_bytes = core::egbb_cache_bytes);

// Score of p for the side to move from the bitbases; false when not known.
bool probe_bitbases(const position* p, int* score);

}  // namespace vesk::r200
