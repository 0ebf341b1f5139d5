// Search benchmark of release 2.00: fixed-depth searches over fixed
// positions.  The node total is a behaviour signature (it changes only when
// the search or the evaluation changes); the speed is what the machine gives.
//
//   vesk_bench [DEPTH]      (default 8)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "search/bench.h"

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 8;
  const auto t0 = std::chrono::steady_clock::now();
  std::uint64_t total = 0;
  for (const char* fen : vesk::r200::bench_positions()) {
    const auto r = vesk::r200::bench_search(fen, depth);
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
