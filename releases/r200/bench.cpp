#include "releases/r200/bench.h"

#include "releases/r200/notation.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/search.h"
#include "releases/r200/state.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

bench_result bench_search(const char* fen, int depth) {
  return core::quiet_bench([&] {
    chess engine;
    reset_hash_tables();
    set_hash_size(16);
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    init_win_table();
    alloc_win_table(1024);
    reset_all_search_vars();
    search_vars.report = core::report_mode::uci;
    reset_search_state(engine);
    engine.book_misses = 3;  // no opening database
    set_position(engine, fen);
    search_vars.limits.fixed_depth = 1;
    search_vars.limits.depth_limit = depth;
    iterate(engine);
    bench_result r;
    r.nodes = search_vars.nodes;
    r.best = engine.pv[0] ? move_text(engine.pv[0]) : "0000";
    r.score = search_vars.result.score;
    return r;
  });
}

}  // namespace vesk::r200
