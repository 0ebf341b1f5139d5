// Material table of release 1.94a: the shared table storage with verdicts of
// its own (every drawish balance is a dead draw, fewer Black-pawn endings
// recognised, rook and bishop against rook a win) and counters of its use.
// The key is the position's parity material key.
#pragma once
#include <cstdint>
#include <string>

#include "core/material.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

using namespace vesk::core;

struct win_table_statistics {
  std::uint64_t win_probes = 0;
  std::uint64_t win_hits = 0;
  std::uint64_t win_stores = 0;
  std::uint64_t win_filled = 0;      // stores into an empty entry
  std::uint64_t win_collisions = 0;  // stores into an occupied entry
};

// The process-wide table and its counters.
extern basic_win_table win_table;
extern win_table_statistics win_stats;

void init_win_table();
bool alloc_win_table(u32 n);  // 512 at the lazy initialisations
// Every entry empty and every counter 0.
void clear_win_table();
// For tests: no table, counters 0.
void reset_win_table();

win_verdict classify_material(const position& p);
// The cached verdict of the position's material signature, classified and
// written on a miss; counted.  Without a table the verdict is classified
// afresh.
win_verdict probe_win_table(const position& p);

// "win table full = %.1f hit = %.1f collision = %.1f" (0.0 where nothing
// was counted to divide by).
std::string win_table_statistics_text();
void print_win_table_statistics();

}  // namespace vesk::r194a
