/*
 * Remembers search results in two tiers of slots and hands them back when the same position comes
 * up again. A store puts the deeper or fresher result in the first tier and sends the other one to
 * the second. A probe reads the tiers in that order and goes on to the second only while nothing
 * is decided. Both must derive the stored key and the slot index identically, or entries would
 * never match.
 */
#include "releases/r161/hash_table.h"

#include "core/core_types.h"
#include "platform/output.h"

namespace vesk::r161 {

hash_table hash_tables;

bool hash_table::set_hash_size(long long megabytes) {
  if (megabytes < min_hash_megabytes || megabytes > max_hash_megabytes) {
    platform::write_out("invalid hash table size.\nMust be between 8 and 64 Mgbytes\n");
    return false;
  }
  if (realloc_hash(layout_for(megabytes))) return true;
  platform::write_out(platform::format(
      "hash tables of %lld meg cannot be allocated; the tables in use are kept\n", megabytes));
  return false;
}

void hash_table::store_hash(u64 key, i32 side, i32 ply, i32 depth, i32 bound, i32 score,
                            u32 move) {
  if (!tier1 || !tier2) return;
  const u64 stored_key = side == core::white ? key : ~key;
  if (bound == hash_exact) {
    // Rebases a mate score from the root to this node, since the same position can recur at
    // another ply. For example 32756 at ply 5 is stored as 32761, and a probe at ply 3 returns
    // 32758.
    if (score > mate_bound) score += ply;
    else if (score < -mate_bound) score -= ply;
  } else if (bound == hash_lower) {
    if (score >= mate_bound) return;
  } else if (score <= -mate_bound) {
    return;
  }
  const i32 plies = plies_of(depth);
  hash_entry* a = &tier1[static_cast<u32>(stored_key) & tier1_mask];
  hash_entry* b = &tier2[static_cast<u32>(stored_key) & tier2_mask];
  const bool stale = a->age() != 0 && a->age() != hash_age;
  const hash_entry fresh{static_cast<u32>(stored_key), static_cast<u32>(stored_key >> 32),
                         pack_hash_word(bound, plies, score, hash_age), move};
  // A shallower result of the current search must not evict a deeper one: 5 plies against a stored
  // 8 goes to the second tier. Equal depth replaces.
  if (!stale && plies < a->depth()) {
    *b = fresh;
    return;
  }
  if (!a->holds(stored_key)) *b = *a;
  *a = fresh;
}

namespace {

// What one entry whose key matches answers; hash_no_answer when it decides
// nothing.  `hint` is set by an upper bound nearly deep enough below beta.
i32 entry_answer(const hash_entry& e, i32 ply, i32 plies, i32* alpha, i32* beta, bool* hint,
                 bool* decided) {
  *decided = true;
  const i32 score = e.score();
  if (e.bound() == static_cast<u32>(hash_upper) && e.depth() >= plies - 2 && score < *beta) {
    *hint = true;
    return hash_no_answer;
  }
  if (e.depth() >= plies) {
    if (e.bound() == static_cast<u32>(hash_exact)) {
      i32 s = score;
      if (s > mate_bound) s -= ply;
      else if (s < -mate_bound) s += ply;
      *alpha = s;
      return hash_exact;
    }
    if (e.bound() == static_cast<u32>(hash_lower) && score >= *beta) {
      *beta = score;
      return hash_lower;
    }
    if (e.bound() == static_cast<u32>(hash_upper) && score <= *alpha) {
      *alpha = score;
      return hash_upper;
    }
  }
  *decided = false;
  return hash_no_answer;
}

}  // namespace

i32 hash_table::probe_hash(u64 key, i32 side, i32 ply, i32 depth, i32* alpha, i32* beta,
                           u32* move) {
  null_move_hint = false;
  *move = 0;
  if (!tier1 || !tier2) return hash_no_answer;
  const u64 stored_key = side == core::white ? key : ~key;
  // Not clamped as plies_of does, so a depth of -120 asks for -2 plies, which any matching entry
  // satisfies.
  const i32 plies = depth / 60;
  bool decided = false;

  const hash_entry& a = tier1[static_cast<u32>(stored_key) & tier1_mask];
  if (a.holds(stored_key)) {
    *move = a.move;
    const i32 answer = entry_answer(a, ply, plies, alpha, beta, &null_move_hint, &decided);
    if (decided) return answer;
  }
  const hash_entry& b = tier2[static_cast<u32>(stored_key) & tier2_mask];
  if (!b.holds(stored_key)) return hash_no_answer;
  *move = b.move;
  return entry_answer(b, ply, plies, alpha, beta, &null_move_hint, &decided);
}

bool set_hash_size(long long megabytes) { return hash_tables.set_hash_size(megabytes); }

void reset_hash_tables() { hash_tables.reset(); }

}  // namespace vesk::r161
