// Search benchmark of release 1.94a: fixed-depth searches over the
// positions of the 2.00 benchmark.  The node total is a behaviour signature
// of the 1.94a search and evaluation; the speed is what the machine gives.
//
//   vesk194a_bench [DEPTH]      (default 8)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "releases/r194a/search.h"

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 8;
  const auto t0 = std::chrono::steady_clock::now();
  std::uint64_t total = 0;
  for (const char* fen : vesk::r194a::bench_positions()) {
    const auto r = vesk::r194a::bench_search(fen, depth);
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
