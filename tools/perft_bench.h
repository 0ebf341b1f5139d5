// The perft speed benchmark shared by the release perft tools: the leaves of
// two standard positions (the start position at depth 5, the middle-game
// position "Kiwipete" at depth 4), the time taken and the leaves per second.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

struct perft_bench_case {
  const char* fen;
  int depth;
};

inline constexpr perft_bench_case perft_bench_cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
};

// count(fen, depth) sets the position up and answers its leaves.
template <class Count>
int run_perft_bench(Count count) {
  for (const perft_bench_case& c : perft_bench_cases) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t leaves = count(c.fen, c.depth);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s depth %d: %llu leaves, %.3f s, %.1f M leaves/s\n", c.fen, c.depth,
                static_cast<unsigned long long>(leaves), secs, leaves / secs / 1e6);
  }
  return 0;
}
