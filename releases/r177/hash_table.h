// Transposition and pawn tables of release 1.77.
//
// The tiers are 1.85's: the 16-byte packed entry, its store and probe, the
// sizing and its messages (r161_185::packed_hash_table).  What 1.77 has of its
// own is the pawn table: 65,536 entries a side to move, whatever the size
// asked for, of the entry below.  set_hash_size replaces the tables through
// realloc_hash, which allocates the new tables before it releases the old
// ones: when they cannot be had it says so and the tables in use stay;
// free_hash releases them.
//
// The pawn entry holds what the pawn term publishes for the other terms:
// its file masks keep the a-file in bit 0x80 (h-file 0x01), as this release
// writes them; the pawn term's own record (core::pawn_info_record) has the
// a-file in bit 0, and the entry's load and store turn the bits round.
#pragma once
#include <cstddef>

#include "core/pawns.h"
#include "releases/r161_177/eval_terms.h"
#include "releases/r161_185/hash_table.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

using core::i32;
using core::u32;
using core::u64;
using core::u8;

// Pawn hash entry of 1.77, 48 bytes.
struct pawn_hash_entry {
  u64 pawn_key;
  i32 score;                // the 16-bit pawn score, sign-extended
  u8 open_files;            // a-file 0x80 .. h-file 0x01: no pawn at all
  u8 no_white_pawn_files;
  u8 no_black_pawn_files;
  u8 unused;
  u64 passed_pawns[2];      // [0] White, [1] Black
  u64 outposts[2];          // [0] White, [1] Black
};
static_assert(sizeof(pawn_hash_entry) == 48);
static_assert(offsetof(pawn_hash_entry, pawn_key) == 0);
static_assert(offsetof(pawn_hash_entry, score) == 8);
static_assert(offsetof(pawn_hash_entry, open_files) == 12);
static_assert(offsetof(pawn_hash_entry, no_white_pawn_files) == 13);
static_assert(offsetof(pawn_hash_entry, no_black_pawn_files) == 14);
static_assert(offsetof(pawn_hash_entry, passed_pawns) == 16);
static_assert(offsetof(pawn_hash_entry, outposts) == 32);

inline bool pawn_entry_matches(const pawn_hash_entry& e, u64 pawn_key) { return e.pawn_key == pawn_key; }

// Copies the entry's file masks, passed pawns and outposts into the record
// and answers its score.
inline i32 load_pawn_entry(const pawn_hash_entry& e, core::pawn_info_record& info) {
  info.open_files = r161_177::reversed_file_bits(e.open_files);
  info.half_open_files[core::pawn_white] = r161_177::reversed_file_bits(e.no_white_pawn_files);
  info.half_open_files[core::pawn_black] = r161_177::reversed_file_bits(e.no_black_pawn_files);
  info.passers[core::pawn_white] = e.passed_pawns[0];
  info.passers[core::pawn_black] = e.passed_pawns[1];
  info.outposts[core::pawn_white] = e.outposts[0];
  info.outposts[core::pawn_black] = e.outposts[1];
  return e.score;
}

// Overwrites the entry with the key, the score cut to 16 bits and the
// record's file masks, passed pawns and outposts.
inline void store_pawn_entry(pawn_hash_entry& e, u64 pawn_key, i32 score, const core::pawn_info_record& info) {
  e.pawn_key = pawn_key;
  e.score = static_cast<i32>(static_cast<core::i16>(score));
  e.open_files = r161_177::reversed_file_bits(info.open_files);
  e.no_white_pawn_files = r161_177::reversed_file_bits(info.half_open_files[core::pawn_white]);
  e.no_black_pawn_files = r161_177::reversed_file_bits(info.half_open_files[core::pawn_black]);
  e.unused = 0;
  e.passed_pawns[0] = info.passers[core::pawn_white];
  e.passed_pawns[1] = info.passers[core::pawn_black];
  e.outposts[0] = info.outposts[core::pawn_white];
  e.outposts[1] = info.outposts[core::pawn_black];
}

inline constexpr u32 pawn_entries = 65536;

using hash_traits = r161_185::packed_hash_traits<pawn_entries, pawn_hash_entry>;
using hash_table = r161_185::packed_hash_table<hash_traits>;

// The process-wide object of release 1.77 (no tables until set_hash_size).
extern hash_table hash_tables;

}  // namespace vesk::r177
