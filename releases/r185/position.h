// The board of release 1.85: the record of releases/r161_185/position.h
// over 1.85's piece values (Vesk.ini), with make and unmake of
// releases/r161_185/makemove.h.
#pragma once
#include "releases/r161_185/makemove.h"
#include "releases/r161_185/position.h"
#include "releases/r185/config.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;

using namespace vesk::r161_185;

using position = basic_position<piece_value>;

}  // namespace vesk::r185

extern template class vesk::r161_185::basic_position<vesk::r185::piece_value>;
