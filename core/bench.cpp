/*
 * Supplies the fixed FEN positions that the benchmark searches walk through in order.
 */
#include "core/bench.h"

namespace vesk::core {

const std::vector<const char*>& bench_positions() {
  // Built on the first call and kept until exit, so callers may hold the reference.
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

}  // namespace vesk::core
