// The hash tables of release 1.73: 24-byte tier entries sized up to 512 MB,
// store and probe with their replacement, score bands and null-move hint,
// and the 56-byte pawn entry with the four shelter counters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/hash_table.h"
#include "core/pawns.h"
#include "platform/output.h"
#include "releases/r173/hash_table.h"

namespace {

namespace r = vesk::r173;
namespace core = vesk::core;
using core::i32;
using core::u32;
using core::u64;

class R173Hash : public ::testing::Test {
 protected:
  void SetUp() override { r::reset_hash_tables(); }
  void TearDown() override {
    core::hash_table_calloc = saved_calloc;
    r::reset_hash_tables();
  }
  static bool resize(long long mb, std::string* printed = nullptr) {
    vesk::platform::output_capture cap;
    const bool ok = r::set_hash_size(mb);
    if (printed) *printed = cap.out;
    return ok;
  }
  static r::hash_table& t() { return r::hash_tables; }

  struct probe_result {
    i32 answer;
    i32 score;
    u32 move;
    u32 threat;
  };
  static probe_result probe(u64 key, u32 side, i32 ply, i32 depth, i32 alpha, i32 beta, i32 pieces = 5) {
    probe_result p{0, -1, 0xFFFFu, 9};
    p.answer = t().probe_hash(key, side, ply, depth, alpha, beta, &p.score, &p.move, pieces, &p.threat);
    return p;
  }

  decltype(core::hash_table_calloc) saved_calloc = core::hash_table_calloc;
};

TEST_F(R173Hash, SizesAndMessages) {
  EXPECT_FALSE(t().allocated());
  struct sizing {
    long long asked;
    u32 tier1, tier2;
    const char* printed;
  };
  const sizing cases[] = {
      {128, 1u << 21, 1u << 20, ""},
      {8, 1u << 17, 1u << 16, ""},
      {512, 1u << 23, 1u << 22, ""},
      {4, 1u << 17, 1u << 16,
       "invalid hash table size: 4\nMust be between 8 and 512 Mgbytes\nwill use 8 meg\n"},
      {600, 1u << 23, 1u << 22,
       "invalid hash table size: 600\nMust be between 8 and 512 Mgbytes\nwill use 512 meg\n"},
      {100, 1u << 21, 1u << 20, ""},  // 4,369,066 entries: 2,912,711 and 1,456,355
  };
  for (const sizing& c : cases) {
    SCOPED_TRACE(c.asked);
    std::string printed;
    ASSERT_TRUE(resize(c.asked, &printed));
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(t().tier1_size, c.tier1);
    EXPECT_EQ(t().tier2_size, c.tier2);
    EXPECT_EQ(t().tier1_mask, c.tier1 - 1);
    EXPECT_EQ(t().pawn_size, 65536u);
    EXPECT_TRUE(t().allocated());
  }
}

void* refuse_large(std::size_t count, std::size_t size) {
  return count * size > (16u << 20) ? nullptr : std::calloc(count, size);
}

TEST_F(R173Hash, ResizingThatFailsKeepsTheTables) {
  ASSERT_TRUE(resize(8));
  t().store_hash(99, 1, 0, 64, r::hash_exact, 17, 5, 0);
  core::hash_table_calloc = refuse_large;
  std::string printed;
  EXPECT_FALSE(resize(256, &printed));
  EXPECT_EQ(printed, "hash tables of 256 meg cannot be allocated; the tables in use are kept\n");
  EXPECT_EQ(t().tier1_size, 1u << 17);
  EXPECT_EQ(probe(99, 1, 0, 64, -100, 100).answer, r::hash_exact);
}

TEST_F(R173Hash, StoreAndProbe) {
  ASSERT_TRUE(resize(8));
  t().hash_age = 1;
  const u64 key = 0x0123456789ABCDEFULL;

  // A shallower entry gives its move and no cut-off.
  t().store_hash(key, 1, 0, 16, r::hash_exact, 33, 0x00081C0C, 1);
  probe_result p = probe(key, 1, 0, 32, -100, 100);
  EXPECT_EQ(p.answer, r::hash_miss);
  EXPECT_EQ(p.move, 0x00081C0Cu);
  EXPECT_EQ(p.threat, 1u);
  EXPECT_EQ(p.score, -1) << "no score without a cut-off";
  p = probe(key, 1, 0, 16, -100, 100);
  EXPECT_EQ(p.answer, r::hash_exact);
  EXPECT_EQ(p.score, 33);

  // The same key with the other side to move is another entry.
  p = probe(key, 0, 0, 16, -100, 100);
  EXPECT_EQ(p.answer, r::hash_miss);
  EXPECT_EQ(p.move, 0u);
  t().store_hash(key, 0, 0, 16, r::hash_exact, -5, 7, 0);
  EXPECT_EQ(probe(key, 0, 0, 16, -100, 100).score, -5);
  EXPECT_EQ(probe(key, 1, 0, 16, -100, 100).score, 33);

  // Bounds decide only outside the window.
  struct bound_case {
    i32 bound, score, alpha, beta, answer;
  };
  const bound_case bounds[] = {
      {r::hash_upper, 10, 10, 50, r::hash_upper},
      {r::hash_upper, 11, 10, 50, r::hash_null_useless},  // no cut-off, only the hint
      {r::hash_lower, 50, 10, 50, r::hash_lower},  {r::hash_lower, 49, 10, 50, r::hash_miss},
      {r::hash_exact, 30, 10, 50, r::hash_exact},
  };
  for (const bound_case& b : bounds) {
    t().clear_hash();
    t().store_hash(key, 1, 0, 64, b.bound, b.score, 0, 0);
    EXPECT_EQ(probe(key, 1, 0, 64, b.alpha, b.beta, 2).answer, b.answer) << b.bound << " " << b.score;
  }

  // After clear_hash every probe misses.
  t().clear_hash();
  p = probe(key, 1, 0, 16, -100, 100);
  EXPECT_EQ(p.answer, r::hash_miss);
  EXPECT_EQ(p.move, 0u);
}

// An upper bound tells the null-move search when a null move is not worth
// trying: unless depth - R > stored depth or the stored score reaches beta,
// with R = 48 beyond depth 96 (128 with fewer than 3 pieces), else 32.
TEST_F(R173Hash, NullMoveHint) {
  ASSERT_TRUE(resize(8));
  const u64 key = 0xFEEDFACECAFEBEEFULL;
  struct hint_case {
    const char* what;
    i32 stored_depth, stored_score, depth, beta, pieces, answer;
  };
  const hint_case cases[] = {
      {"64 - 32 <= 40, 10 < 50", 40, 10, 64, 50, 5, r::hash_null_useless},
      {"the stored score reaches beta", 40, 50, 64, 50, 5, r::hash_miss},
      {"too shallow: 80 - 32 > 40", 40, 10, 80, 50, 5, r::hash_miss},
      {"R = 48 beyond 96 with 3 pieces", 64, 10, 112, 50, 3, r::hash_null_useless},
      {"R = 32 at 112 with 2 pieces", 64, 10, 112, 50, 2, r::hash_miss},
      {"R = 48 beyond 128 with 2 pieces", 96, 10, 144, 50, 2, r::hash_null_useless},
  };
  for (const hint_case& c : cases) {
    t().clear_hash();
    t().store_hash(key, 1, 0, c.stored_depth, r::hash_upper, c.stored_score, 0, 0);
    EXPECT_EQ(probe(key, 1, 0, c.depth, -1000, c.beta, c.pieces).answer, c.answer) << c.what;
  }

  // Both tiers holding the position: a hint of either counts, and tier 2
  // never takes tier 1's back.  (A shallower store of the same search goes
  // to tier 2.)
  t().hash_age = 1;
  t().clear_hash();
  t().store_hash(key, 1, 0, 40, r::hash_upper, 10, 0, 0);  // tier 1: hint
  t().store_hash(key, 1, 0, 20, r::hash_lower, 10, 0, 0);  // tier 2: none
  EXPECT_EQ(probe(key, 1, 0, 64, -1000, 50).answer, r::hash_null_useless);
  t().clear_hash();
  t().store_hash(key, 1, 0, 64, r::hash_lower, 10, 0, 0);  // tier 1: none
  t().store_hash(key, 1, 0, 40, r::hash_upper, 10, 0, 0);  // tier 2: hint
  EXPECT_EQ(probe(key, 1, 0, 64, -1000, 50).answer, r::hash_null_useless);
}

TEST_F(R173Hash, ScoresRelativeToTheNode) {
  ASSERT_TRUE(resize(8));
  struct band_case {
    i32 score, store_ply, stored, read_ply, read;
  };
  const band_case cases[] = {
      {29990, 4, 29994, 6, 29988},     // mate
      {-29990, 4, -29994, 6, -29988},  // mated
      {6000, 4, 6005, 6, 5998},        // bitbase band: one ply more each way
      {-6000, 4, -6005, 6, -5998},
      {5000, 4, 5000, 6, 5000},
      {-37, 4, -37, 6, -37},
  };
  const u64 key = 0x1111222233334444ULL;
  for (const band_case& c : cases) {
    t().clear_hash();
    t().store_hash(key, 1, c.store_ply, 64, r::hash_exact, c.score, 0, 0);
    const r::hash_entry& e = t().tier1[static_cast<u32>(key) & t().tier1_mask];
    EXPECT_EQ(e.score, c.stored) << c.score;
    EXPECT_EQ(probe(key, 1, c.read_ply, 64, -30000, 30000).score, c.read) << c.score;
  }
}

TEST_F(R173Hash, DepthsOutsideTheField) {
  ASSERT_TRUE(resize(8));
  const u64 key = 0x5555666677778888ULL;
  // 1024 and more store nothing.
  t().store_hash(key, 1, 0, 1024, r::hash_exact, 1, 3, 0);
  EXPECT_EQ(probe(key, 1, 0, 16, -100, 100).move, 0u);
  // Below 0 the depth is kept as 0: it never grows into a depth that cuts
  // the probes of real plies.
  t().store_hash(key, 1, 0, -16, r::hash_lower, 500, 3, 0);
  const r::hash_entry& e = t().tier1[static_cast<u32>(key) & t().tier1_mask];
  EXPECT_EQ(e.depth, 0);
  const probe_result p = probe(key, 1, 0, 16, -100, 100);
  EXPECT_EQ(p.answer, r::hash_miss);
  EXPECT_EQ(p.move, 3u);
  // A probe outside 0..1023 answers 0 and writes nothing.
  for (const i32 depth : {-1, 1024}) {
    const probe_result q = probe(key, 1, 0, depth, -100, 100);
    EXPECT_EQ(q.answer, 0) << depth;
    EXPECT_EQ(q.move, 0xFFFFu) << depth;
  }
}

TEST_F(R173Hash, ReplacementBetweenTheTiers) {
  ASSERT_TRUE(resize(8));
  const u32 tier1 = t().tier1_size, tier2 = t().tier2_size;
  const u64 a = 0x10, b = a + tier1;  // the same tier-1 entry; tier 2 too (tier2 < tier1)
  ASSERT_EQ(b & (tier2 - 1), a & (tier2 - 1));
  const auto e1 = [&]() -> const r::hash_entry& { return t().tier1[a & (tier1 - 1)]; };
  const auto e2 = [&]() -> const r::hash_entry& { return t().tier2[a & (tier2 - 1)]; };

  // An entry of this search that is deeper keeps tier 1; the new one goes to tier 2.
  t().hash_age = 3;
  t().store_hash(a, 1, 0, 64, r::hash_exact, 1, 11, 0);
  t().store_hash(b, 1, 0, 32, r::hash_exact, 2, 22, 0);
  EXPECT_EQ(e1().move, 11u);
  EXPECT_EQ(e2().move, 22u);
  EXPECT_EQ(e2().age, 3);
  // As deep or deeper: the new one takes tier 1 and the other moves to tier 2 unchanged.
  t().store_hash(b, 1, 0, 64, r::hash_lower, 3, 33, 1);
  EXPECT_EQ(e1().move, 33u);
  EXPECT_EQ(e1().threat, 1);
  EXPECT_EQ(e2().move, 11u);
  EXPECT_EQ(e2().depth, 64);
  EXPECT_EQ(e2().age, 3);
  // The same position stored again stays alone in tier 1.
  t().store_hash(b, 1, 0, 80, r::hash_exact, 4, 44, 0);
  EXPECT_EQ(e1().move, 44u);
  EXPECT_EQ(e2().move, 11u);
  // An entry of an earlier search gives way to any depth.
  t().next_hash_age();
  EXPECT_EQ(t().hash_age, 4u);
  t().store_hash(a, 1, 0, 16, r::hash_exact, 5, 55, 0);
  EXPECT_EQ(e1().move, 55u);
  EXPECT_EQ(e1().age, 4);
  EXPECT_EQ(e2().move, 44u);
  EXPECT_EQ(probe(b, 1, 0, 80, -100, 100).score, 4) << "found in tier 2";

  // The age runs 1 to 7 and round again; a new game's 0 counts as current.
  t().hash_age = 0;
  for (u32 want : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 1u}) {
    t().next_hash_age();
    EXPECT_EQ(t().hash_age, want);
  }
}

TEST_F(R173Hash, PawnEntryHoldsTheShelterCounters) {
  core::pawn_info_record info;
  info.open_files = 0x01;          // a
  info.half_open_files[1] = 0x81;  // no White pawn: a, h
  info.half_open_files[0] = 0x03;  // no Black pawn: a, b
  info.passers[1] = 1ULL << 28;
  info.passers[0] = 1ULL << 49;
  info.outposts[1] = 1ULL << 27;
  info.outposts[0] = 1ULL << 36;
  info.shelter_gaps[1][core::shelter_king_side] = 16;
  info.shelter_gaps[1][core::shelter_queen_side] = 12;
  info.shelter_gaps[0][core::shelter_king_side] = 55;
  info.shelter_gaps[0][core::shelter_queen_side] = 49;
  r::pawn_hash_entry e{};
  r::store_pawn_entry(e, 0xFEDCBA9876543210ULL, 70000, info);
  EXPECT_EQ(e.score, 70000 - 65536);
  EXPECT_EQ(e.open_files, 0x80);
  EXPECT_EQ(e.no_white_pawn_files, 0x81);
  EXPECT_EQ(e.no_black_pawn_files, 0xC0);
  EXPECT_EQ(e.shelter[0], 16);
  EXPECT_EQ(e.shelter[1], 12);
  EXPECT_EQ(e.shelter[2], 55);
  EXPECT_EQ(e.shelter[3], 49);
  EXPECT_TRUE(r::pawn_entry_matches(e, 0xFEDCBA9876543210ULL));

  core::pawn_info_record back;
  EXPECT_EQ(r::load_pawn_entry(e, back), 70000 - 65536);
  EXPECT_EQ(back.open_files, info.open_files);
  EXPECT_EQ(back.half_open_files[0], info.half_open_files[0]);
  EXPECT_EQ(back.half_open_files[1], info.half_open_files[1]);
  EXPECT_EQ(back.passers[0], info.passers[0]);
  EXPECT_EQ(back.passers[1], info.passers[1]);
  EXPECT_EQ(back.outposts[0], info.outposts[0]);
  EXPECT_EQ(back.outposts[1], info.outposts[1]);
  for (int c = 0; c < 2; ++c)
    for (int w = 0; w < 2; ++w) EXPECT_EQ(back.shelter_gaps[c][w], info.shelter_gaps[c][w]);
}

}  // namespace
