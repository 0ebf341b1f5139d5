/*
 * Runs a fixed-depth search through a shared bench template, handing it one callback that resets
 * tables and search state and another that reads the first move of the principal variation as the
 * answer.
 */
#include "releases/r200/bench.h"

#include "releases/r194a_200/bench.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/shell.h"
#include "releases/r200/state.h"

namespace vesk::r200 {

bench_result bench_search(const char* fen, int depth) {
  return r194a_200::fixed_depth_search<r200_shell>(
      fen, depth,
      [](chess& engine) {
        reset_hash_tables();
        set_hash_size(16);
        hash_tables.clear_hash();
        hash_tables.clear_pawn_hash();
        init_win_table();
        alloc_win_table(1024);
        reset_all_search_vars();
        search_vars.report = core::report_mode::uci;
        reset_search_state(engine);
        // iterate looks in the book only while this count is below 3.
        engine.book_misses = 3;  // no opening database
      },
      [](chess& engine) { return engine.pv[0]; });
}

}  // namespace vesk::r200
