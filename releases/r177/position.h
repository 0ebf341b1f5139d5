// The board of release 1.77: the record of releases 1.73 and 1.77
// (releases/r161_177/position.h) over 1.77's piece values, with 1.77's
// generators.
#pragma once
#include "releases/r161_177/position.h"
#include "releases/r177/config.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;

using namespace vesk::r161_185;
using namespace vesk::r161_177;

using position = combined_position<piece_value>;

}  // namespace vesk::r177

extern template class vesk::r161_177::combined_position<vesk::r177::piece_value>;
