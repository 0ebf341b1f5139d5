// The process-wide state of release 1.61 (program start: nothing set).
#include "releases/r161/state.h"

#include "releases/r161/polling.h"

namespace vesk::r161 {

r161_185::shell_state session;
r161_185::think_state search_vars;
end_flags game_end_flags;
input_state input;

}  // namespace vesk::r161
