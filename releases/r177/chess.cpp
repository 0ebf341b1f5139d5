#include "releases/r177/chess.h"

namespace vesk::r185 {

// The engine object of 1.73 and 1.77 over their position.
template class shell_engine<r177::position>;

}  // namespace vesk::r185
