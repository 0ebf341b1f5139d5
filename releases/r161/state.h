// The process-wide state of release 1.61 besides its tables (hash_table.h),
// evaluation (eval.h), settings (config.h) and input (polling.h): the shell
// flags and game record, the think state that the search, the commands
// taken while thinking and the play state machine share, and the flags by
// which a game ended in the search driver.  Each has a reset to the values
// the program starts with.
#pragma once
#include "core/core_types.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r161 {

using core::i32;

// The shell flags, game record and log of release 1.61.
extern r161_185::shell_state session;
// Its node counter, live pondering flags, results and book misses.
extern r161_185::think_state search_vars;

// How the search driver ended a game: a side resigned (the next game-end
// test ends the game without a line of its own) or lost on time.  A new
// game clears them.
struct end_flags {
  i32 white_resigned = 0;
  i32 black_resigned = 0;
  i32 white_lost_on_time = 0;
  i32 black_lost_on_time = 0;
  void reset() { *this = end_flags{}; }
};
extern end_flags game_end_flags;

}  // namespace vesk::r161
