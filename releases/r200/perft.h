// Perft counters of release 2.00.
#pragma once
#include <cstdint>
#include <string>

namespace vesk::r200 {

inline constexpr int perft_max_depth = 10;

struct perft_counters {
  std::uint64_t moves[perft_max_depth];
  std::uint64_t captures[perft_max_depth];
  std::uint64_t en_passant[perft_max_depth];
  std::uint64_t promotion[perft_max_depth];
  std::uint64_t castle[perft_max_depth];
  int depth;  // the depth of the last command, for the report
};

perft_counters& perft_state();
void reset_perft_state();
std::string perft_table();
void perft_report();

}  // namespace vesk::r200
