// The process-wide state of release 1.73: its shell and think state, its
// bitbases (program start: nothing loaded).  Its tables are in
// hash_table.cpp, its settings in config.cpp, its play state in play.cpp.
#include "releases/r173/binding.h"

namespace vesk::r173 {

r161_185::shell_state session;
r161_185::think_state search_vars;
core::egbb_state egbb;

}  // namespace vesk::r173
