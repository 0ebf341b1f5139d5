// Fixed-depth searches on a fresh engine: the benchmark and the regression
// signature of the search share them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::r200 {

struct bench_result {
  std::uint64_t nodes = 0;
  std::string best;
  int score = 0;
};

const std::vector<const char*>& bench_positions();
// Searches the position to the given depth (plies) with fresh tables and
// search state, quietly; the same input always gives the same result.
bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r200
