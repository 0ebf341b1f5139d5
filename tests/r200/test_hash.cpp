// Transposition table and pawn hash tables of release 2.00.
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#include "releases/r200/hash_table.h"

namespace core = vesk::core;
namespace r200 = vesk::r200;
using core::u32;
using core::u64;

namespace {

// Layouts held at compile time.
static_assert(sizeof(r200::hash_entry) == 16);
// Entries are used as raw 16-byte records, and the size divides the megabytes in the layout
// arithmetic, so an extra field or padding has to break the build rather than shift the tables.
static_assert(sizeof(core::pawn_hash_entry) == 56);
static_assert(offsetof(core::pawn_hash_entry, passers) == 24);
// 64 MB / 16 bytes gives 4,194,304 slots: tier 1 takes half of them and tier 2 a quarter. Being in
// a static_assert, layout_for must stay constexpr.
static_assert(r200::hash_table::layout_for(64).tier1_size == 2097152);
static_assert(r200::hash_table::layout_for(64).tier2_size == 1048576);

// The tables are one global object that h merely refers to, so they are reset both before and
// after each case; otherwise sizes, entries and age would leak into the next test.
class Hash : public ::testing::Test {
 protected:
  void SetUp() override { r200::reset_hash_tables(); }
  void TearDown() override { r200::reset_hash_tables(); }
  r200::hash_table& h = r200::hash_tables;
};

// The pawn size is checked against one constant because it stays at 32,768 entries for each
// megabyte value tried here.
void expect_layout(long long mb, u32 t1, u32 t2) {
  const core::hash_layout l = r200::hash_table::layout_for(mb);
  EXPECT_EQ(l.tier1_size, t1) << mb << " MB";
  EXPECT_EQ(l.tier2_size, t2) << mb << " MB";
  EXPECT_EQ(l.pawn_size, 32768u) << mb << " MB";
}

TEST_F(Hash, LayoutsBySize) {
  expect_layout(1, 262144, 131072);  // below 8 becomes 8
  expect_layout(8, 262144, 131072);
  expect_layout(-3, 262144, 131072);
  expect_layout(32, 1048576, 524288);
  expect_layout(64, 2097152, 1048576);
  expect_layout(512, 16777216, 8388608);
  expect_layout(600, 1048576, 524288);  // above 512 becomes 32, not 512
  expect_layout(100000, 1048576, 524288);
  // The fallback shows in the reported size as well: 32 MB / 16 bytes = 2,097,152 entries.
  EXPECT_EQ(r200::hash_table::layout_for(600).megabytes, 32u);
  EXPECT_EQ(r200::hash_table::layout_for(600).entries, 2097152u);
  // A size that is no power of two: n = 100 MB / 16 = 6,553,600.
  expect_layout(100, 4194304, 2097152);
}

// Release 1.94a derives its pawn tables from 1,170 instead of 18,724.
struct traits_1170 {
  using tier_entry = r200::hash_entry;
  static constexpr u32 pawn_entries_per_mb = 1170;
};
// The trait changes the pawn tables alone; at 64 MB tier 1 is as large as with the release's own
// traits.
TEST_F(Hash, PawnTableSizeFromTheTraits) {
  EXPECT_EQ(core::basic_hash_table<traits_1170>::layout_for(64).pawn_size, 2048u);
  EXPECT_EQ(core::basic_hash_table<traits_1170>::layout_for(64).tier1_size, 2097152u);
}

TEST_F(Hash, CreatedEmpty) {
  EXPECT_EQ(h.tier1_size, 0u);
  EXPECT_EQ(h.tier2_size, 0u);
  EXPECT_EQ(h.pawn_size, 0u);
  EXPECT_EQ(h.tier1, nullptr);
  EXPECT_FALSE(h.allocated());
  h.hash_age = 5;
  h.clear_hash();  // only resets the age
  EXPECT_EQ(h.hash_age, 0);
  h.store_hash(0x1234, 0, 60, r200::hash_exact, 10, 77);  // no tables: nothing happens
  int score = 0;
  // Starts non-zero so that the check for 0 below proves the probe writes the move even on a miss
  // without tables.
  u32 move = 99;
  EXPECT_EQ(h.probe_hash(0x1234, 0, 60, -100, 100, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 0u);
  EXPECT_EQ(h.pawn_tables().table[0], nullptr);
}

// The cases run one after another without a reset, so this covers resizing live tables too. Each
// size is a power of two, which is what lets size - 1 serve as the index mask.
TEST_F(Hash, AllocatesOneThirtyTwoAndSixtyFour) {
  struct {
    long long mb;
    u32 t1, t2;
  } cases[] = {{1, 262144, 131072}, {32, 1048576, 524288}, {64, 2097152, 1048576}, {600, 1048576, 524288}};
  for (const auto& c : cases) {
    // A non-zero age beforehand shows that allocating sets it back to 0.
    h.hash_age = 9;
    ASSERT_TRUE(r200::set_hash_size(c.mb)) << c.mb;
    EXPECT_TRUE(h.allocated());
    EXPECT_EQ(h.tier1_size, c.t1);
    EXPECT_EQ(h.tier2_size, c.t2);
    EXPECT_EQ(h.pawn_size, 32768u);
    EXPECT_EQ(h.tier1_mask, c.t1 - 1);
    EXPECT_EQ(h.tier2_mask, c.t2 - 1);
    EXPECT_EQ(h.pawn_mask, 32767u);
    EXPECT_EQ(h.hash_age, 0);
    EXPECT_EQ(h.tier1[c.t1 - 1].word, 0u);
    EXPECT_EQ(h.tier2[0].key_low, 0u);
    EXPECT_EQ(h.pawn_table[1][32767].key_high, 0u);
  }
}

// The age has four bits in the entry word, so 15 is its largest value. It wraps to 1 because an
// empty entry's word reads as age 0, which a running search must not share.
TEST_F(Hash, AgesRunOneToFifteenSkippingZero) {
  EXPECT_EQ(h.hash_age, 0);
  for (int i = 1; i <= 15; ++i) {
    r200::next_hash_age();
    EXPECT_EQ(h.hash_age, i);
  }
  r200::next_hash_age();
  EXPECT_EQ(h.hash_age, 1);
  h.clear_hash();
  EXPECT_EQ(h.hash_age, 0);
}

class HashStore : public Hash {
 protected:
  void SetUp() override {
    Hash::SetUp();
    ASSERT_TRUE(r200::set_hash_size(8));
    r200::next_hash_age();  // a search runs at age 1
  }
  // Two keys with the same low word share both slots.
  static constexpr u64 key_a = 0x1111111100000123ULL;
  // Only the high words differ. Both keys index slot 0x123 in either tier, so key_high alone tells
  // which of them an entry belongs to.
  static constexpr u64 key_b = 0x2222222200000123ULL;
  const r200::hash_entry& e1(u64 k) const { return h.tier1[static_cast<u32>(k) & h.tier1_mask]; }
  const r200::hash_entry& e2(u64 k) const { return h.tier2[static_cast<u32>(k) & h.tier2_mask]; }
};

TEST_F(HashStore, EntryWordLayout) {
  h.store_hash(key_a, 0, 180, r200::hash_lower, -1234, 0xAB123456u);
  const r200::hash_entry& e = e1(key_a);
  EXPECT_EQ(e.key_low, 0x00000123u);
  EXPECT_EQ(e.key_high, 0x11111111u);
  EXPECT_EQ(e.score, -1234);
  EXPECT_EQ(e.depth, 180);
  // The word is 0x14123456: age 1, bound 4, then the move. The 0xAB on top of the move must be cut
  // off, or it would overwrite the age and bound bits.
  EXPECT_EQ(e.word, (1u << 28) | (4u << 24) | 0x123456u);  // only 24 bits of the move
  unsigned char raw[16];
  std::memcpy(raw, &e, 16);
  EXPECT_EQ(raw[8] | (raw[9] << 8), 0xFB2E);  // -1234 little-endian at bytes 8-9
  EXPECT_EQ(raw[10] | (raw[11] << 8), 180);
  EXPECT_EQ(raw[15] >> 4, 1);  // age in bits 28-31
}

// At the same age, depth 180 may not displace 240 from tier 1, yet the new result is still kept,
// in tier 2.
TEST_F(HashStore, ShallowerStoreAtSameAgeGoesToTierTwo) {
  h.store_hash(key_a, 0, 240, r200::hash_exact, 10, 11);
  h.store_hash(key_b, 0, 180, r200::hash_exact, 20, 22);
  EXPECT_EQ(e1(key_a).key_high, 0x11111111u);
  EXPECT_EQ(e1(key_a).move(), 11u);
  EXPECT_EQ(e2(key_b).key_high, 0x22222222u);
  EXPECT_EQ(e2(key_b).move(), 22u);
}

// Only a strictly shallower store is turned away from tier 1. At equal depth the newcomer wins,
// and the loser survives one tier down.
TEST_F(HashStore, EqualDepthReplacesTierOneAndDemotesAnotherKey) {
  h.store_hash(key_a, 0, 240, r200::hash_exact, 10, 11);
  h.store_hash(key_b, 0, 240, r200::hash_exact, 20, 22);
  EXPECT_EQ(e1(key_b).key_high, 0x22222222u);
  EXPECT_EQ(e1(key_b).move(), 22u);
  EXPECT_EQ(e2(key_a).key_high, 0x11111111u);  // the old tier-1 entry
  EXPECT_EQ(e2(key_a).move(), 11u);
}

// Demoting key_b's old entry would fill both tiers with one position and push key_a out of tier 2,
// so a store under the same key overwrites in place.
TEST_F(HashStore, SameKeyIsNotDemoted) {
  h.store_hash(key_b, 0, 60, r200::hash_exact, 1, 1);  // tier 1
  h.store_hash(key_a, 0, 0, r200::hash_exact, 2, 2);   // shallower: tier 2
  h.store_hash(key_b, 0, 120, r200::hash_exact, 3, 3);  // same key, deeper: tier 1 only
  EXPECT_EQ(e1(key_b).move(), 3u);
  EXPECT_EQ(e2(key_a).key_high, 0x11111111u);  // tier 2 untouched
  EXPECT_EQ(e2(key_a).move(), 2u);
}

// An entry of an older age gives way even to a much shallower store, here 60 against 600, and is
// dropped instead of being demoted.
TEST_F(HashStore, NewAgeReplacesTierOneWithoutDemotion) {
  h.store_hash(key_a, 0, 600, r200::hash_exact, 10, 11);
  r200::next_hash_age();
  h.store_hash(key_b, 0, 60, r200::hash_exact, 20, 22);
  EXPECT_EQ(e1(key_b).key_high, 0x22222222u);
  EXPECT_EQ(e1(key_b).age(), 2u);
  EXPECT_EQ(e2(key_a).word, 0u);  // not moved to tier 2
  EXPECT_EQ(e2(key_a).key_high, 0u);
}

TEST_F(HashStore, ProbeBounds) {
  int score = 0;
  u32 move = 0;
  // An upper bound answers only when it is at or below alpha: -50 does for alpha -40 but not for
  // -60. The stored depth must also reach the requested one, so 121 misses against 120.
  h.store_hash(key_a, 0, 120, r200::hash_upper, -50, 7);
  EXPECT_EQ(h.probe_hash(key_a, 0, 120, -40, 40, &score, &move), r200::hash_upper);
  EXPECT_EQ(score, -50);
  EXPECT_EQ(move, 7u);
  EXPECT_EQ(h.probe_hash(key_a, 0, 120, -60, 40, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 7u);  // the move comes back whatever the answer
  EXPECT_EQ(h.probe_hash(key_a, 0, 121, -40, 40, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 7u);
  h.clear_hash();
  r200::next_hash_age();
  // A lower bound mirrors this and needs to reach beta: 50 does for beta 40, not for 60.
  h.store_hash(key_a, 0, 120, r200::hash_lower, 50, 8);
  EXPECT_EQ(h.probe_hash(key_a, 0, 60, -40, 40, &score, &move), r200::hash_lower);
  EXPECT_EQ(h.probe_hash(key_a, 0, 60, -40, 60, &score, &move), r200::hash_miss);
  h.store_hash(key_a, 0, 120, r200::hash_exact, 5, 9);
  // An exact score of 5 is returned although it lies outside the window 100 to 200; the bounds
  // matter only for the other two kinds.
  EXPECT_EQ(h.probe_hash(key_a, 0, 60, 100, 200, &score, &move), r200::hash_exact);
  EXPECT_EQ(score, 5);
  // Another key with the same index: no answer, no move.
  EXPECT_EQ(h.probe_hash(key_b, 0, 0, -40, 40, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 0u);
}

TEST_F(HashStore, ShallowTierOneGivesItsMoveThenTierTwoAnswers) {
  h.store_hash(key_a, 0, 300, r200::hash_exact, 40, 1);  // tier 1
  h.store_hash(key_b, 0, 300, r200::hash_exact, 0, 2);   // key_a moves to tier 2
  r200::next_hash_age();
  // The slot holds key_b from the previous age, so it is replaced without demotion and key_a's
  // depth-300 entry stays in tier 2. Both tiers now hold key_a, at depths 60 and 300.
  h.store_hash(key_a, 0, 60, r200::hash_lower, 0, 3);  // tier 1 again, shallow
  int score = 0;
  u32 move = 0;
  EXPECT_EQ(h.probe_hash(key_a, 0, 240, -100, 100, &score, &move), r200::hash_exact);
  EXPECT_EQ(score, 40);
  // Tier 1 first supplies move 3, which the matching tier 2 entry then overrides.
  EXPECT_EQ(move, 1u);  // tier 2's move
  // Too deep for both: tier 2 has the key, its move is reported.
  EXPECT_EQ(h.probe_hash(key_a, 0, 360, -100, 100, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 1u);
}

// With no tier 2 entry for the key, the move found in tier 1 is not lost, so a caller can still
// use it after the miss.
TEST_F(HashStore, ShallowTierOneWithoutTierTwoKeepsTierOneMove) {
  h.store_hash(key_a, 0, 60, r200::hash_exact, 40, 5);
  int score = 0;
  u32 move = 0;
  EXPECT_EQ(h.probe_hash(key_a, 0, 240, -100, 100, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 5u);
}

// Going in, the ply is added to a mate score's magnitude, and coming out the reader's ply is
// subtracted, so one entry serves a position reached at different plies. 29744 and -29744 are
// still plain scores and pass unchanged.
TEST_F(HashStore, MateScoresAreStoredRelativeToTheNode) {
  EXPECT_EQ(core::score_to_hash(29991, 5), 29996);
  EXPECT_EQ(core::score_from_hash(29996, 3), 29993);
  EXPECT_EQ(core::score_to_hash(29744, 5), 29744);
  EXPECT_EQ(core::score_to_hash(-29744, 5), -29744);
  EXPECT_EQ(core::score_to_hash(-29991, 5), -29996);
  EXPECT_EQ(core::score_from_hash(-29996, 3), -29993);

  int score = 0;
  u32 move = 0;
  // A mate 9 plies from the root is 4 plies from this node at ply 5, stored as 30000 - 4 = 29996.
  // Read at ply 3 it becomes 29993, a mate 7 plies from the root.
  h.store_hash(key_a, 5, 60, r200::hash_exact, 30000 - 9, 1);
  EXPECT_EQ(e1(key_a).score, 29996);
  EXPECT_EQ(h.probe_hash(key_a, 3, 60, -100, 100, &score, &move), r200::hash_exact);
  EXPECT_EQ(score, 30000 - 7);
  h.store_hash(key_a, 5, 60, r200::hash_exact, -(30000 - 9), 1);
  EXPECT_EQ(e1(key_a).score, -29996);
  EXPECT_EQ(h.probe_hash(key_a, 3, 60, -100, 100, &score, &move), r200::hash_exact);
  EXPECT_EQ(score, -(30000 - 7));
  h.store_hash(key_a, 5, 60, r200::hash_exact, 29744, 1);
  EXPECT_EQ(e1(key_a).score, 29744);
  EXPECT_EQ(h.probe_hash(key_a, 3, 60, -100, 100, &score, &move), r200::hash_exact);
  EXPECT_EQ(score, 29744);
}

// clear_hash covers the tiers and the age, clear_pawn_hash the pawn tables; starting completely
// fresh takes both calls.
TEST_F(HashStore, ClearingEmptiesTheTables) {
  h.store_hash(key_a, 0, 60, r200::hash_exact, 1, 1);
  h.pawn_table[0][3].key_low = 42;
  h.pawn_table[1][5].score = -7;
  h.clear_hash();
  EXPECT_EQ(h.hash_age, 0);
  EXPECT_EQ(e1(key_a).word, 0u);
  EXPECT_EQ(h.pawn_table[0][3].key_low, 42u);  // pawn tables are cleared separately
  h.clear_pawn_hash();
  EXPECT_EQ(h.pawn_table[0][3].key_low, 0u);
  EXPECT_EQ(h.pawn_table[1][5].score, 0);
}

TEST_F(HashStore, PvMoveStoreAtDepthZero) {
  // pv_to_hash stores at ply 64, depth 0, lower bound, score 0.
  h.store_hash(key_a, 64, 0, r200::hash_lower, 0, 0x00345678u);
  int score = 0;
  u32 move = 0;
  // Depth 0 cannot satisfy a request for depth 60, so the placeholder score is not used as a
  // result and the entry serves only to hand back its move.
  EXPECT_EQ(h.probe_hash(key_a, 1, 60, -100, 100, &score, &move), r200::hash_miss);
  EXPECT_EQ(move, 0x00345678u);
}

}  // namespace
