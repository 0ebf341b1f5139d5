// The engine object of release 1.85: the shared engine object of 1.73 to
// 1.85 (releases/r161_185/engine.h) over the 1.85 position.
#pragma once
#include "releases/r161_185/engine.h"
#include "releases/r185/position.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

// The engine object of release 1.85.
class chess : public shell_engine<position> {
 public:
  chess() = default;
  ~chess() override = default;
};

}  // namespace vesk::r185
