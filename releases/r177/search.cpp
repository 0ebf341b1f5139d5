// The node search of release 1.77, its exchange evaluation, "." and the
// benchmark.
#include "releases/r177/binding.h"

#include <string>

#include "platform/output.h"
#include "releases/r161_185/bench_search.h"
#include "releases/r177/node.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

// node_form supplies this release's rules at compile time; the arguments pass through unchanged.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
  return r161_185::node_search<node_form>(e, depth, alpha, beta, null_ok, node_kind);
}

// Reads the board and the engine's direction and ray tables without changing the engine.
i32 static_exchange(const chess& e, int from, int to) {
  return core::static_exchange(*e.pos, e.direction, e.ray, piece_value, from, to);
}

core::bench_result bench_search(const char* fen, int depth) {
  // The callback restores default settings and clears evaluation state, so earlier settings or
  // pawn entries do not colour the result.
  return r161_185::bench_search_of<chess>(fen, depth, egbb, [] {
    set_ini_defaults();
    reset_eval_state();
  });
}

}  // namespace vesk::r177
