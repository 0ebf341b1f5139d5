// The engine object of release 1.73: the object that releases 1.73 to 1.85
// share (r161_185::shell_engine) over 1.73's board, without 1.77's success
// counts.  Construction (r161_194a::engine_base): the position, the move stack
// (whose first construction builds the attack tables; its top and every
// ply start are 0), no book, the direction and ray tables, the clock record
// at mode clock; everything else starts at 0.
#pragma once
#include "releases/r173/position.h"
#include "releases/r161_185/engine.h"

namespace vesk::r173 {

using namespace vesk::r161_173;

using core::i32;
using r161_185::max_ply;

class chess : public r161_185::shell_engine<position> {
 public:
  chess() = default;
  ~chess() override = default;
};

// The exchange on `to` that the piece on `from` begins (the core's exchange
// evaluation), with 1.73's piece values (king 10,000 by default).
i32 static_exchange(const chess& e, int from, int to);

}  // namespace vesk::r173
