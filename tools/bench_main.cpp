// Search benchmark of release 2.00: fixed-depth searches over fixed
// positions.  The node total is a behaviour signature (it changes only when
// the search or the evaluation changes); the speed is what the machine gives.
//
//   vesk_bench [DEPTH]      (default 8)
#include "core/bench_run.h"
#include "search/bench.h"

int main(int argc, char** argv) {
  return vesk::core::run_bench(argc, argv, vesk::core::bench_positions(),
                               vesk::r200::bench_search);
}
