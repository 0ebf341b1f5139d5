// The transposition and pawn tables of releases 1.77 and 1.85: sizing and
// its messages, the packed entry, the score bands, the probe's answers, ages
// and replacement, and resizing that keeps the old tables when the new ones
// cannot be had.  Also that the shared hash object takes the entries and
// sizing of 1.73 and 1.61.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/output.h"
#include "releases/r185/hash_table.h"
#include "core/hash_table.h"

namespace {

namespace r = vesk::r185;
namespace core = vesk::core;
using core::i32;
using core::u32;
using core::u64;

constexpr u32 white = 1, black = 0;

// Each test starts from a fresh object with 8 MB of tables.
class R185Hash : public ::testing::Test {
 protected:
  void SetUp() override {
    table.reset();
    vesk::platform::output_capture quiet;
    ASSERT_TRUE(table.set_hash_size(8));
  }
  void TearDown() override {
    core::hash_table_calloc = saved_calloc;
    table.reset();
  }

  struct probe_result {
    i32 answer;
    i32 score;
    u32 move;
    u32 threat;
  };
  probe_result probe(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32 pieces = 7) {
    probe_result p{0, -123456, 0xDEAD, 0xDEAD};
    p.answer = table.probe_hash(key, side, ply, depth, alpha, beta, &p.score, &p.move, pieces, &p.threat);
    return p;
  }
  const r::hash_entry& tier1_of(u64 key, u32 side) const {
    return table.tier1[vesk::r161_194a::table_key(key, side) & table.tier1_mask];
  }
  const r::hash_entry& tier2_of(u64 key, u32 side) const {
    return table.tier2[vesk::r161_194a::table_key(key, side) & table.tier2_mask];
  }

  r::hash_table table;
  decltype(core::hash_table_calloc) saved_calloc = core::hash_table_calloc;
};

// ---------------------------------------------------------------- sizing

TEST_F(R185Hash, SizesAndMessages) {
  struct sizing {
    long long asked;
    u32 tier1, tier2;
    const char* printed;
  };
  const sizing cases[] = {
      {64, 2097152, 1048576, ""},
      {8, 262144, 131072, ""},
      {9, 262144, 131072, ""},  // 589,824 entries fit: 393,216 and 196,608 round down
      {100, 4194304, 2097152, ""},
      {4, 262144, 131072,
       "invalid hash table size: 4\nMust be between 8 and 512 Mgbytes\nwill use 8 meg\n"},
      {-3, 262144, 131072,
       "invalid hash table size: -3\nMust be between 8 and 512 Mgbytes\nwill use 8 meg\n"},
      {1000, 1048576, 524288,
       "invalid hash table size: 1000\nMust be between 8 and 512 Mgbytes\nwill use 32 meg\n"},
      {513, 1048576, 524288,
       "invalid hash table size: 513\nMust be between 8 and 512 Mgbytes\nwill use 32 meg\n"},
  };
  for (const sizing& c : cases) {
    SCOPED_TRACE(c.asked);
    vesk::platform::output_capture cap;
    ASSERT_TRUE(table.set_hash_size(c.asked));
    EXPECT_EQ(cap.out, c.printed);
    EXPECT_EQ(table.tier1_size, c.tier1);
    EXPECT_EQ(table.tier2_size, c.tier2);
    EXPECT_EQ(table.tier1_mask, c.tier1 - 1);
    EXPECT_EQ(table.tier2_mask, c.tier2 - 1);
    EXPECT_EQ(table.pawn_size, 2048u);
    EXPECT_EQ(table.pawn_mask, 2047u);
    EXPECT_TRUE(table.allocated());
  }
  // The top of the range is taken as it is (not allocated here).
  const core::hash_layout top = r::hash_table::layout_for(512);
  EXPECT_EQ(top.tier1_size, 16777216u);
  EXPECT_EQ(top.tier2_size, 8388608u);
}

TEST_F(R185Hash, ProcessObjectStartsWithoutTables) {
  r::hash_tables.reset();
  EXPECT_FALSE(r::hash_tables.allocated());
  EXPECT_EQ(r::hash_tables.pawn_tables().table[0], nullptr);
  i32 s = 0;
  u32 m = 9, t = 0;
  EXPECT_EQ(r::hash_tables.probe_hash(1, white, 0, 16, -100, 100, &s, &m, 5, &t), r::hash_miss);
  EXPECT_EQ(m, 0u);
  r::hash_tables.store_hash(1, white, 0, 16, r::hash_exact, 5, 77, 0);  // nothing to store into
  {
    vesk::platform::output_capture quiet;
    ASSERT_TRUE(r::hash_tables.set_hash_size(8));
  }
  EXPECT_TRUE(r::hash_tables.allocated());
  EXPECT_NE(r::hash_tables.pawn_tables().table[1], nullptr);
  EXPECT_EQ(r::hash_tables.pawn_tables().mask, 2047u);
  r::hash_tables.reset();
}

// ---------------------------------------------------------------- the entry

TEST_F(R185Hash, EntryWordLayout) {
  struct layout_case {
    u32 side;
    i32 depth, bound, score, threat, age;
    u32 word;
  };
  const layout_case cases[] = {
      // bound | draft << 4 | magnitude << 10 | sign << 26 | flag << 27 | age << 28
      {white, 87, r::hash_exact, 1234, 1, 5, 8u | 5u << 4 | 1234u << 10 | 1u << 27 | 5u << 28},
      {black, 16, r::hash_upper, -7, 0, 7, 2u | 1u << 4 | 7u << 10 | 1u << 26 | 7u << 28},
      {white, 0, r::hash_lower, 0, 0, 1, 4u | 0u << 4 | 1u << 26 | 1u << 28},  // 0 has the sign bit
      {white, 15, r::hash_lower, 1, 0, 2, 4u | 1u << 10 | 2u << 28},           // 15/16 ply: draft 0
      {white, 63 * 16 + 15, r::hash_exact, 3, 0, 3, 8u | 63u << 4 | 3u << 10 | 3u << 28},
      {white, 64 * 16, r::hash_exact, 3, 0, 3, 8u | 63u << 4 | 3u << 10 | 3u << 28},  // stored as 63
      {white, 200 * 16, r::hash_exact, 3, 0, 3, 8u | 63u << 4 | 3u << 10 | 3u << 28},
      {white, -40, r::hash_exact, 3, 0, 3, 8u | 3u << 10 | 3u << 28},  // below 0 plies: 0
      {white, 32, r::hash_exact, 30000, 0, 4, 8u | 2u << 4 | 30000u << 10 | 4u << 28},
  };
  const u64 key = 0x0123456789ABCDEFULL;
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.depth);
    table.clear_hash();
    table.hash_age = static_cast<u32>(c.age);
    table.store_hash(key, c.side, 0, c.depth, c.bound, c.score, 0x00C0FFEEu, static_cast<u32>(c.threat));
    const r::hash_entry& e = tier1_of(key, c.side);
    EXPECT_EQ(e.check, c.side == white ? 0x89ABCDEFu : ~0x89ABCDEFu);
    EXPECT_EQ(e.zero, 0u);
    EXPECT_EQ(e.move, 0x00C0FFEEu);
    EXPECT_EQ(e.word, c.word) << std::hex << e.word << " " << c.word;
    EXPECT_EQ(e.score(), c.score);
  }
  // The high key word takes no part: keys equal in their low word are one position.
  table.clear_hash();
  table.store_hash(0x1111111100000042ULL, white, 0, 32, r::hash_exact, 55, 9, 0);
  EXPECT_EQ(probe(0x2222222200000042ULL, white, 0, 32, -100, 100).answer, r::hash_exact);
}

TEST_F(R185Hash, ScoreBands) {
  struct band_case {
    i32 score, store_ply, stored, probe_ply, read;
  };
  const band_case cases[] = {
      {29990, 5, 29995, 7, 29988},     // mate: the ply alone
      {-29990, 5, -29995, 7, -29988},
      {29746, 0, 29746, 3, 29743},
      {-29746, 2, -29748, 2, -29746},
      {29745, 5, 29751, 5, 29746},     // the bitbase band stores it, the mate band reads it back
      {6000, 3, 6004, 3, 6000},        // bitbase: one ply more
      {6000, 3, 6004, 9, 5994},
      {-6000, 3, -6004, 1, -6002},
      {5001, 0, 5002, 0, 5001},
      {5000, 9, 5000, 2, 5000},        // ordinary scores pass unchanged
      {-5000, 9, -5000, 2, -5000},
      {-5001, 0, -5002, 0, -5001},
      {0, 40, 0, 3, 0},
  };
  for (const band_case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(r::score_to_hash(c.score, c.store_ply), c.stored);
    EXPECT_EQ(r::score_from_hash(c.stored, c.probe_ply), c.read);
    // Through the table: an exact entry reads back the same way.
    table.clear_hash();
    table.store_hash(42, white, c.store_ply, 48, r::hash_exact, c.score, 1, 0);
    EXPECT_EQ(tier1_of(42, white).score(), c.stored);
    const probe_result p = probe(42, white, c.probe_ply, 48, -30000, 30000);
    EXPECT_EQ(p.answer, r::hash_exact);
    EXPECT_EQ(p.score, c.read);
  }
}

// ---------------------------------------------------------------- probing

TEST_F(R185Hash, ProbeAnswers) {
  // An entry of draft 4 (depth 64) with score 10, probed for depth 96 (d = 6)
  // unless said otherwise.  R = 3 when d > 8 (fewer than 3 pieces) or d > 6
  // (3 pieces or more), else 2.
  struct probe_case {
    const char* what;
    i32 bound, stored_depth, score, probe_depth, alpha, beta, pieces, answer, score_out;
  };
  const probe_case cases[] = {
      {"upper bound at or below alpha", r::hash_upper, 64, 10, 64, 10, 50, 5, r::hash_upper, 10},
      {"upper bound above alpha", r::hash_upper, 64, 11, 64, 10, 50, 5, r::hash_null_useless, 0},
      {"lower bound at or above beta", r::hash_lower, 64, 50, 64, 10, 50, 5, r::hash_lower, 50},
      {"lower bound below beta", r::hash_lower, 64, 49, 64, 10, 50, 5, r::hash_miss, 0},
      {"exact, any window", r::hash_exact, 64, 30, 64, 100, 200, 5, r::hash_exact, 30},
      {"deeper entry answers a shallower probe", r::hash_exact, 96, 30, 64, 0, 1, 5, r::hash_exact, 30},
      {"too shallow: no cut-off", r::hash_exact, 64, 30, 96, 0, 1, 5, r::hash_miss, 0},
      {"too shallow upper bound, d - R = 4 <= 4, score < beta", r::hash_upper, 64, 10, 96, 0, 50, 5,
       r::hash_null_useless, 0},
      {"the same with score = beta", r::hash_upper, 64, 10, 96, 0, 10, 5, r::hash_miss, 0},
      {"d = 7 with 3 pieces: R = 3, 4 <= 4", r::hash_upper, 64, 10, 112, 0, 50, 3,
       r::hash_null_useless, 0},
      {"d = 7 with 2 pieces: R = 2, 5 > 4", r::hash_upper, 64, 10, 112, 0, 50, 2, r::hash_miss, 0},
      {"d = 9 with 2 pieces: R = 3, 6 > 4", r::hash_upper, 64, 10, 144, 0, 50, 2, r::hash_miss, 0},
      {"d = 6 with 2 pieces: R = 2, 4 <= 4", r::hash_upper, 64, 10, 96, 0, 50, 2,
       r::hash_null_useless, 0},
      {"a lower bound never says null move useless", r::hash_lower, 64, -500, 96, 0, 50, 5,
       r::hash_miss, 0},
  };
  const u64 key = 0xFEDCBA9876543210ULL;
  for (const probe_case& c : cases) {
    SCOPED_TRACE(c.what);
    table.clear_hash();
    table.store_hash(key, black, 3, c.stored_depth, c.bound, c.score, 0x1234, 1);
    const probe_result p = probe(key, black, 3, c.probe_depth, c.alpha, c.beta, c.pieces);
    EXPECT_EQ(p.answer, c.answer);
    EXPECT_EQ(p.move, 0x1234u) << "the move of a matching entry, cut-off or not";
    EXPECT_EQ(p.threat, 1u);
    if (c.answer > 0) {
      EXPECT_EQ(p.score, c.score_out);
    }
    // The other side to move never finds it.
    const probe_result q = probe(key, white, 3, c.probe_depth, c.alpha, c.beta, c.pieces);
    EXPECT_EQ(q.answer, r::hash_miss);
    EXPECT_EQ(q.move, 0u);
  }
}

TEST_F(R185Hash, TierTwoAnswersAndKeepsTheHint) {
  const u64 a = 5, b = 5 + 262144;  // one slot in each tier
  table.hash_age = 1;
  table.store_hash(a, white, 0, 160, r::hash_upper, 10, 0xA, 0);  // draft 10 into tier 1
  table.hash_age = 2;
  table.store_hash(b, white, 0, 160, r::hash_exact, 20, 0xB, 1);  // as deep: replaces, a moves down
  EXPECT_EQ(tier1_of(b, white).move, 0xBu);
  EXPECT_EQ(tier2_of(a, white).move, 0xAu);
  // a is found in tier 2 with its cut-off and its null-move hint.
  EXPECT_EQ(probe(a, white, 0, 160, 10, 50).answer, r::hash_upper);
  const probe_result hint = probe(a, white, 0, 256, 0, 50, 5);  // d = 16, R = 3: 13 > 10
  EXPECT_EQ(hint.answer, r::hash_miss);
  EXPECT_EQ(probe(a, white, 0, 192, 0, 50, 5).answer, r::hash_null_useless);  // d = 12: 9 <= 10
  EXPECT_EQ(probe(a, white, 0, 192, 0, 50, 5).move, 0xAu);

  // An entry replaced by a result for its own position is not moved down.
  table.clear_hash();
  table.hash_age = 3;
  table.store_hash(b, white, 0, 64, r::hash_exact, 20, 0xB, 0);
  table.store_hash(b, white, 0, 64, r::hash_upper, 10, 0xC, 0);
  EXPECT_EQ(tier1_of(b, white).move, 0xCu);
  EXPECT_EQ(tier2_of(b, white).move, 0u);

  // Both tiers hold b: tier 1 an upper bound of draft 4 (age 3), tier 2 a
  // shallower exact entry of age 4.  Tier 1's hint survives tier 2, which
  // has none of its own; tier 2 answers where tier 1 cannot cut.
  table.hash_age = 4;
  table.store_hash(b, white, 0, 16, r::hash_exact, 20, 0xD, 0);
  EXPECT_EQ(tier1_of(b, white).move, 0xCu);
  EXPECT_EQ(tier2_of(b, white).move, 0xDu);
  const probe_result deep = probe(b, white, 0, 96, 0, 50, 5);
  EXPECT_EQ(deep.answer, r::hash_null_useless);
  EXPECT_EQ(deep.move, 0xDu) << "the move of the last matching entry";
  const probe_result shallow = probe(b, white, 0, 16, 0, 50, 5);
  EXPECT_EQ(shallow.answer, r::hash_exact);
  EXPECT_EQ(shallow.score, 20);
}

// ---------------------------------------------------------------- ages and replacement

TEST_F(R185Hash, AgesAndReplacement) {
  const u64 a = 77, b = 77 + 262144;  // the same tier-1 slot
  const u32 b_check = static_cast<u32>(b);

  // Another age and a shallower result: tier 2, tier 1 intact.
  table.hash_age = 1;
  table.store_hash(a, white, 0, 160, r::hash_exact, 1, 0xA, 0);
  table.hash_age = 2;
  table.store_hash(b, white, 0, 144, r::hash_exact, 2, 0xB, 0);
  EXPECT_EQ(tier1_of(a, white).move, 0xAu);
  EXPECT_EQ(tier1_of(a, white).age(), 1u);
  EXPECT_EQ(tier2_of(b, white).check, b_check);
  EXPECT_EQ(tier2_of(b, white).age(), 2u);

  // Another age and as deep a result: tier 1, the old entry moves to tier 2.
  table.store_hash(b, white, 0, 160, r::hash_exact, 3, 0xB2, 0);
  EXPECT_EQ(tier1_of(a, white).move, 0xB2u);
  EXPECT_EQ(tier2_of(a, white).move, 0xAu);

  // The current age: always replaced, even by a shallower result.
  table.store_hash(a, white, 0, 16, r::hash_exact, 4, 0xA2, 0);
  EXPECT_EQ(tier1_of(a, white).move, 0xA2u);
  EXPECT_EQ(tier1_of(a, white).draft(), 1);
  EXPECT_EQ(tier2_of(b, white).move, 0xB2u) << "the replaced entry moves to tier 2";

  // The age sequence: the search counter divided by 3, modulo 8, 0 read as 1.
  table.reset();
  std::vector<u32> ages;
  for (int i = 0; i < 27; ++i) {
    table.next_hash_age();
    ages.push_back(table.hash_age);
  }
  const std::vector<u32> expected = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4,
                                     5, 5, 5, 6, 6, 6, 7, 7, 7, 1, 1, 1, 1};
  EXPECT_EQ(ages, expected);
  // The counter wraps past 65,535 to 1, never 0.
  table.search_counter = 65535;
  table.next_hash_age();
  EXPECT_EQ(table.search_counter, 1u);
  EXPECT_EQ(table.hash_age, 1u);
}

TEST_F(R185Hash, ClearingEmptiesEachKindOfTable) {
  table.store_hash(9, white, 0, 64, r::hash_exact, 5, 3, 0);
  table.pawn_table[1][7].key_low = 99;
  table.clear_pawn_hash();
  EXPECT_EQ(table.pawn_table[1][7].key_low, 0u);
  EXPECT_EQ(probe(9, white, 0, 64, -1, 1).answer, r::hash_exact) << "clear_pawn_hash keeps the tiers";
  table.hash_age = 6;
  table.clear_hash();
  EXPECT_EQ(probe(9, white, 0, 64, -1, 1).answer, r::hash_miss);
  EXPECT_EQ(probe(9, white, 0, 64, -1, 1).move, 0u);
  EXPECT_EQ(table.hash_age, 6u) << "clearing keeps the age";
}

// ---------------------------------------------------------------- resizing

void* refuse_large(std::size_t count, std::size_t size) {
  return count * size > (16u << 20) ? nullptr : std::calloc(count, size);
}
void* refuse_all(std::size_t, std::size_t) { return nullptr; }

TEST_F(R185Hash, ResizingKeepsOnlyTheNewTablesOrTheOldOnes) {
  vesk::platform::output_capture cap;
  ASSERT_TRUE(table.set_hash_size(16));
  ASSERT_TRUE(table.set_hash_size(32));
  EXPECT_EQ(table.tier1_size, 1048576u);
  EXPECT_EQ(table.tier2_size, 524288u);
  table.store_hash(1234, white, 0, 64, r::hash_exact, 17, 5, 0);

  // The new tables cannot be had: the old ones and their sizes stay, with their entries.
  core::hash_table_calloc = refuse_large;
  cap.out.clear();
  EXPECT_FALSE(table.set_hash_size(64));
  EXPECT_EQ(cap.out, "hash tables of 64 meg cannot be allocated; the tables in use are kept\n");
  EXPECT_EQ(table.tier1_size, 1048576u);
  EXPECT_EQ(table.tier1_mask, 1048575u);
  EXPECT_TRUE(table.allocated());
  EXPECT_EQ(probe(1234, white, 0, 64, -1, 1).score, 17);

  // A size that can be had still works.
  core::hash_table_calloc = saved_calloc;
  ASSERT_TRUE(table.set_hash_size(8));
  EXPECT_EQ(table.tier1_size, 262144u);
  EXPECT_EQ(probe(1234, white, 0, 64, -1, 1).answer, r::hash_miss) << "new tables are empty";

  // Without tables before: none after, and the table is simply not used.
  table.reset();
  core::hash_table_calloc = refuse_all;
  EXPECT_FALSE(table.set_hash_size(8));
  EXPECT_FALSE(table.allocated());
  table.store_hash(1234, white, 0, 64, r::hash_exact, 17, 5, 0);
  EXPECT_EQ(probe(1234, white, 0, 64, -1, 1).answer, r::hash_miss);

  // free_hash releases the tables and may be called again.
  core::hash_table_calloc = saved_calloc;
  ASSERT_TRUE(table.set_hash_size(8));
  table.free_hash();
  EXPECT_FALSE(table.allocated());
  table.free_hash();
  EXPECT_EQ(probe(1234, white, 0, 64, -1, 1).answer, r::hash_miss);
}

// ---------------------------------------------------------------- older entries and sizes

// 1.73: 24-byte entries, 65,536 pawn entries, 512 above the top.
struct entry_173 {
  u32 key_low, key_high, move;
  std::uint16_t depth;
  std::uint8_t bound, age, threat, pad[3];
  i32 score;
};
static_assert(sizeof(entry_173) == 24);
struct pawn_entry_173 {
  u64 key;
  std::int16_t score;
  std::uint8_t shelter[4], files[3], pad;
  u64 passed[2], outposts[2];
};
struct traits_173 {
  using tier_entry = entry_173;
  using pawn_entry = pawn_entry_173;
  static constexpr u32 above_top_megabytes = 512;
  static constexpr core::hash_layout layout(long long mb) {
    const u32 m = static_cast<u32>(mb);
    return core::tier_layout(m, static_cast<u64>(m) << 20, sizeof(entry_173), 65536);
  }
};

// 1.61: 16-byte entries, 64-byte pawn entries, megabytes of 1,024,000 bytes.
struct pawn_entry_161 {
  unsigned char bytes[64];
};
struct traits_161 {
  using tier_entry = r::hash_entry;  // same size; its own packing
  using pawn_entry = pawn_entry_161;
  static constexpr core::hash_layout layout(long long mb) {
    const u64 b = static_cast<u64>(mb) * 1024000ULL;
    core::hash_layout l{};
    l.megabytes = static_cast<u32>(mb);
    l.tier1_size = static_cast<u32>(core::largest_power_of_two_not_above((2 * b / 3) / 16));
    l.tier2_size = static_cast<u32>(core::largest_power_of_two_not_above((b / 3) / 16));
    l.pawn_size = 32768;
    return l;
  }
};

TEST(R185HashShapes, OlderEntriesAndSizesFitTheSharedObject) {
  using t173 = core::basic_hash_table<traits_173>;
  struct expect {
    long long mb;
    u32 tier1, tier2;
  };
  for (const expect& e : {expect{128, 1u << 21, 1u << 20}, expect{8, 1u << 17, 1u << 16},
                          expect{512, 1u << 23, 1u << 22}}) {
    EXPECT_EQ(t173::layout_for(e.mb).tier1_size, e.tier1) << e.mb;
    EXPECT_EQ(t173::layout_for(e.mb).tier2_size, e.tier2) << e.mb;
  }
  {
    vesk::platform::output_capture cap;
    EXPECT_EQ(r::checked_hash_megabytes(600, traits_173::above_top_megabytes), 512u);
    EXPECT_EQ(cap.out, "invalid hash table size: 600\nMust be between 8 and 512 Mgbytes\nwill use 512 meg\n");
  }

  using t161 = core::basic_hash_table<traits_161>;
  for (const expect& e : {expect{8, 262144, 131072}, expect{16, 524288, 262144},
                          expect{64, 2097152, 1048576}}) {
    EXPECT_EQ(t161::layout_for(e.mb).tier1_size, e.tier1) << e.mb;
    EXPECT_EQ(t161::layout_for(e.mb).tier2_size, e.tier2) << e.mb;
  }

  // Allocated, cleared and resized with their own entry sizes.
  t173 h173;
  ASSERT_TRUE(h173.realloc_hash(t173::layout_for(8)));
  h173.pawn_table[1][65535].key = 5;
  h173.tier2[65535].score = 9;
  h173.clear_pawn_hash();
  h173.clear_tiers();
  EXPECT_EQ(h173.pawn_table[1][65535].key, 0u);
  EXPECT_EQ(h173.tier2[65535].score, 0);
  t161 h161;
  ASSERT_TRUE(h161.realloc_hash(t161::layout_for(16)));
  ASSERT_TRUE(h161.realloc_hash(t161::layout_for(8)));
  EXPECT_EQ(h161.tier1_size, 262144u);
  h161.pawn_table[0][32767].bytes[63] = 1;
  h161.clear_pawn_hash();
  EXPECT_EQ(h161.pawn_table[0][32767].bytes[63], 0);
}

}  // namespace
