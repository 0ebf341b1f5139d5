#include "core/bench.h"

#include "board/notation.h"
#include "search/hash_table.h"
#include "shell/line_io.h"
#include "search/material.h"
#include "search/state.h"
#include "platform/output.h"
#include "search/search.h"
#include "shell/chess.h"

namespace vesk::r200 {

const std::vector<const char*>& bench_positions() {
  static const std::vector<const char*> fens = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "2r3k1/pp3ppp/2n5/3p4/3P4/2P2N2/P4PPP/2R3K1 b - - 0 1",
      "8/8/4k3/8/2pK4/8/1P6/8 w - - 0 1",
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",
  };
  return fens;
}

bench_result bench_search(const char* fen, int depth) {
  core::init_masks();
  std::string sink;
  platform::set_output_capture(&sink, &sink);
  const bool saved_mode = uci_mode;
  uci_mode = true;
  chess engine;
  reset_hash_tables();
  set_hash_size(16);
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  init_win_table();
  alloc_win_table(1024);
  reset_all_search_vars();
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
  uci_mode = saved_mode;
  platform::set_output_capture(nullptr, nullptr);
  return r;
}

}  // namespace vesk::r200
