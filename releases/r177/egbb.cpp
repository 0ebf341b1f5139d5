/*
 * Keeps the release's one bitbase state, which loading binds and resetting clears.
 */
#include "releases/r177/egbb.h"

namespace vesk::r177 {

core::egbb_state egbb;

void load_egbb_library(const std::string& directory) { egbb.load_two_pieces(directory); }

void reset_egbb_state() { egbb.reset(); }

}  // namespace vesk::r177
