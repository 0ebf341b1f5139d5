// The age and the entry key of the transposition tables of releases 1.77
// to 1.94a.
#pragma once
#include "core/bits.h"
#include "core/core_types.h"

namespace vesk::r161_194a {

using core::u16;
using core::u32;
using core::u64;

// The age of the n-th search counter value: (n / 3) AND 7, 1 instead of 0.
inline constexpr u32 hash_age_of(u16 counter) {
  const u32 a = (static_cast<u32>(counter) / 3u) & 7u;
  return a == 0 ? 1u : a;
}

// The key an entry holds for a position: the low word of hash_key,
// complemented unless White is to move.
inline constexpr u32 table_key(u64 hash_key, u32 side) {
  const u32 k = static_cast<u32>(hash_key);
  return side == core::white ? k : ~k;
}

}  // namespace vesk::r161_194a
