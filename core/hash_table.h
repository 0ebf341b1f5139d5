// Transposition table and pawn hash tables.
//
// The release-neutral part (namespace vesk::core) is what every release
// shares: the object with its four tables, the sizing rule of
// set_hash_size, allocation, pawn-table clearing and the mate-score
// conversion.  The 56-byte pawn entry is also the entry of the 1.85 pawn
// tables.  A release instantiates basic_hash_table with a traits struct that
// names its tier entry and the pawn-size constant:
//
//   struct traits {
//     using tier_entry = ...;                          // 16-byte entry of the tiers
//     static constexpr u32 pawn_entries_per_mb = ...;  // 18,724 (2.00) or 1,170 (1.94a)
//   };
//
// and adds its own store and probe (2.00: vesk::r200::hash_table in releases/r200/hash_table.h).
//
// Releases 1.85 and 1.77 keep tier entries of other sizes, pawn entries of
// their own and sizes of their own.  Such traits add
//
//     using pawn_entry = ...;                          // default pawn_hash_entry
//     static constexpr hash_layout layout(long long megabytes);  // default below
//
// and they replace their tables with realloc_hash, which keeps the old
// tables when the new ones cannot be had.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/bits.h"
#include "core/prefetch.h"
#include "platform/memory.h"

namespace vesk::core {

using i16 = std::int16_t;

// Pawn hash entry, 56 bytes (written and read by eval_pawns).
struct pawn_hash_entry {
  u32 key_low;            // pawn_key bits 0-31
  u32 key_high;           // pawn_key bits 32-63
  i32 score;              // the 16-bit pawn score, sign-extended
  u8 shelter_gaps[4];     // White king side, White queen side, Black king side, Black queen side
  u8 open_files;          // file bits, a = bit 0
  u8 half_open_files[2];  // [0] files without White pawns, [1] files without Black pawns
  u8 unused[5];
  u64 passers[2];   // [0] White passed pawns, [1] Black
  u64 outposts[2];  // [0] White outposts, [1] Black
};
static_assert(sizeof(pawn_hash_entry) == 56);
static_assert(offsetof(pawn_hash_entry, key_low) == 0);
static_assert(offsetof(pawn_hash_entry, key_high) == 4);
static_assert(offsetof(pawn_hash_entry, score) == 8);
static_assert(offsetof(pawn_hash_entry, shelter_gaps) == 12);
static_assert(offsetof(pawn_hash_entry, open_files) == 16);
static_assert(offsetof(pawn_hash_entry, half_open_files) == 17);
static_assert(offsetof(pawn_hash_entry, passers) == 24);
static_assert(offsetof(pawn_hash_entry, outposts) == 40);

// The two pawn tables of a hash object as the pawn term sees them: [0] used
// when Black is to move, [1] when White is to move.  table[...] null means
// "no tables" (the term then computes without caching).
template <class Entry>
struct basic_pawn_table_view {
  Entry* table[2] = {nullptr, nullptr};
  u32 mask = 0;
};
using pawn_table_view = basic_pawn_table_view<pawn_hash_entry>;

// Entry counts that set_hash_size gives for a size in megabytes.
struct hash_layout {
  u32 megabytes;   // after the bounds: below 8 becomes 8, above 512 becomes 32
  u64 entries;     // n = megabytes x 1,048,576 / 16
  u32 tier1_size;  // largest power of two not above n - n/3
  u32 tier2_size;  // largest power of two not above n/3 (1 when n/3 < 2)
  u32 pawn_size;   // 2 ^ (bit length of pawn_entries_per_mb)
};

inline constexpr u64 largest_power_of_two_not_above(u64 x) {
  if (x < 2) return 1;
  u64 p = 1;
  while (p <= x / 2) p <<= 1;
  return p;
}

inline constexpr u32 bit_length(u64 x) {
  u32 n = 0;
  while (x) {
    ++n;
    x >>= 1;
  }
  return n;
}

// The tiers that `bytes` of tier entries of `entry_bytes` each give: n
// entries fit, tier 1 takes the largest power of two not above n - n/3,
// tier 2 the largest not above n/3 (1 when n/3 < 2).
inline constexpr hash_layout tier_layout(u32 megabytes, u64 bytes, u32 entry_bytes, u32 pawn_size) {
  hash_layout l{};
  l.megabytes = megabytes;
  l.entries = bytes / entry_bytes;
  l.tier1_size = static_cast<u32>(largest_power_of_two_not_above(l.entries - l.entries / 3));
  l.tier2_size = static_cast<u32>(largest_power_of_two_not_above(l.entries / 3));
  l.pawn_size = pawn_size;
  return l;
}

// The sizes set_hash_size gives for a request in megabytes, without
// allocating anything: below 8 MB the engine takes 8, above 512 it falls
// back to 32 (not 512: the engines have always answered a size out of range
// so), and the tiers share that many megabytes of 16-byte entries.
inline constexpr hash_layout compute_hash_layout(long long megabytes, u32 pawn_entries_per_mb) {
  if (megabytes < 8) megabytes = 8;
  if (megabytes > 512) megabytes = 32;
  const u32 mb = static_cast<u32>(megabytes);
  return tier_layout(mb, static_cast<u64>(mb) * 1048576ULL, 16, 1u << bit_length(pawn_entries_per_mb));
}

// What every table allocation goes through: zeroed memory on huge pages
// where the system gives them (platform/memory.h), which tests replace to
// make an allocation fail.  Blocks are freed with platform::free_table.
inline void* (*hash_table_calloc)(std::size_t count, std::size_t size) = &platform::alloc_table;

namespace hash_traits_detail {
template <class T>
struct pawn_entry_of {
  using type = pawn_hash_entry;
};
template <class T>
  requires requires { typename T::pawn_entry; }
struct pawn_entry_of<T> {
  using type = typename T::pawn_entry;
};
template <class T>
concept has_layout = requires(long long mb) {
  { T::layout(mb) } -> std::same_as<hash_layout>;
};
}  // namespace hash_traits_detail

// Mate scores are 30,000 - plies to mate from the root; anything beyond
// +-29,744 is a mate score.
inline constexpr i32 mate_threshold = 29744;

// Root-relative score -> node-relative score held by an entry.
inline constexpr i32 score_to_hash(i32 score, i32 ply) {
  if (score > mate_threshold) return score + ply;
  if (score < -mate_threshold) return score - ply;
  return score;
}
// Node-relative stored score -> score relative to the root of the probing search.
inline constexpr i32 score_from_hash(i32 stored, i32 ply) {
  if (stored > mate_threshold) return stored - ply;
  if (stored < -mate_threshold) return stored + ply;
  return stored;
}

// What a probe answers: the bound of an entry that decides the window --
// upper (its score at or below alpha), lower (at or above beta) or exact --
// or a miss.
inline constexpr i32 hash_upper = 2;
inline constexpr i32 hash_lower = 4;
inline constexpr i32 hash_exact = 8;
inline constexpr i32 hash_miss = -77777;

// The answer of an entry with that bound and score (root-relative) for the
// window alpha .. beta.
inline constexpr i32 hash_bound_answer(u32 bound, i32 score, i32 alpha, i32 beta) {
  if (bound == static_cast<u32>(hash_upper) && score <= alpha) return hash_upper;
  if (bound == static_cast<u32>(hash_lower) && score >= beta) return hash_lower;
  if (bound == static_cast<u32>(hash_exact)) return hash_exact;
  return hash_miss;
}

// The hash object of every release: sizes, the two tiers and the two pawn
// tables.  The masks are kept with the sizes.
template <class Traits>
class basic_hash_table {
 public:
  using tier_entry = typename Traits::tier_entry;
  using pawn_entry = typename hash_traits_detail::pawn_entry_of<Traits>::type;

  constexpr basic_hash_table() = default;
  virtual ~basic_hash_table() { free_tables(); }
  basic_hash_table(const basic_hash_table&) = delete;
  basic_hash_table& operator=(const basic_hash_table&) = delete;

  static constexpr hash_layout layout_for(long long megabytes) {
    if constexpr (hash_traits_detail::has_layout<Traits>)
      return Traits::layout(megabytes);
    else
      return compute_hash_layout(megabytes, Traits::pawn_entries_per_mb);
  }

  // set_hash_size: the sizes and masks of the layout, then alloc_hash.
  // Returns false when the tables could not be allocated; the object then
  // falls back to the 8 MB layout, and when even that fails it is left
  // without tables (sizes 0), as created.
  bool set_hash_size(long long megabytes) {
    apply_layout(layout_for(megabytes));
    if (alloc_hash()) return true;
    apply_layout(layout_for(8));
    if (alloc_hash()) return false;
    apply_layout(hash_layout{});
    return false;
  }

  // Allocates the four tables for the current sizes (releasing earlier
  // ones), which come zeroed.  false when an allocation failed (no tables).
  bool alloc_hash() {
    free_tables();
    if (tier1_size == 0 || tier2_size == 0 || pawn_size == 0) return false;
    tier1 = static_cast<tier_entry*>(hash_table_calloc(tier1_size, sizeof(tier_entry)));
    tier2 = static_cast<tier_entry*>(hash_table_calloc(tier2_size, sizeof(tier_entry)));
    pawn_table[0] = static_cast<pawn_entry*>(hash_table_calloc(pawn_size, sizeof(pawn_entry)));
    pawn_table[1] = static_cast<pawn_entry*>(hash_table_calloc(pawn_size, sizeof(pawn_entry)));
    if (!tier1 || !tier2 || !pawn_table[0] || !pawn_table[1]) {
      free_tables();
      return false;
    }
    return true;
  }

  // Replaces the four tables by new, empty ones of the layout's sizes.  The
  // new tables are allocated before the old ones are released: when one of
  // them cannot be had, nothing changes (old tables, old sizes) and the
  // answer is false.
  bool realloc_hash(const hash_layout& l) {
    if (l.tier1_size == 0 || l.tier2_size == 0 || l.pawn_size == 0) return false;
    auto* t1 = static_cast<tier_entry*>(hash_table_calloc(l.tier1_size, sizeof(tier_entry)));
    auto* t2 = static_cast<tier_entry*>(hash_table_calloc(l.tier2_size, sizeof(tier_entry)));
    auto* p0 = static_cast<pawn_entry*>(hash_table_calloc(l.pawn_size, sizeof(pawn_entry)));
    auto* p1 = static_cast<pawn_entry*>(hash_table_calloc(l.pawn_size, sizeof(pawn_entry)));
    if (!t1 || !t2 || !p0 || !p1) {
      platform::free_table(t1);
      platform::free_table(t2);
      platform::free_table(p0);
      platform::free_table(p1);
      return false;
    }
    free_tables();
    tier1 = t1;
    tier2 = t2;
    pawn_table[0] = p0;
    pawn_table[1] = p1;
    apply_layout(l);
    return true;
  }

  // Releases the four tables (the sizes stay); a second call does nothing.
  void free_hash() { free_tables(); }

  // Zeroes both tiers when they are allocated.
  void clear_tiers() {
    if (tier1 && tier2) {
      platform::zero_table(tier1, sizeof(tier_entry) * static_cast<std::size_t>(tier1_size));
      platform::zero_table(tier2, sizeof(tier_entry) * static_cast<std::size_t>(tier2_size));
    }
  }

  // Zeroes both pawn tables when they are allocated.
  void clear_pawn_hash() {
    for (auto* t : pawn_table)
      if (t) platform::zero_table(t, sizeof(pawn_entry) * static_cast<std::size_t>(pawn_size));
  }

  // Back to the state of a freshly created object: no tables, sizes 0.
  void release() {
    free_tables();
    apply_layout(hash_layout{});
  }

  bool allocated() const { return tier1 && tier2 && pawn_table[0] && pawn_table[1]; }

  // Fetches ahead the pawn entry that the evaluation of a position with this
  // pawn key reads (the table of the side to move).
  void prefetch_pawn_entry(u64 pawn_key, bool white_to_move) const {
    const pawn_entry* t = pawn_table[white_to_move ? 1 : 0];
    if (!t) return;
    const auto* e = reinterpret_cast<const char*>(&t[static_cast<u32>(pawn_key) & pawn_mask]);
    prefetch(e);
    prefetch(e + sizeof(pawn_entry) - 1);
  }

  // Fetches ahead the two tier slots that a probe with this index reads.
  void prefetch_slots(u32 index) const {
    if (!tier1 || !tier2) return;
    prefetch(&tier1[index & tier1_mask]);
    prefetch(&tier2[index & tier2_mask]);
  }

  basic_pawn_table_view<pawn_entry> pawn_tables() const {
    basic_pawn_table_view<pawn_entry> v;
    if (pawn_table[0] && pawn_table[1]) {
      v.table[0] = pawn_table[0];
      v.table[1] = pawn_table[1];
      v.mask = pawn_mask;
    }
    return v;
  }

  u32 tier1_size = 0;
  u32 tier2_size = 0;
  u32 pawn_size = 0;
  tier_entry* tier1 = nullptr;
  tier_entry* tier2 = nullptr;
  pawn_entry* pawn_table[2] = {nullptr, nullptr};
  u32 tier1_mask = 0;
  u32 tier2_mask = 0;
  u32 pawn_mask = 0;

 protected:
  void apply_layout(const hash_layout& l) {
    tier1_size = l.tier1_size;
    tier2_size = l.tier2_size;
    pawn_size = l.pawn_size;
    tier1_mask = tier1_size ? tier1_size - 1 : 0;
    tier2_mask = tier2_size ? tier2_size - 1 : 0;
    pawn_mask = pawn_size ? pawn_size - 1 : 0;
  }
  void free_tables() {
    platform::free_table(tier1);
    platform::free_table(tier2);
    platform::free_table(pawn_table[0]);
    platform::free_table(pawn_table[1]);
    tier1 = tier2 = nullptr;
    pawn_table[0] = pawn_table[1] = nullptr;
  }
};

}  // namespace vesk::core
