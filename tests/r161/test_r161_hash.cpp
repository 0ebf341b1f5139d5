// Transposition and pawn tables of release 1.61: sizes in megabytes of
// 1,024,000 bytes, the refused sizes, and store and probe with their bounds,
// mate scores, tiers and ages.
#include <gtest/gtest.h>

#include "platform/output.h"
#include "releases/r161/hash_table.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::core::u32;
using vesk::core::u64;

constexpr int white = 1, black = 0;
constexpr i32 ply_depth = 60;  // depths are in sixtieths of a ply

struct probe_result {
  i32 answer, alpha, beta;
  u32 move;
  bool hint;
};

class R161Hash : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(table.set_hash_size(8)); }

  probe_result probe(u64 key, int side, i32 ply, i32 depth, i32 alpha, i32 beta) {
    probe_result p{0, alpha, beta, 12345, false};
    p.answer = table.probe_hash(key, side, ply, depth, &p.alpha, &p.beta, &p.move);
    p.hint = table.null_move_hint;
    return p;
  }
  const r::hash_entry& tier1_cell(u64 stored) { return table.tier1[static_cast<u32>(stored) & table.tier1_mask]; }
  const r::hash_entry& tier2_cell(u64 stored) { return table.tier2[static_cast<u32>(stored) & table.tier2_mask]; }

  r::hash_table table;
};

TEST(R161HashSizes, MegabytesOfAThousandAndTwentyFourKilobytes) {
  struct row {
    long long mb;
    u32 tier1, tier2;
  };
  const row rows[] = {{8, 262144, 131072}, {16, 524288, 262144}, {64, 2097152, 1048576},
                      {40, 1048576, 524288}, {9, 262144, 131072}};
  for (const row& rw : rows) {
    r::hash_table t;
    vesk::platform::output_capture cap;
    ASSERT_TRUE(t.set_hash_size(rw.mb)) << rw.mb;
    EXPECT_EQ(cap.out, "") << rw.mb;
    EXPECT_EQ(t.tier1_size, rw.tier1) << rw.mb;
    EXPECT_EQ(t.tier2_size, rw.tier2) << rw.mb;
    EXPECT_EQ(t.tier1_mask, rw.tier1 - 1) << rw.mb;
    EXPECT_EQ(t.tier2_mask, rw.tier2 - 1) << rw.mb;
    EXPECT_EQ(t.pawn_size, 32768u) << rw.mb;
    EXPECT_EQ(t.pawn_mask, 32767u) << rw.mb;
    EXPECT_TRUE(t.allocated());
  }
  EXPECT_EQ(sizeof(r::pawn_hash_entry) * 32768 * 2, 4194304u);

  // Resizing twice is the same as the second size alone.
  r::hash_table twice;
  ASSERT_TRUE(twice.set_hash_size(16));
  ASSERT_TRUE(twice.set_hash_size(32));
  r::hash_table once;
  ASSERT_TRUE(once.set_hash_size(32));
  EXPECT_EQ(twice.tier1_size, once.tier1_size);
  EXPECT_EQ(twice.tier2_mask, once.tier2_mask);
}

TEST(R161HashSizes, SizesOutsideEightToSixtyFourAreRefused) {
  r::hash_table t;
  ASSERT_TRUE(t.set_hash_size(16));
  t.tier1[5].move = 77;
  const auto* tier1 = t.tier1;
  for (const long long mb : {7LL, 65LL, 0LL, -8LL, 1000000LL}) {
    vesk::platform::output_capture cap;
    EXPECT_FALSE(t.set_hash_size(mb)) << mb;
    EXPECT_EQ(cap.out, "invalid hash table size.\nMust be between 8 and 64 Mgbytes\n") << mb;
    EXPECT_EQ(t.tier1, tier1) << mb;
    EXPECT_EQ(t.tier1_size, 524288u) << mb;
    EXPECT_EQ(t.tier1[5].move, 77u) << mb;
  }
  // The process-wide object refuses the same way.
  r::reset_hash_tables();
  vesk::platform::output_capture cap;
  EXPECT_FALSE(r::set_hash_size(65));
  EXPECT_FALSE(r::hash_tables.allocated());
  EXPECT_TRUE(r::set_hash_size(8));
  EXPECT_TRUE(r::hash_tables.allocated());
  r::reset_hash_tables();
}

TEST_F(R161Hash, EntryHoldsTheWholeKeyForTheSideToMove) {
  const u64 key = 0x0123456789ABCDEFULL;
  table.store_hash(key, white, 0, 4 * ply_depth, r::hash_exact, -57, 0x00081C0C);
  const r::hash_entry& e = tier1_cell(key);
  EXPECT_EQ(e.key_low, 0x89ABCDEFu);
  EXPECT_EQ(e.key_high, 0x01234567u);
  EXPECT_EQ(e.score(), -57);
  EXPECT_EQ(e.word, 57u | (1u << 16) | (1u << 17) | (4u << 20));
  EXPECT_EQ(e.move, 0x00081C0Cu);

  probe_result p = probe(key, white, 0, 4 * ply_depth, -100, 100);
  EXPECT_EQ(p.answer, r::hash_exact);
  EXPECT_EQ(p.alpha, -57);
  EXPECT_EQ(p.move, 0x00081C0Cu);
  // Black to move looks for the complement: nothing, and no move.
  p = probe(key, black, 0, 4 * ply_depth, -100, 100);
  EXPECT_EQ(p.answer, r::hash_no_answer);
  EXPECT_EQ(p.move, 0u);
  // Another key in the same cell: nothing.
  p = probe(key ^ (1ULL << 40), white, 0, 0, -100, 100);
  EXPECT_EQ(p.answer, r::hash_no_answer);
  EXPECT_EQ(p.move, 0u);
}

TEST_F(R161Hash, MateScoresAndTheBoundsThatAreNotStored) {
  // Exact mate scores are kept relative to the node.
  table.store_hash(1001, white, 5, ply_depth, r::hash_exact, 32760, 9);
  EXPECT_EQ(tier1_cell(1001).score(), 32765);
  probe_result p = probe(1001, white, 3, ply_depth, -32768, 32768);
  EXPECT_EQ(p.answer, r::hash_exact);
  EXPECT_EQ(p.alpha, 32762);
  table.store_hash(1002, white, 5, ply_depth, r::hash_exact, -32760, 9);
  EXPECT_EQ(tier1_cell(1002).score(), -32765);
  EXPECT_EQ(probe(1002, white, 3, ply_depth, -32768, 32768).alpha, -32762);
  table.store_hash(1003, white, 5, ply_depth, r::hash_exact, 32468, 9);  // not a mate score
  EXPECT_EQ(tier1_cell(1003).score(), 32468);

  struct row {
    i32 bound, score;
    bool stored;
  };
  const row rows[] = {{r::hash_lower, 32468, false}, {r::hash_lower, 32467, true},
                      {r::hash_lower, -32700, true}, {r::hash_upper, -32468, false},
                      {r::hash_upper, -32467, true}, {r::hash_upper, 32700, true}};
  u64 key = 5000;
  for (const row& rw : rows) {
    ++key;
    table.store_hash(key, white, 4, ply_depth, rw.bound, rw.score, 3);
    EXPECT_EQ(tier1_cell(key).holds(key), rw.stored) << rw.bound << " " << rw.score;
    if (rw.stored) {
      EXPECT_EQ(tier1_cell(key).score(), rw.score) << rw.bound;  // bounds are not moved
    }
  }
}

TEST_F(R161Hash, ProbeAnswers) {
  struct row {
    const char* what;
    i32 bound, score, stored_plies;
    i32 probe_plies, alpha, beta;
    i32 answer, alpha_after, beta_after;
    bool hint;
  };
  const row rows[] = {
      {"exact, deep enough", r::hash_exact, 40, 5, 5, -100, 100, r::hash_exact, 40, 100, false},
      {"exact, too shallow", r::hash_exact, 40, 4, 5, -100, 100, r::hash_no_answer, -100, 100, false},
      {"lower bound at beta", r::hash_lower, 100, 5, 3, -100, 100, r::hash_lower, -100, 100, false},
      {"lower bound above beta", r::hash_lower, 150, 5, 3, -100, 100, r::hash_lower, -100, 150, false},
      {"lower bound below beta", r::hash_lower, 99, 5, 3, -100, 100, r::hash_no_answer, -100, 100, false},
      // An upper bound below beta at most two plies short only hints that a
      // null move is useless: it answers nothing, even at or below alpha.
      {"upper bound below alpha", r::hash_upper, -150, 5, 5, -100, 100, r::hash_no_answer, -100, 100, true},
      {"upper bound two plies short", r::hash_upper, 50, 3, 5, -100, 100, r::hash_no_answer, -100, 100, true},
      {"upper bound three plies short", r::hash_upper, 50, 2, 5, -100, 100, r::hash_no_answer, -100, 100, false},
      {"upper bound at beta", r::hash_upper, 100, 5, 5, -100, 100, r::hash_no_answer, -100, 100, false},
  };
  u64 key = 77;
  for (const row& rw : rows) {
    key += 1000;
    table.store_hash(key, black, 0, rw.stored_plies * ply_depth + 59, rw.bound, rw.score, 0x1234);
    const probe_result p = probe(key, black, 0, rw.probe_plies * ply_depth, rw.alpha, rw.beta);
    EXPECT_EQ(p.answer, rw.answer) << rw.what;
    EXPECT_EQ(p.alpha, rw.alpha_after) << rw.what;
    EXPECT_EQ(p.beta, rw.beta_after) << rw.what;
    EXPECT_EQ(p.hint, rw.hint) << rw.what;
    EXPECT_EQ(p.move, 0x1234u) << rw.what;
  }
}

TEST_F(R161Hash, TiersAndAges) {
  const u64 key = 0x42;
  const u64 other = key + (static_cast<u64>(table.tier1_size) * 4);  // same cells, another key
  table.next_hash_age();
  EXPECT_EQ(table.hash_age, 1u);

  // Same age: a shallower result goes to tier 2 and leaves tier 1 alone.
  table.store_hash(key, white, 0, 6 * ply_depth, r::hash_exact, 10, 1);
  table.store_hash(other, white, 0, 2 * ply_depth, r::hash_exact, 20, 2);
  EXPECT_TRUE(tier1_cell(key).holds(key));
  EXPECT_TRUE(tier2_cell(other).holds(other));
  probe_result p = probe(other, white, 0, 2 * ply_depth, -100, 100);
  EXPECT_EQ(p.answer, r::hash_exact);
  EXPECT_EQ(p.alpha, 20);
  EXPECT_EQ(p.move, 2u);
  // As deep: it replaces tier 1, and the entry of the other key moves to tier 2.
  table.store_hash(other, white, 0, 6 * ply_depth, r::hash_exact, 30, 3);
  EXPECT_TRUE(tier1_cell(other).holds(other));
  EXPECT_TRUE(tier2_cell(key).holds(key));
  // The same key again replaces tier 1 without touching tier 2.
  table.store_hash(other, white, 0, 7 * ply_depth, r::hash_exact, 31, 3);
  EXPECT_TRUE(tier2_cell(key).holds(key));
  EXPECT_EQ(tier1_cell(other).depth(), 7);

  // Once the age has moved on a shallower result replaces tier 1.
  table.next_hash_age();
  table.store_hash(key, white, 0, 1 * ply_depth, r::hash_exact, 40, 4);
  EXPECT_TRUE(tier1_cell(key).holds(key));
  EXPECT_EQ(tier1_cell(key).age(), 2u);
  EXPECT_TRUE(tier2_cell(other).holds(other));

  // Tier 1 holds the key but cannot answer: tier 2 is asked, and its move
  // replaces tier 1's; a tier 2 of another key answers nothing.
  table.clear_hash();
  table.store_hash(key, white, 0, 9 * ply_depth, r::hash_lower, 50, 5);
  table.store_hash(key, white, 0, 8 * ply_depth, r::hash_lower, 500, 6);  // shallower: tier 2
  p = probe(key, white, 0, 9 * ply_depth, -100, 100);
  EXPECT_EQ(p.answer, r::hash_no_answer);
  EXPECT_EQ(p.move, 6u);  // tier 2 holds the key: its move, though too shallow
  p = probe(key, white, 0, 8 * ply_depth, -100, 100);
  EXPECT_EQ(p.answer, r::hash_lower);
  EXPECT_EQ(p.beta, 500);
  EXPECT_EQ(p.move, 6u);

  // Ages run 1 to 7 and round to 1.
  table.hash_age = 6;
  table.next_hash_age();
  EXPECT_EQ(table.hash_age, 7u);
  table.next_hash_age();
  EXPECT_EQ(table.hash_age, 1u);
}

TEST(R161HashSizes, WithoutTablesNothingIsStoredOrFound) {
  r::hash_table t;
  t.store_hash(5, white, 0, 60, r::hash_exact, 1, 2);
  i32 alpha = -1, beta = 1;
  u32 move = 99;
  EXPECT_EQ(t.probe_hash(5, white, 0, 60, &alpha, &beta, &move), r::hash_no_answer);
  EXPECT_EQ(move, 0u);
}

}  // namespace
