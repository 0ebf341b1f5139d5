// Search benchmark: fixed-depth searches over fixed positions.  The node
// total is a behaviour signature of a release's search and evaluation (it
// changes only when one of them changes); the speed is what the machine
// gives.
//
//   vesk_bench [--release R] [DEPTH]      R: 200 (the default), 194a, 185,
//                                         177, 173 or 161; DEPTH default 8
//                                         (185, 177, 173 and 161: 6, the depth of their
//                                         signatures)
#include <cstring>
#include <string>

#include "core/bench_run.h"
#include "platform/output.h"
#include "releases/r161/driver.h"
#include "releases/r173/binding.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "releases/r194a/search.h"
#include "releases/r200/bench.h"

int main(int argc, char** argv) {
  std::string release = "200";
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--release") == 0) {
    release = argv[arg + 1];
    arg += 2;
  }
  // run_bench reads the depth from its argv[1].
  char six[] = "6";
  char* depth_args[2] = {
      argv[0], arg < argc ? argv[arg]
               : (release == "185" || release == "177" || release == "173" || release == "161")
                   ? six
                   : nullptr};
  const int n = depth_args[1] ? 2 : 1;
  const auto& positions = vesk::core::bench_positions();
  if (release == "200") return vesk::core::run_bench(n, depth_args, positions, vesk::r200::bench_search);
  if (release == "194a")
    return vesk::core::run_bench(n, depth_args, positions, vesk::r194a::bench_search);
  if (release == "185") return vesk::core::run_bench(n, depth_args, positions, vesk::r185::bench_search);
  if (release == "177") return vesk::core::run_bench(n, depth_args, positions, vesk::r177::bench_search);
  if (release == "173") return vesk::core::run_bench(n, depth_args, positions, vesk::r173::bench_search);
  if (release == "161")
    return vesk::core::run_bench(n, depth_args, positions, vesk::r161::bench_search);
  vesk::platform::err_printf("usage: %s [--release 200|194a|185|177|173|161] [DEPTH]\n", argv[0]);
  return 2;
}
