// The benchmark loop of the release benchmarks (tools/): fixed-depth
// searches over fixed positions, node counts per position and the speed.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vesk::core {

template <class Positions, class Search>
int run_bench(int argc, char** argv, const Positions& positions, Search search) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 8;
  const auto t0 = std::chrono::steady_clock::now();
  std::uint64_t total = 0;
  for (const char* fen : positions) {
    const auto r = search(fen, depth);
    std::printf("%-75s %12llu nodes  best %s\n", fen, static_cast<unsigned long long>(r.nodes),
                r.best.c_str());
    total += r.nodes;
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("total %llu nodes, %.2f s, %.0f nodes/s\n", static_cast<unsigned long long>(total),
              secs, total / secs);
  return 0;
}

}  // namespace vesk::core
