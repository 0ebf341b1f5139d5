// Transposition and pawn tables of releases 1.77 and 1.85.
//
// The object is the shared hash object (core::basic_hash_table) over a
// description of the release's entries and sizes; what this file adds is
// written once for 1.85 and 1.77 and, piece by piece, for 1.73 and 1.61:
//
//   - the 16-byte packed entry of 1.77/1.85 (hash_entry): 32 key bits,
//     a zero word, the move and one word holding bound, draft in plies,
//     score magnitude and sign, the mate-threat flag and the search age;
//   - the score bands of 1.61..1.85's bitbase and mate scores
//     (score_to_hash / score_from_hash: 5001 and 29746);
//   - the megabyte bounds and their messages (checked_hash_megabytes), with
//     the size above the top that the release uses instead (1.85/1.77: 32,
//     1.73: 512);
//   - packed_hash_table<Traits>: set_hash_size, store_hash and probe_hash of
//     1.77 and 1.85, over traits that name the pawn entry and the pawn-table
//     size (1.85: the 56-byte entry, 2,048 a table; 1.77 its own entry,
//     65,536 a table).
//
// What an older release supplies:
//   - 1.77: packed_hash_traits<65536, its pawn entry>; store and probe are
//     these.
//   - 1.73: its 24-byte entry, traits whose layout() is
//     tier_layout(mb, mb x 2^20, 24, 65536) after checked_hash_megabytes with
//     512 above the top, and its own store and probe with these score bands.
//   - 1.61: its entry, 64-byte pawn entries and a layout() of its own
//     (b = mb x 1,024,000; the tiers from 2b/3 and b/3 in 16-byte entries,
//     32,768 pawn entries); it refuses sizes outside 8..64 with its own
//     message, and its mate scores (beyond 32468) are its own.
// Every release replaces its tables with realloc_hash (allocates the new
// tables before it releases the old ones) and releases them with free_hash.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/output.h"
#include "releases/r161_194a/hash_keys.h"
#include "core/hash_table.h"

namespace vesk::r161_185 {

using namespace vesk::core;

// Bound codes and the probe's other answers.
inline constexpr i32 hash_upper = 2;
inline constexpr i32 hash_lower = 4;
inline constexpr i32 hash_exact = 8;
inline constexpr i32 hash_null_useless = -9999;  // no cut-off; a null move is not worth trying
inline constexpr i32 hash_miss = -77777;

// The draft field has 6 bits: deeper results are stored as 63 plies.
inline constexpr i32 max_draft = 63;

// Transposition entry of 1.77 and 1.85, 16 bytes.
//   word: bits 0-3 bound, 4-9 draft (plies), 10-25 score magnitude,
//   26 sign (set for a score of 0 or below), 27 mate-threat flag, 28-30 age.
struct hash_entry {
  u32 check;  // low word of hash_key, complemented when Black is to move
  u32 zero;   // always 0; an entry matches only when it is
  u32 move;   // move word, 0 = none
  u32 word;

  u32 bound() const { return word & 15u; }
  i32 draft() const { return static_cast<i32>((word >> 4) & 63u); }
  i32 score() const {
    const i32 magnitude = static_cast<i32>((word >> 10) & 0xFFFFu);
    return (word & (1u << 26)) ? -magnitude : magnitude;
  }
  u32 threat() const { return (word >> 27) & 1u; }
  u32 age() const { return (word >> 28) & 7u; }
  bool holds(u32 c) const { return check == c && zero == 0; }
};
static_assert(sizeof(hash_entry) == 16);
static_assert(offsetof(hash_entry, check) == 0);
static_assert(offsetof(hash_entry, zero) == 4);
static_assert(offsetof(hash_entry, move) == 8);
static_assert(offsetof(hash_entry, word) == 12);

// Depth in sixteenths of a ply -> the draft field (0..63).
inline constexpr i32 draft_of(i32 depth) {
  const i32 plies = depth / 16;
  return plies < 0 ? 0 : plies > max_draft ? max_draft : plies;
}

// The entry word for a bound, a depth in 1/16 ply, a score already
// converted for storing, the mate-threat flag and an age.
inline constexpr u32 pack_hash_word(i32 bound, i32 depth, i32 stored, u32 threat, u32 age) {
  const u32 magnitude = static_cast<u32>(stored < 0 ? -stored : stored) & 0xFFFFu;
  const u32 sign = stored <= 0 ? 1u : 0u;
  return (static_cast<u32>(bound) & 15u) | (static_cast<u32>(draft_of(depth)) << 4) |
         (magnitude << 10) | (sign << 26) | ((threat & 1u) << 27) | ((age & 7u) << 28);
}

// Mate scores (beyond 29745) and bitbase scores (beyond 5000) are kept
// relative to the node that stores them.  The bitbase band moves one ply
// more.  Probing undoes it with the same thresholds on the stored value.
inline constexpr i32 score_to_hash(i32 s, i32 ply) {
  if (s >= 29746) return s + ply;
  if (s < -29745) return s - ply;
  if (s >= 5001) return s + ply + 1;
  if (s < -5000) return s - ply - 1;
  return s;
}
inline constexpr i32 score_from_hash(i32 s, i32 ply) {
  if (s >= 29746) return s - ply;
  if (s < -29745) return s + ply;
  if (s >= 5001) return s - ply - 1;
  if (s < -5000) return s + ply + 1;
  return s;
}

// The megabytes a release uses for a requested size: below 8 it prints
// "invalid hash table size: N", "Must be between 8 and 512 Mgbytes" and
// "will use 8 meg" and uses 8; above 512 the first two lines, then
// "will use <above_top> meg", and uses above_top.
inline u32 checked_hash_megabytes(long long megabytes, u32 above_top) {
  if (megabytes >= 8 && megabytes <= 512) return static_cast<u32>(megabytes);
  const u32 used = megabytes < 8 ? 8u : above_top;
  platform::write_out(platform::format("invalid hash table size: %lld\nMust be between 8 and 512 Mgbytes\n",
                                       megabytes));
  platform::write_out(platform::format("will use %u meg\n", used));
  return used;
}

// Entries and sizes of 1.77 and 1.85: 16-byte tier entries, n = MB x 2^20 / 16,
// and PawnEntries entries of PawnEntry in each pawn table.
template <u32 PawnEntries, class PawnEntry = pawn_hash_entry>
struct packed_hash_traits {
  using tier_entry = hash_entry;
  using pawn_entry = PawnEntry;
  static constexpr u32 pawn_entries = PawnEntries;
  static constexpr u32 above_top_megabytes = 32;
  // For megabytes already within 8..512.
  static constexpr hash_layout layout(long long megabytes) {
    const u32 mb = static_cast<u32>(megabytes);
    return tier_layout(mb, static_cast<u64>(mb) * 1048576ULL, sizeof(hash_entry), PawnEntries);
  }
};

template <class Traits>
class packed_hash_table : public basic_hash_table<Traits> {
  using base = basic_hash_table<Traits>;

 public:
  packed_hash_table() = default;
  ~packed_hash_table() override = default;

  // The size test with its messages, then new tables of that size.  When they
  // cannot be allocated it says so and the tables in use stay (none before
  // the first success: the search then runs without them).
  bool set_hash_size(long long megabytes) {
    const u32 mb = checked_hash_megabytes(megabytes, Traits::above_top_megabytes);
    if (this->realloc_hash(base::layout_for(mb))) return true;
    platform::write_out(
        platform::format("hash tables of %u meg cannot be allocated; the tables in use are kept\n", mb));
    return false;
  }

  // Zeroes both tiers (the age stays).
  void clear_hash() { this->clear_tiers(); }

  // The age follows a counter of searches: (counter / 3) mod 8, 1 in place
  // of 0, so it changes every third search and runs 1 to 7; the counter
  // skips 0 when it wraps.
  void next_hash_age() {
    ++search_counter;
    if (search_counter == 0) search_counter = 1;
    hash_age = r161_194a::hash_age_of(search_counter);
  }

  // Fetches ahead the slots a probe of the key will read.
  void prefetch_probe(u64 key, u32 side) const {
    this->prefetch_slots(r161_194a::table_key(key, side));
  }

  void store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound, i32 score, u32 move,
                  u32 threat);
  // 2, 4 or 8 when the entry decides the node (score in *score); -9999 when it
  // cannot but a null move is useless; -77777 otherwise.  *move gets the move
  // of every matching entry (0 when none matches), *threat its flag.
  // pieces = knights, bishops, rooks and queens of the side to move.
  i32 probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score,
                 u32* move, i32 pieces, u32* threat) const;

  // The object as created: no tables, sizes 0, age and counter 0.
  void reset() {
    this->release();
    hash_age = 0;
    search_counter = 0;
  }

  u32 hash_age = 0;  // 1..7 once searches run
  u16 search_counter = 0;
};

namespace hash_detail {
inline i32 bound_answer(u32 bound, i32 score, i32 alpha, i32 beta) {
  if (bound == static_cast<u32>(hash_upper) && score <= alpha) return hash_upper;
  if (bound == static_cast<u32>(hash_lower) && score >= beta) return hash_lower;
  if (bound == static_cast<u32>(hash_exact)) return hash_exact;
  return hash_miss;
}
}  // namespace hash_detail

template <class Traits>
void packed_hash_table<Traits>::store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound,
                                           i32 score, u32 move, u32 threat) {
  if (!this->tier1 || !this->tier2) return;
  const u32 check = r161_194a::table_key(key, side);
  hash_entry* e1 = &this->tier1[check & this->tier1_mask];
  hash_entry* e2 = &this->tier2[check & this->tier2_mask];
  const hash_entry fresh{check, 0, move,
                         pack_hash_word(bound, depth, score_to_hash(score, ply), threat, hash_age)};
  // An entry of the current age always gives way; one of another age only
  // to a result at least as deep.
  if (e1->age() != (hash_age & 7u) && draft_of(depth) < e1->draft()) {
    *e2 = fresh;
    return;
  }
  if (!e1->holds(check)) *e2 = *e1;
  *e1 = fresh;
}

template <class Traits>
i32 packed_hash_table<Traits>::probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha,
                                          i32 beta, i32* score, u32* move, i32 pieces,
                                          u32* threat) const {
  *move = 0;
  i32 answer = hash_miss;
  if (!this->tier1 || !this->tier2) return answer;
  const u32 check = r161_194a::table_key(key, side);
  const i32 d = depth / 16;
  const i32 r = d > (pieces < 3 ? 8 : 6) ? 3 : 2;

  const hash_entry* e1 = &this->tier1[check & this->tier1_mask];
  if (e1->holds(check)) {
    *move = e1->move;
    *threat = e1->threat();
    if (e1->bound() & static_cast<u32>(hash_upper))
      answer = (d - r <= e1->draft() && e1->score() < beta) ? hash_null_useless : hash_miss;
    if (e1->draft() >= d) {
      const i32 s = score_from_hash(e1->score(), ply);
      const i32 a = hash_detail::bound_answer(e1->bound(), s, alpha, beta);
      if (a != hash_miss) {
        *score = s;
        return a;
      }
    }
  }

  const hash_entry* e2 = &this->tier2[check & this->tier2_mask];
  if (!e2->holds(check)) return answer;
  *move = e2->move;
  *threat = e2->threat();
  if (e2->bound() == static_cast<u32>(hash_upper) && d - r <= e2->draft() && e2->score() < beta)
    answer = hash_null_useless;
  if (e2->draft() >= d) {
    const i32 s = score_from_hash(e2->score(), ply);
    const i32 a = hash_detail::bound_answer(e2->bound(), s, alpha, beta);
    if (a != hash_miss) {
      *score = s;
      return a;
    }
  }
  return answer;
}

}  // namespace vesk::r161_185
