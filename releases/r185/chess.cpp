#include "releases/r185/chess.h"

namespace vesk::r185 {

template class shell_engine<position>;

}  // namespace vesk::r185
