// Transposition and pawn tables of release 1.73.
//
// The object is the shared hash object (core::basic_hash_table) with 1.73's
// entries and sizes:
//   - tier entries of 24 bytes, unpacked: both key words (complemented when
//     Black is to move), the move, the depth in sixteenths of a ply, bound,
//     age, the mate-threat flag and the whole score;
//   - n MB give bytes/24 entries: tier 1 (kept by depth) the largest power
//     of two not above two thirds of them, tier 2 (always replaced) the
//     largest not above a third; 8 to 512 MB, a size below 8 uses 8 and one
//     above 512 uses 512 (with the messages of 1.77 and 1.85);
//   - 65,536 pawn entries a side to move at every size, of the 56-byte entry
//     below, which also keeps the four shelter counters of the pawn term.
// Mate and bitbase scores are kept relative to the node as 1.77 and 1.85
// keep them (r161_185::score_to_hash).  A probe tells the null-move search, by
// -9999, when an upper bound makes a null move not worth trying.
//
// Depths run 0..1023 in the entry: a store at depth 1024 or more stores
// nothing, and a store below depth 0 (a null move's reduced depth near the
// leaves) is kept as depth 0.
#pragma once
#include <cstddef>

#include "core/hash_table.h"
#include "core/pawns.h"
#include "releases/r161_177/eval_terms.h"
#include "releases/r161_185/hash_table.h"
#include "releases/r161_177/eval_terms.h"
#include "releases/r161_185/hash_table.h"

namespace vesk::r173 {


using core::i16;
using core::i32;
using core::u16;
using core::u32;
using core::u64;
using core::u8;

using r161_185::hash_exact;
using r161_185::hash_lower;
using r161_185::hash_miss;
using r161_185::hash_null_useless;
using r161_185::hash_upper;

inline constexpr i32 max_hash_depth = 1023;

struct hash_entry {
  u32 key_low;   // hash_key's low word, complemented when Black is to move
  u32 key_high;  // its high word, complemented the same way
  u32 move;      // best or refuting move, 0 when none
  u16 depth;     // remaining depth in sixteenths of a ply
  u8 bound;      // 2 upper, 4 lower, 8 exact
  u8 age;        // hash_age of the search that wrote it
  u8 threat;     // the null-move search saw a mate threat
  u8 unused[3];
  i32 score;     // mate and bitbase scores relative to the node
};
static_assert(sizeof(hash_entry) == 24);
static_assert(offsetof(hash_entry, move) == 8);
static_assert(offsetof(hash_entry, depth) == 12);
static_assert(offsetof(hash_entry, bound) == 14);
static_assert(offsetof(hash_entry, age) == 15);
static_assert(offsetof(hash_entry, threat) == 16);
static_assert(offsetof(hash_entry, score) == 20);

// Pawn hash entry of 1.73, 56 bytes; the file masks have the a-file in bit
// 0x80, as 1.77's.
struct pawn_hash_entry {
  u64 pawn_key;
  i16 score;
  u8 shelter[4];  // White king side, White queen side, Black king side, Black queen side
  u8 open_files;
  u8 no_white_pawn_files;
  u8 no_black_pawn_files;
  u8 unused[7];
  u64 passed_pawns[2];  // [0] White, [1] Black
  u64 outposts[2];      // [0] White, [1] Black
};
static_assert(sizeof(pawn_hash_entry) == 56);
static_assert(offsetof(pawn_hash_entry, score) == 8);
static_assert(offsetof(pawn_hash_entry, shelter) == 10);
static_assert(offsetof(pawn_hash_entry, open_files) == 14);
static_assert(offsetof(pawn_hash_entry, passed_pawns) == 24);
static_assert(offsetof(pawn_hash_entry, outposts) == 40);

inline bool pawn_entry_matches(const pawn_hash_entry& e, u64 pawn_key) { return e.pawn_key == pawn_key; }

// The entry's file masks, passers, outposts and shelter counters into the
// record; its score.
inline i32 load_pawn_entry(const pawn_hash_entry& e, core::pawn_info_record& info) {
  using core::pawn_black;
  using core::pawn_white;
  info.open_files = r161_177::reversed_file_bits(e.open_files);
  info.half_open_files[pawn_white] = r161_177::reversed_file_bits(e.no_white_pawn_files);
  info.half_open_files[pawn_black] = r161_177::reversed_file_bits(e.no_black_pawn_files);
  info.passers[pawn_white] = e.passed_pawns[0];
  info.passers[pawn_black] = e.passed_pawns[1];
  info.outposts[pawn_white] = e.outposts[0];
  info.outposts[pawn_black] = e.outposts[1];
  info.shelter_gaps[pawn_white][core::shelter_king_side] = e.shelter[0];
  info.shelter_gaps[pawn_white][core::shelter_queen_side] = e.shelter[1];
  info.shelter_gaps[pawn_black][core::shelter_king_side] = e.shelter[2];
  info.shelter_gaps[pawn_black][core::shelter_queen_side] = e.shelter[3];
  return e.score;
}

// Overwrites the entry with the key, the score cut to 16 bits and the record.
inline void store_pawn_entry(pawn_hash_entry& e, u64 pawn_key, i32 score, const core::pawn_info_record& info) {
  using core::pawn_black;
  using core::pawn_white;
  e = pawn_hash_entry{};
  e.pawn_key = pawn_key;
  e.score = static_cast<i16>(score);
  e.shelter[0] = info.shelter_gaps[pawn_white][core::shelter_king_side];
  e.shelter[1] = info.shelter_gaps[pawn_white][core::shelter_queen_side];
  e.shelter[2] = info.shelter_gaps[pawn_black][core::shelter_king_side];
  e.shelter[3] = info.shelter_gaps[pawn_black][core::shelter_queen_side];
  e.open_files = r161_177::reversed_file_bits(info.open_files);
  e.no_white_pawn_files = r161_177::reversed_file_bits(info.half_open_files[pawn_white]);
  e.no_black_pawn_files = r161_177::reversed_file_bits(info.half_open_files[pawn_black]);
  e.passed_pawns[0] = info.passers[pawn_white];
  e.passed_pawns[1] = info.passers[pawn_black];
  e.outposts[0] = info.outposts[pawn_white];
  e.outposts[1] = info.outposts[pawn_black];
}

inline constexpr u32 pawn_entries = 65536;

struct hash_traits {
  using tier_entry = hash_entry;
  using pawn_entry = pawn_hash_entry;
  // For megabytes already within 8..512.
  static constexpr core::hash_layout layout(long long megabytes) {
    const u32 mb = static_cast<u32>(megabytes);
    return core::tier_layout(mb, static_cast<u64>(mb) * 1048576ULL, sizeof(hash_entry), pawn_entries);
  }
};

class hash_table : public core::basic_hash_table<hash_traits> {
 public:
  hash_table() = default;
  ~hash_table() override = default;

  // The size test with its messages (8 below 8, 512 above 512), then new
  // tables through realloc_hash.  When they cannot be allocated it says so
  // and the tables in use stay (false).
  bool set_hash_size(long long megabytes);
  // Zeroes both tiers.
  void clear_hash() { clear_tiers(); }
  // The age of the next search: 1 to 7, round again after 7.
  void next_hash_age() { hash_age = hash_age >= 7 ? 1 : hash_age + 1; }

  // depth in sixteenths of a ply; side 1 White, 0 Black; ply the node's
  // ply, against which mate and bitbase scores are kept.
  void store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound, i32 score, u32 move, u32 threat);
  // 2, 4 or 8 when an entry decides the window (score in *score); -9999 when
  // none does but an upper bound says a null move is not worth trying;
  // -77777 otherwise; 0, and nothing written, for a depth outside 0..1023.
  // *move and *threat come from the last entry with the key (*move 0 when
  // none).  pieces = knights, bishops, rooks and queens of the side to move.
  i32 probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score, u32* move,
                 i32 pieces, u32* threat) const;
  // Fetches ahead the slots a probe of the key will read.
  void prefetch_probe(u64 key, u32 side) const {
    prefetch_slots(static_cast<u32>(key) ^ (side == static_cast<u32>(core::white) ? 0u : ~0u));
  }


  // The object as created: no tables, sizes 0, age 0.
  void reset() {
    release();
    hash_age = 0;
  }

  u32 hash_age = 0;  // 1..7 during play, 0 after a new game
};

// The process-wide object of release 1.73 (no tables until set_hash_size).
extern hash_table hash_tables;

bool set_hash_size(long long megabytes);
// For tests: the process-wide object as created.
void reset_hash_tables();

}  // namespace vesk::r173
