#include "releases/r177/position.h"

namespace vesk::r177 {

template class basic_position<piece_value>;

}  // namespace vesk::r177
