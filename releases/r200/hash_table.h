// Transposition table and pawn hash tables of release 2.00: its 16-byte
// entry, its store and probe, and the process-wide object (the shared
// object, sizing and pawn tables are core/hash_table.h).
#pragma once
#include <cstddef>

#include "core/hash_table.h"

namespace vesk::r200 {

using namespace vesk::core;

// Transposition entry of release 2.00, 16 bytes.
struct hash_entry {
  u32 key_low;   // hash_key bits 0-31
  u32 key_high;  // hash_key bits 32-63
  i16 score;     // node-relative (mate scores converted)
  i16 depth;     // remaining depth in 60ths of a ply
  u32 word;      // bits 28-31 age, 24-27 bound, 0-23 move

  u32 age() const { return word >> 28; }
  u32 bound() const { return (word >> 24) & 15; }
  u32 move() const { return word & 0xFFFFFF; }
};
static_assert(sizeof(hash_entry) == 16);
static_assert(offsetof(hash_entry, key_low) == 0);
static_assert(offsetof(hash_entry, key_high) == 4);
static_assert(offsetof(hash_entry, score) == 8);
static_assert(offsetof(hash_entry, depth) == 10);
static_assert(offsetof(hash_entry, word) == 12);

struct r200_hash_traits {
  using tier_entry = hash_entry;
  static constexpr u32 pawn_entries_per_mb = 18724;  // 56-byte entries in one megabyte
};

class hash_table : public basic_hash_table<r200_hash_traits> {
 public:
  constexpr hash_table() = default;
  ~hash_table() override = default;

  // Sizing and allocation clear the tables as clear_hash does, age included.
  bool set_hash_size(long long megabytes) {
    const bool ok = basic_hash_table::set_hash_size(megabytes);
    hash_age = 0;
    return ok;
  }
  bool alloc_hash() {
    const bool ok = basic_hash_table::alloc_hash();
    hash_age = 0;
    return ok;
  }

  // Zeroes both tiers when allocated; in any case the age becomes 0.
  void clear_hash() {
    clear_tiers();
    hash_age = 0;
  }
  // Ages run 1, 2, ..., 15, 1, ...
  void next_hash_age() {
    hash_age = static_cast<u8>((hash_age + 1) & 15);
    if (hash_age == 0) hash_age = 1;
  }

  // Fetches ahead the slots a probe of the key will read.
  void prefetch_probe(u64 key) const { prefetch_slots(static_cast<u32>(key)); }

  void store_hash(u64 key, i32 ply, i32 depth, i32 bound, i32 score, u32 move);
  // 2 (upper bound at or below alpha), 4 (lower bound at or above beta),
  // 8 (exact) or hash_miss (-77777).
  i32 probe_hash(u64 key, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score, u32* move) const;

  // release() and the age back to 0: the state before the program entry.
  void reset() {
    release();
    hash_age = 0;
  }

  u8 hash_age = 0;  // 0 after clearing, 1..15 during searches
};

// The process-wide object of release 2.00, created before the program entry.
extern hash_table hash_tables;

// set_hash_size(megabytes) on the process-wide object.
bool set_hash_size(long long megabytes);
// next_hash_age() on the process-wide object.
void next_hash_age();
// For tests: the process-wide object as created (no tables, age 0).
void reset_hash_tables();

}  // namespace vesk::r200
