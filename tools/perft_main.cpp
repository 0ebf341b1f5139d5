// Development tool: perft tables and a perft speed benchmark.
//
//   vesk_perft "FEN" DEPTH      prints the perft table of the position
//   vesk_perft --bench          nodes per second on two standard positions
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/perft.h"
#include "platform/output.h"
#include "shell/chess.h"

using namespace vesk::r200;

namespace {

std::uint64_t total_nodes(int depth) {
  std::uint64_t n = 0;
  for (int i = 0; i < depth; ++i) n = perft_state().moves[depth - 1];
  return n;
}

void bench(chess& engine, const char* fen, int depth) {
  engine.pos->set_board(fen);
  reset_perft_state();
  perft_state().depth = depth;
  const auto t0 = std::chrono::steady_clock::now();
  engine.perft_walk(engine.pos, depth, 0);
  const auto t1 = std::chrono::steady_clock::now();
  const double secs = std::chrono::duration<double>(t1 - t0).count();
  const std::uint64_t leaves = total_nodes(depth);
  std::uint64_t all = 0;
  for (int d = 0; d < depth; ++d) all += perft_state().moves[d];
  std::printf("%s depth %d: %llu leaves, %llu moves made, %.3f s, %.1f M leaves/s, %.1f M moves/s\n",
              fen, depth, static_cast<unsigned long long>(leaves),
              static_cast<unsigned long long>(all), secs, leaves / secs / 1e6, all / secs / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  vesk::core::init_masks();
  chess engine;
  if (argc >= 2 && std::strcmp(argv[1], "--bench") == 0) {
    bench(engine, vesk::core::start_fen, 5);
    bench(engine, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s \"FEN\" DEPTH | --bench\n", argv[0]);
    return 2;
  }
  if (!engine.pos->set_board(argv[1])) {
    std::fprintf(stderr, "not a playable position: %s\n", argv[1]);
    return 1;
  }
  engine.perft(std::atoi(argv[2]));
  return 0;
}
