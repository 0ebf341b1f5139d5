// Search benchmark of release 1.94a: fixed-depth searches over the
// positions of the 2.00 benchmark.  The node total is a behaviour signature
// of the 1.94a search and evaluation; the speed is what the machine gives.
//
//   vesk194a_bench [DEPTH]      (default 8)
#include "core/bench_run.h"
#include "releases/r194a/search.h"

int main(int argc, char** argv) {
  return vesk::core::run_bench(argc, argv, vesk::core::bench_positions(),
                               vesk::r194a::bench_search);
}
