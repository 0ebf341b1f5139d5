// Fixed-depth searches on a fresh engine: the benchmark and the regression
// signature of every release's search share the positions, the result
// record and the quiet run; each release sets up its own engine and tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/bits.h"
#include "platform/output.h"

namespace vesk::core {

struct bench_result {
  std::uint64_t nodes = 0;
  std::string best;
  int score = 0;
};

// The positions every release's benchmark searches.
const std::vector<const char*>& bench_positions();

// Runs search() (which sets up a fresh engine and tables, searches as
// under UCI and answers its bench_result) quietly: the square masks built,
// standard output and error captured and dropped.
template <class Search>
bench_result quiet_bench(Search&& search) {
  init_masks();
  std::string sink;
  platform::set_output_capture(&sink, &sink);
  bench_result r = search();
  platform::set_output_capture(nullptr, nullptr);
  return r;
}

}  // namespace vesk::core
