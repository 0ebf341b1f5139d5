/*
 * Keeps search results in two tiers, each indexed by the low bits of the key. A store prefers the
 * first tier and sends displaced or shallower results to the second; a probe tries the first and
 * falls back to the second. Without both tiers stores do nothing and probes miss.
 */
#include "releases/r200/hash_table.h"

namespace vesk::r200 {

hash_table hash_tables;

bool set_hash_size(long long megabytes) { return hash_tables.set_hash_size(megabytes); }
void next_hash_age() { hash_tables.next_hash_age(); }
void reset_hash_tables() { hash_tables.reset(); }

namespace {

inline void write_entry(hash_entry* e, u64 key, i32 depth, i32 bound, i32 stored, u32 move,
                        u8 age) {
  e->key_low = static_cast<u32>(key);
  e->key_high = static_cast<u32>(key >> 32);
  e->score = static_cast<i16>(stored);
  e->depth = static_cast<i16>(depth);
  // Age 3, bound 8 and move 0x1234 pack to 0x38001234.
  e->word = (static_cast<u32>(age) << 28) | ((static_cast<u32>(bound) & 15u) << 24) |
            (move & 0xFFFFFFu);
}

inline bool holds_key(const hash_entry* e, u64 key) {
  return e->key_low == static_cast<u32>(key) && e->key_high == static_cast<u32>(key >> 32);
}

}  // namespace

void hash_table::store_hash(u64 key, i32 ply, i32 depth, i32 bound, i32 score, u32 move) {
  if (!tier1 || !tier2) return;
  hash_entry* e1 = &tier1[static_cast<u32>(key) & tier1_mask];
  hash_entry* e2 = &tier2[static_cast<u32>(key) & tier2_mask];
  const i32 s = score_to_hash(score, ply);
  // An entry of another age is overwritten whatever its depth, without being saved to the second
  // tier.
  if (e1->age() != hash_age) {
    write_entry(e1, key, depth, bound, s, move, hash_age);
  } else if (depth >= e1->depth) {
    // Another position's entry moves down; an entry of the same key is just replaced.
    if (!holds_key(e1, key)) *e2 = *e1;
    write_entry(e1, key, depth, bound, s, move, hash_age);
  } else {
    write_entry(e2, key, depth, bound, s, move, hash_age);
  }
}

i32 hash_table::probe_hash(u64 key, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score,
                           u32* move) const {
  *move = 0;
  if (!tier1 || !tier2) return hash_miss;
  const hash_entry* e1 = &tier1[static_cast<u32>(key) & tier1_mask];
  if (holds_key(e1, key)) {
    *move = e1->move();
    // Too shallow an entry still hands back its move.
    if (e1->depth >= depth) {
      *score = score_from_hash(e1->score, ply);
      const i32 a = hash_bound_answer(e1->bound(), *score, alpha, beta);
      // A bound that settles nothing lets the second tier try.
      if (a != hash_miss) return a;
    }
  }
  const hash_entry* e2 = &tier2[static_cast<u32>(key) & tier2_mask];
  if (!holds_key(e2, key)) return hash_miss;
  *move = e2->move();
  if (e2->depth < depth) return hash_miss;
  *score = score_from_hash(e2->score, ply);
  return hash_bound_answer(e2->bound(), *score, alpha, beta);
}

}  // namespace vesk::r200
