// The fixed-depth benchmark of releases 2.00 and 1.94a, written once over
// a release's shell binding R: a fresh engine, the release's fresh tables
// and search state and no book (fresh(engine)), the position, a search to
// the depth as under UCI; its nodes, best move (the first move of the
// principal variation, best(engine)) and score.
#pragma once
#include <string>

#include "core/bench.h"
#include "releases/r194a_200/release.h"

namespace vesk::r194a_200 {

template <shell_release R, class Fresh, class Best>
core::bench_result fixed_depth_search(const char* fen, int depth, Fresh&& fresh, Best&& best) {
  return core::quiet_bench([&] {
    typename R::engine engine;
    fresh(engine);
    auto& s = R::search();
    R::set_position(engine, fen);
    s.limits.fixed_depth = 1;
    s.limits.depth_limit = depth;
    R::iterate(engine);
    core::bench_result r;
    r.nodes = s.nodes;
    const auto m = best(engine);
    r.best = m ? R::move_text(m) : "0000";
    r.score = s.result.score;
    return r;
  });
}

}  // namespace vesk::r194a_200
