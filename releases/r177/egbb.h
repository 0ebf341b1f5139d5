// Endgame bitbases of release 1.77: a bitbase state of its own, bound at
// start-up through the two-piece interface of the library (core/egbb.h),
// as 1.85 binds its own, and the probe of its search node.
#pragma once
#include <string>

#include "core/egbb.h"
#include "releases/r177/position.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

// egbb_loaded and the bound probe_egbb of release 1.77.
extern core::egbb_state egbb;


// The bitbase score of p for the side to move, through probe_egbb with the
// men of p (at most two besides the kings); false when nothing is loaded,
// when p has more men, or when the library answers 99999.
inline bool probe_bitbases(const position& p, int* score) {
  return core::probe_bitbases(egbb.binding, p, score);
}

}  // namespace vesk::r177
