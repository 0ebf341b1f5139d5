// Transposition and pawn tables of release 1.61.
//
// The object is the shared hash object (core::basic_hash_table: two tiers,
// two pawn tables, allocation, clearing, realloc_hash) over this release's
// description: a 16-byte entry holding the whole key, 64-byte pawn entries
// (written and read by the pawn term, eval.h), and the sizes of a request
// in megabytes of 1,024,000 bytes: the tiers from two thirds and one third
// of it in 16-byte entries, each the largest power of two that fits, and
// 32,768 entries in each pawn table whatever the size.  Sizes outside 8..64
// are refused with a message and the tables stay as they were.
//
// Store and probe are this release's own: bounds 1 exact, 2 lower, 4
// upper; depths in sixtieths of a ply, kept in whole plies; the stored key
// is hash_key for White to move and its complement for Black; exact mate
// scores (beyond 32468) are kept relative to the node; a lower bound of a
// mate score and an upper bound of a mated score are not stored.  A probe
// that finds an upper bound deep enough to show that a null move is
// useless says so in null_move_hint.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/core_types.h"
#include "core/hash_table.h"

namespace vesk::r161 {

using core::i16;
using core::i32;
using core::u32;
using core::u64;
using core::u8;

inline constexpr i32 hash_exact = 1;
inline constexpr i32 hash_lower = 2;
inline constexpr i32 hash_upper = 4;
// A probe's answer when the entry decides nothing.
inline constexpr i32 hash_no_answer = -99999;
// Scores beyond +-32468 are mate scores (a mated side scores ply - 32768).
inline constexpr i32 mate_bound = 32468;

// Transposition entry, 16 bytes.
//   word: bits 0-15 score magnitude, 16 sign (1 negative), 17-19 bound,
//   20-27 depth in whole plies, 28-31 the search age when stored.
struct hash_entry {
  u32 key_low;   // stored key (hash_key, complemented for Black to move), bits 0-31
  u32 key_high;  // bits 32-63
  u32 word;
  u32 move;  // move word, 0 for none

  i32 score() const {
    const i32 magnitude = static_cast<i32>(word & 0xFFFFu);
    return (word & (1u << 16)) ? -magnitude : magnitude;
  }
  u32 bound() const { return (word >> 17) & 7u; }
  i32 depth() const { return static_cast<i32>((word >> 20) & 255u); }
  u32 age() const { return word >> 28; }
  bool holds(u64 stored_key) const {
    return key_low == static_cast<u32>(stored_key) && key_high == static_cast<u32>(stored_key >> 32);
  }
};
static_assert(sizeof(hash_entry) == 16);
static_assert(offsetof(hash_entry, key_low) == 0);
static_assert(offsetof(hash_entry, key_high) == 4);
static_assert(offsetof(hash_entry, word) == 8);
static_assert(offsetof(hash_entry, move) == 12);

// Whole plies of a depth in sixtieths, as the entry holds them (0..255).
inline constexpr i32 plies_of(i32 depth) {
  const i32 plies = depth / 60;
  return plies < 0 ? 0 : plies > 255 ? 255 : plies;
}

inline constexpr u32 pack_hash_word(i32 bound, i32 plies, i32 score, u32 age) {
  const u32 magnitude = static_cast<u32>(score < 0 ? -score : score) & 0xFFFFu;
  const u32 sign = score < 0 ? 1u : 0u;
  return magnitude | (sign << 16) | ((static_cast<u32>(bound) & 7u) << 17) |
         ((static_cast<u32>(plies) & 255u) << 20) | ((age & 15u) << 28);
}

// Pawn hash entry, 64 bytes: what the pawn term publishes for the king and
// piece terms.  The rearmost rows are packed three bits a file, file f in
// bits 4f to 4f + 2; the file masks have the a-file in bit 0x80.
struct pawn_hash_entry {
  u32 key_low;  // pawn_key bits 0-31
  u32 key_high;
  i16 score;
  u32 white_rearmost_rows;
  u32 black_rearmost_rows;
  u8 shelter[4];  // White king side, White queen side, Black king side, Black queen side
  u8 open_files;
  u8 no_white_pawn_files;
  u8 no_black_pawn_files;
  u64 passed_pawns[2];  // [0] White, [1] Black
  u64 outposts[2];      // [0] White, [1] Black
};
static_assert(sizeof(pawn_hash_entry) == 64);
static_assert(offsetof(pawn_hash_entry, score) == 8);
static_assert(offsetof(pawn_hash_entry, white_rearmost_rows) == 12);
static_assert(offsetof(pawn_hash_entry, black_rearmost_rows) == 16);
static_assert(offsetof(pawn_hash_entry, shelter) == 20);
static_assert(offsetof(pawn_hash_entry, open_files) == 24);
static_assert(offsetof(pawn_hash_entry, passed_pawns) == 32);
static_assert(offsetof(pawn_hash_entry, outposts) == 48);

inline constexpr u32 pawn_entries = 32768;  // the largest power of two not above 64,000

struct hash_traits {
  using tier_entry = hash_entry;
  using pawn_entry = pawn_hash_entry;
  // For megabytes within 8..64: b = megabytes x 1,024,000; the tiers from
  // 2b/3 and b/3 in 16-byte entries.
  static constexpr core::hash_layout layout(long long megabytes) {
    const u64 b = static_cast<u64>(megabytes) * 1024000ULL;
    core::hash_layout l{};
    l.megabytes = static_cast<u32>(megabytes);
    l.entries = b / sizeof(hash_entry);
    l.tier1_size = static_cast<u32>(core::largest_power_of_two_not_above(2 * b / 3 / sizeof(hash_entry)));
    l.tier2_size = static_cast<u32>(core::largest_power_of_two_not_above(b / 3 / sizeof(hash_entry)));
    l.pawn_size = pawn_entries;
    return l;
  }
};

inline constexpr long long min_hash_megabytes = 8;
inline constexpr long long max_hash_megabytes = 64;

class hash_table : public core::basic_hash_table<hash_traits> {
 public:
  hash_table() = default;
  ~hash_table() override = default;

  // Sizes outside 8..64: "invalid hash table size.\nMust be between 8 and
  // 64 Mgbytes", and nothing changes (false).  Otherwise new, empty tables
  // of that size; when they cannot be had it says so and the tables in use
  // stay (false).
  bool set_hash_size(long long megabytes);

  // Zeroes both tiers (the age stays).
  void clear_hash() { clear_tiers(); }
  // The age of the next search: 1 to 7, then 1 again.
  void next_hash_age() { hash_age = hash_age >= 7 ? 1u : hash_age + 1; }

  // key: hash_key; side: the side to move; ply: the search ply; depth in
  // sixtieths of a ply; bound 1, 2 or 4.
  void store_hash(u64 key, i32 side, i32 ply, i32 depth, i32 bound, i32 score, u32 move);
  // 1 (exact: *alpha := score), 2 (a lower bound at or above *beta: *beta
  // := score), 4 (an upper bound at or below *alpha: *alpha := score) or
  // -99999.  *move gets the move of every entry whose key matches (0 when
  // none does).
  i32 probe_hash(u64 key, i32 side, i32 ply, i32 depth, i32* alpha, i32* beta, u32* move);
  // Fetches ahead the slots a probe of the key will read.
  void prefetch_probe(u64 key, i32 side) const {
    prefetch_slots(static_cast<u32>(side == core::white ? key : ~key));
  }


  // The object as created: no tables, sizes 0, age 0, no hint.
  void reset() {
    release();
    hash_age = 0;
    null_move_hint = false;
  }

  u32 hash_age = 0;  // 0 after a new game, 1..7 while searching
  // Set by probe_hash when an upper bound nearly deep enough lies below
  // beta: a null move would not cut off.
  bool null_move_hint = false;
};

// The process-wide object of release 1.61 (no tables until set_hash_size).
extern hash_table hash_tables;

// set_hash_size on the process-wide object.
bool set_hash_size(long long megabytes);
// For tests: the process-wide object as created.
void reset_hash_tables();

}  // namespace vesk::r161
