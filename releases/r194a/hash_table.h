// Transposition table of release 1.94a: the shared hash object (tiers and
// pawn tables) with a 16-byte entry of its own.  The entry keeps 32 bits of
// key (the low word of hash_key, complemented when Black is to move) and
// packs bound, depth in whole plies, score and age into one word; the age
// follows a search counter and changes every third search.  Counters record
// how the table is used.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/core_types.h"
#include "core/hash_table.h"
#include "releases/r161_194a/hash_keys.h"

namespace vesk::r194a {

using namespace vesk::core;
using namespace vesk::r161_194a;

// Transposition entry of release 1.94a, 16 bytes.
//   word: bits 0-3 bound (2 upper, 4 lower, 8 exact), bits 4-10 depth in
//   whole plies, bits 11-26 absolute score, bit 27 sign, bits 28-30 age.
struct hash_entry {
  u32 key;   // low word of hash_key, complemented when Black is to move
  u32 zero;  // always 0
  u32 move;  // move word, 0 = none
  u32 word;

  u32 bound() const { return word & 15u; }
  u32 depth() const { return (word >> 4) & 63u; }  // bits 4-9 are read
  u32 age() const { return (word >> 28) & 7u; }
  // The stored score with its sign.
  i32 score() const {
    const i32 magnitude = static_cast<i32>((word >> 11) & 0xFFFFu);
    return (word & (1u << 27)) ? -magnitude : magnitude;
  }
};
static_assert(sizeof(hash_entry) == 16);
static_assert(offsetof(hash_entry, key) == 0);
static_assert(offsetof(hash_entry, zero) == 4);
static_assert(offsetof(hash_entry, move) == 8);
static_assert(offsetof(hash_entry, word) == 12);

// The entry word for a bound, a depth in whole plies, a score (already
// converted for storing) and an age.
inline constexpr u32 pack_hash_word(i32 bound, i32 plies, i32 score, u32 age) {
  const u32 magnitude = static_cast<u32>(score < 0 ? -score : score) & 0xFFFFu;
  const u32 sign = score < 0 ? 1u : 0u;
  return (static_cast<u32>(bound) & 15u) | ((static_cast<u32>(plies) & 127u) << 4) |
         ((magnitude | ((age & 7u) << 17) | (sign << 16)) << 11);
}

struct r194a_hash_traits {
  using tier_entry = hash_entry;
  static constexpr u32 pawn_entries_per_mb = 1170;  // gives 2,048 entries per pawn table
};

// Use counters of the table; 0 after allocation and after clearing.
struct hash_counters {
  std::uint64_t probes = 0;
  std::uint64_t hits = 0;  // the key found in tier 1
  std::uint64_t stores = 0;
  std::uint64_t replacements = 0;  // stores into tier 1
  std::uint64_t demotions = 0;     // tier-1 entries moved into tier 2
};

class hash_table : public basic_hash_table<r194a_hash_traits> {
 public:
  constexpr hash_table() = default;
  ~hash_table() override = default;

  // Sizing and allocation clear the tiers, the pawn tables and the counters.
  bool set_hash_size(long long megabytes) {
    const bool ok = basic_hash_table::set_hash_size(megabytes);
    counters = hash_counters{};
    return ok;
  }
  bool alloc_hash() {
    const bool ok = basic_hash_table::alloc_hash();
    counters = hash_counters{};
    return ok;
  }
  // Zeroes both tiers when allocated and the counters; the age stays.
  void clear_hash() {
    clear_tiers();
    counters = hash_counters{};
  }
  // A new search: the counter goes up (0 becomes 1 after wrapping) and the
  // age follows it.
  void next_search() {
    ++search_counter;
    if (search_counter == 0) search_counter = 1;
    hash_age = static_cast<u8>(hash_age_of(search_counter));
  }

  // depth in 256ths of a ply; side 1 White, 0 Black.
  void store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound, i32 score, u32 move);
  // 2 (upper bound at or below alpha), 4 (lower bound at or above beta),
  // 8 (exact) or hash_miss (-77777).  *move is the move of an entry with
  // the key (0 when none); *score is written only with an answer 2, 4 or 8.
  i32 probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score,
                 u32* move);
  // Fetches ahead the slots a probe of the key will read.
  void prefetch_probe(u64 key, u32 side) const { prefetch_slots(table_key(key, side)); }


  // The state before the program entry: no tables, counter and age 0.
  void reset() {
    release();
    counters = hash_counters{};
    search_counter = 0;
    hash_age = 0;
  }

  hash_counters counters;
  u16 search_counter = 0;
  u8 hash_age = 0;  // 1..7 once a search has started
};

// The process-wide object of release 1.94a.
extern hash_table hash_tables;

bool set_hash_size(long long megabytes);
void clear_hash();
// For tests: the process-wide object as created.
void reset_hash_tables();

}  // namespace vesk::r194a
