// The engine objects of releases 1.73 and 1.77: the engine object that
// releases 1.73 to 1.85 share (r161_185::shell_engine) over the position of
// 1.73 and 1.77.  1.77 adds success_count, which only its search node
// reads; 1.73 builds shell_engine over its position as it stands.
//
// Construction (r161_194a::engine_base): the position, the move stack (whose
// first construction builds the attack tables; its top and every ply start
// are 0), no book, the direction and ray tables; the clock record at mode
// clock.  Everything else -- principal variation, history, killers, hash
// moves, success counts -- starts at 0.
#pragma once
#include "releases/r177/position.h"
#include "releases/r161_185/engine.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

using r161_185::max_ply;

// The engine object of release 1.77.
class chess : public r161_185::shell_engine<position> {
 public:
  chess() = default;
  ~chess() override = default;

  // Moves that raised alpha, by side that moved, moving piece (codes 1 to 6
  // of 0 to 7) and to-square; the new-search reset clears it.
  u32 success_count[2][8][64]{};
};

}  // namespace vesk::r177
