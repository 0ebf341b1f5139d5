// The fixed-depth benchmark of releases 1.73 to 1.85, written once over the
// engine object and the release's binding (its driver, hooks.iterate): a fresh engine, the release's
// defaults (prepare(): its .ini settings and evaluation state), 16 MB
// tables, empty, no book, no bitbases, no input, under UCI; then "go depth
// N".  Nodes, best move and score; the release's state is left as the
// program starts it.
#pragma once
#include "core/bench.h"
#include "core/egbb.h"
#include "releases/r161_185/driver.h"

namespace vesk::r161_185 {

template <class E, class Prepare>
core::bench_result bench_search_of(const char* fen, int depth, core::egbb_state& bitbases,
                                   Prepare&& prepare) {
  using R = binding_for<E>;
  return core::quiet_bench([&] {
    shell_state& s = R::shell();
    think_state& v = R::vars();
    const i32 saved_uci = s.uci_mode;
    const i32 saved_book = s.book_in_use;
    const u8 saved_egbb = bitbases.egbb_loaded;
    E engine;
    prepare();
    R::hash().set_hash_size(16);
    R::hash().clear_hash();
    R::hash().clear_pawn_hash();
    v.reset();
    v.read_input = 0;
    s.uci_mode = 1;
    s.book_in_use = 0;
    bitbases.egbb_loaded = 0;
    core::bench_result r;
    if (engine.pos->set_board(fen)) {
      engine.clock.mode = mode_depth;
      engine.max_depth = depth;
      R::hooks.iterate(engine);
      r.nodes = v.nodes;
      r.best = engine.best_root_move ? word_of<E>::text(engine.best_root_move) : "0000";
      r.score = engine.pv_score;
    }
    s.uci_mode = saved_uci;
    s.book_in_use = saved_book;
    bitbases.egbb_loaded = saved_egbb;
    v.reset();
    return r;
  });
}

}  // namespace vesk::r161_185
