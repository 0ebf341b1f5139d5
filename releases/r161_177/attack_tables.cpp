#include "releases/r161_177/attack_tables.h"

#include "core/tables.h"
#include "releases/r161_177/bitscan.h"

namespace vesk::r161_177 {

using core::clear_mask;
using core::i32;
using core::king_steps;
using core::len_mask;
using core::set_mask;

namespace {

enum class scan { lowest, highest };

// One line kind: its first bit per square (shift), its length per square
// (len, diagonals only), the square of each bit of its occupancy (map,
// rotated lines only) and its two directions.
void build_line(sliding_table& table, const i32* shift, const i32* len, const i32* map, int dir1,
                int dir2, scan order) {
  for (auto& row : table)
    for (u64& entry : row) entry = 0;
  for (int s = 0; s < 64; ++s) {
    for (int v = 0; v < 256; ++v) {
      const int vv = len ? (v & len_mask[len[s]]) : v;
      // The occupied squares of the line, taken one at a time by the scan.
      u64 pattern = static_cast<u64>(vv) << shift[s];
      u64 marked = 0;
      while (pattern) {
        const int bit = order == scan::lowest ? first_bit(pattern) : last_bit(pattern);
        pattern &= clear_mask[bit];
        marked |= set_mask[map ? map[bit] : bit];
      }
      if (!(marked & set_mask[s])) continue;
      u64 reach = 0;
      for (const int dir : {dir1, dir2}) {
        for (int t = king_steps[dir][s]; t >= 0; t = king_steps[dir][t]) {
          reach |= set_mask[t];
          if (marked & set_mask[t]) break;
        }
      }
      table[s][vv] = reach;
    }
  }
}

}  // namespace

void init_rank_attacks(sliding_table& table) {
  build_line(table, core::rank_shift.data(), nullptr, nullptr, 2, 6, scan::lowest);
}

void init_file_attacks(sliding_table& table) {
  build_line(table, core::rot90_shift.data(), nullptr, core::rot90_map.data(), 0, 4,
             scan::highest);
}

void init_diag_a8h1_attacks(sliding_table& table) {
  build_line(table, core::rot45l_shift.data(), core::rot45l_len.data(), core::rot45l_map.data(),
             3, 7, scan::highest);
}

void init_diag_a1h8_attacks(sliding_table& table) {
  build_line(table, core::rot45r_shift.data(), core::rot45r_len.data(), core::rot45r_map.data(),
             1, 5, scan::highest);
}

}  // namespace vesk::r161_177
