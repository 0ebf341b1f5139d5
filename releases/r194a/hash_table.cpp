/*
 * Stores and looks up search results in two tiers, both indexed by the same 32-bit key. A store
 * prefers tier 1 and pushes another position's entry down to tier 2, or goes to tier 2 itself when
 * the tier-1 entry is worth keeping. A probe reads tier 1 first and falls through to tier 2 when
 * that gives no answer.
 */
#include "releases/r194a/hash_table.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

hash_table hash_tables;

bool set_hash_size(long long megabytes) { return hash_tables.set_hash_size(megabytes); }
void clear_hash() { hash_tables.clear_hash(); }
void reset_hash_tables() { hash_tables.reset(); }

void hash_table::store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound, i32 score,
                            u32 move) {
  if (!tier1 || !tier2) return;
  ++counters.stores;
  const u32 k = table_key(key, side);
  const i32 s = score_to_hash(score, ply);
  // Fractions of a ply are dropped here and in probe_hash alike: a depth of 700 becomes 2.
  const i32 plies = depth / 256;
  hash_entry* e1 = &tier1[k & tier1_mask];
  hash_entry* e2 = &tier2[k & tier2_mask];
  const hash_entry fresh{k, 0, move, pack_hash_word(bound, plies, s, hash_age)};
  // An entry of this search's age, or one no deeper, gives way.
  if (e1->age() == hash_age || plies >= static_cast<i32>(e1->depth())) {
    ++counters.replacements;
    // Another key's entry must be copied before it is overwritten; an older entry for the same key
    // is just replaced.
    if (e1->key != k || e1->zero != 0) {
      *e2 = *e1;
      ++counters.demotions;
    }
    *e1 = fresh;
  } else {
    *e2 = fresh;
  }
}

i32 hash_table::probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta,
                           i32* score, u32* move) {
  ++counters.probes;
  *move = 0;
  if (!tier1 || !tier2) return hash_miss;
  const u32 k = table_key(key, side);
  const i32 plies = depth / 256;
  const hash_entry* e1 = &tier1[k & tier1_mask];
  if (e1->key == k && e1->zero == 0) {
    ++counters.hits;
    *move = e1->move;
    // A shallower entry still supplies its move but no score. The probe then goes on to tier 2,
    // where a matching entry replaces *move.
    if (static_cast<i32>(e1->depth()) >= plies) {
      const i32 s = score_from_hash(e1->score(), ply);
      const i32 a = hash_bound_answer(e1->bound(), s, alpha, beta);
      if (a != hash_miss) {
        *score = s;
        return a;
      }
    }
  }
  const hash_entry* e2 = &tier2[k & tier2_mask];
  if (e2->key != k) return hash_miss;
  *move = e2->move;
  if (static_cast<i32>(e2->depth()) < plies) return hash_miss;
  const i32 s = score_from_hash(e2->score(), ply);
  const i32 a = hash_bound_answer(e2->bound(), s, alpha, beta);
  if (a != hash_miss) *score = s;
  return a;
}

}  // namespace vesk::r194a
