/*
 * Stores and probes search results in two tiers that are indexed by the same key word under
 * different masks. A store prefers tier 1 and moves what it displaces to tier 2; a probe asks tier
 * 1 first and goes on to tier 2 when no bound decides. Both build the key through table_key, so
 * the side to move is part of the position's identity.
 */
#include "releases/r173/hash_table.h"

#include "platform/output.h"

namespace vesk::r173 {

namespace {

struct table_key {
  u32 low, high;
  table_key(u64 key, u32 side) {
    // Complementing the low word also changes the slot; prefetch_probe repeats this flip and must
    // stay in step with it.
    const u32 flip = side == static_cast<u32>(core::white) ? 0u : ~0u;
    low = static_cast<u32>(key) ^ flip;
    high = static_cast<u32>(key >> 32) ^ flip;
  }
  bool held_by(const hash_entry& e) const { return e.key_low == low && e.key_high == high; }
};

// The probe's answer from one entry that holds the position: the null-move
// hint of an upper bound (into *hint), then the bound's answer when the
// entry is deep enough.
i32 answer_of(const hash_entry& e, i32 ply, i32 depth, i32 alpha, i32 beta, i32 reduction, bool* hint,
              i32* score) {
  *hint = e.bound == hash_upper && !(depth - reduction > e.depth || e.score >= beta);
  // The hint is set before this test, so a shallower entry can still give it: at depth 64 with
  // reduction 32, an upper bound of depth 40 qualifies (32 <= 40) but cannot answer.
  if (e.depth < depth) return hash_miss;
  const i32 s = r161_185::score_from_hash(e.score, ply);
  const i32 a = core::hash_bound_answer(e.bound, s, alpha, beta);
  if (a != hash_miss) *score = s;
  return a;
}

}  // namespace

hash_table hash_tables;

bool hash_table::set_hash_size(long long megabytes) {
  const u32 mb = r161_185::checked_hash_megabytes(megabytes, 512);
  if (realloc_hash(layout_for(mb))) return true;
  platform::write_out(
      platform::format("hash tables of %u meg cannot be allocated; the tables in use are kept\n", mb));
  return false;
}

void hash_table::store_hash(u64 key, u32 side, i32 ply, i32 depth, i32 bound, i32 score, u32 move,
                            u32 threat) {
  if (depth > max_hash_depth || !tier1 || !tier2) return;
  // The entry's depth is unsigned; -16 would otherwise be stored as 65520 and pass for a very deep
  // result.
  if (depth < 0) depth = 0;
  const table_key k(key, side);
  hash_entry* e1 = &tier1[k.low & tier1_mask];
  hash_entry* e2 = &tier2[k.low & tier2_mask];
  hash_entry fresh{};
  fresh.key_low = k.low;
  fresh.key_high = k.high;
  fresh.move = move;
  fresh.depth = static_cast<u16>(depth);
  fresh.bound = static_cast<u8>(bound);
  fresh.age = static_cast<u8>(hash_age);
  fresh.threat = static_cast<u8>(threat);
  fresh.score = r161_185::score_to_hash(score, ply);
  // A deeper entry of this search (or of none) keeps tier 1.
  const bool current = e1->age == 0 || e1->age == hash_age;
  // With depth 64 of this search in tier 1, a store at 48 goes to tier 2 and one at 64 replaces
  // tier 1.
  if (current && depth < e1->depth) {
    *e2 = fresh;
    return;
  }
  // The same position is overwritten without leaving its old result in tier 2.
  if (!k.held_by(*e1)) *e2 = *e1;
  *e1 = fresh;
}

i32 hash_table::probe_hash(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32* score,
                           u32* move, i32 pieces, u32* threat) const {
  if (depth < 0 || depth > max_hash_depth) return 0;
  *move = 0;
  if (!tier1 || !tier2) return hash_miss;
  const table_key k(key, side);
  const i32 reduction = depth > (pieces < 3 ? 128 : 96) ? 48 : 32;
  i32 answer = hash_miss;
  bool hint = false;

  const hash_entry& e1 = tier1[k.low & tier1_mask];
  if (k.held_by(e1)) {
    *move = e1.move;
    *threat = e1.threat;
    const i32 a = answer_of(e1, ply, depth, alpha, beta, reduction, &hint, score);
    if (a != hash_miss) return a;
    // An entry that does not decide still leaves its move, threat and hint, and tier 2 is asked
    // next.
    answer = hint ? hash_null_useless : hash_miss;
  }
  const hash_entry& e2 = tier2[k.low & tier2_mask];
  if (k.held_by(e2)) {
    *move = e2.move;
    *threat = e2.threat;
    const i32 a = answer_of(e2, ply, depth, alpha, beta, reduction, &hint, score);
    if (a != hash_miss) return a;
    if (hint) answer = hash_null_useless;  // never back
  }
  return answer;
}

bool set_hash_size(long long megabytes) { return hash_tables.set_hash_size(megabytes); }
void reset_hash_tables() { hash_tables.reset(); }

}  // namespace vesk::r173
