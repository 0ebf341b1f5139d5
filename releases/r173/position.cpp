#include "releases/r173/position.h"

namespace vesk::r177 {

// The record over 1.73's piece values.
template class basic_position<r173::piece_value>;

}  // namespace vesk::r177
