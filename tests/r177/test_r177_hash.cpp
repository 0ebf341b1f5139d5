// The hash tables of release 1.77: 1.85's tiers with 65,536 pawn entries a
// side to move at every size, the 48-byte pawn entry with the a-file in bit
// 0x80 of its file masks, what the pawn term writes into it and reads back,
// and resizing through realloc_hash (new tables first; a failure is reported
// and the tables in use stay).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "core/hash_table.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r177/config.h"
#include "releases/r177/eval.h"
#include "releases/r177/hash_table.h"
#include "releases/r177/position.h"

namespace {

namespace r = vesk::r177;
namespace core = vesk::core;
using core::i32;
using core::u32;
using core::u64;
using core::u8;

int sq(const char* name) { return core::square_from_text(name[0], name[1]); }
u64 bit(const char* name) { return 1ULL << sq(name); }

class R177Hash : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::init_masks();
    core::build_attack_tables();
  }
  void SetUp() override {
    r::set_ini_defaults();
    r::reset_eval_state();
  }
  void TearDown() override {
    core::hash_table_calloc = saved_calloc;
    r::reset_eval_state();
  }
  bool resize(long long mb, std::string* printed = nullptr) {
    vesk::platform::output_capture cap;
    const bool ok = r::hash_tables.set_hash_size(mb);
    if (printed) *printed = cap.out;
    return ok;
  }
  const r::pawn_hash_entry& pawn_entry_of(const r::position& p) const {
    return r::hash_tables.pawn_table[p.side == 1 ? 1 : 0][static_cast<u32>(p.pawn_key) & r::hash_tables.pawn_mask];
  }

  decltype(core::hash_table_calloc) saved_calloc = core::hash_table_calloc;
};

TEST_F(R177Hash, SizesAndMessages) {
  EXPECT_FALSE(r::hash_tables.allocated()) << "no tables before the first set_hash_size";
  struct sizing {
    long long asked;
    u32 tier1, tier2;
    const char* printed;
  };
  const sizing cases[] = {
      {32, 1048576, 524288, ""},
      {64, 2097152, 1048576, ""},
      {8, 262144, 131072, ""},
      {4, 262144, 131072, "invalid hash table size: 4\nMust be between 8 and 512 Mgbytes\nwill use 8 meg\n"},
      {1000, 1048576, 524288,
       "invalid hash table size: 1000\nMust be between 8 and 512 Mgbytes\nwill use 32 meg\n"},
  };
  for (const sizing& c : cases) {
    SCOPED_TRACE(c.asked);
    std::string printed;
    ASSERT_TRUE(resize(c.asked, &printed));
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(r::hash_tables.tier1_size, c.tier1);
    EXPECT_EQ(r::hash_tables.tier2_size, c.tier2);
    EXPECT_EQ(r::hash_tables.pawn_size, 65536u) << "65,536 pawn entries a side at every size";
    EXPECT_EQ(r::hash_tables.pawn_mask, 65535u);
    EXPECT_TRUE(r::hash_tables.allocated());
    EXPECT_EQ(r::hash_tables.pawn_tables().table[0], r::hash_tables.pawn_table[0]);
    EXPECT_EQ(r::hash_tables.pawn_tables().table[1], r::hash_tables.pawn_table[1]);
  }
  // The tiers store and probe as 1.85's.
  r::hash_tables.store_hash(0x123456789ULL, 1, 0, 64, vesk::r161_185::hash_exact, 42, 77, 0);
  i32 score = 0;
  u32 move = 0, threat = 9;
  EXPECT_EQ(r::hash_tables.probe_hash(0x123456789ULL, 1, 0, 64, -100, 100, &score, &move, 5, &threat),
            vesk::r161_185::hash_exact);
  EXPECT_EQ(score, 42);
  EXPECT_EQ(move, 77u);
  EXPECT_EQ(r::hash_tables.probe_hash(0x123456789ULL, 0, 0, 64, -100, 100, &score, &move, 5, &threat),
            vesk::r161_185::hash_miss)
      << "the other side to move";
}

TEST_F(R177Hash, FileBitsAndEntryFields) {
  struct bits_case {
    u8 core_bits, entry_bits;
  };
  // a-file: bit 0 in the pawn term's record, 0x80 in the entry.
  for (const bits_case& c : {bits_case{0x01, 0x80}, bits_case{0x80, 0x01}, bits_case{0x03, 0xC0},
                             bits_case{0x81, 0x81}, bits_case{0x1C, 0x38}, bits_case{0xFF, 0xFF},
                             bits_case{0x00, 0x00}}) {
    EXPECT_EQ(r::reversed_file_bits(c.core_bits), c.entry_bits) << int(c.core_bits);
    EXPECT_EQ(r::reversed_file_bits(c.entry_bits), c.core_bits) << int(c.entry_bits);
  }

  core::pawn_info_record info;
  info.open_files = 0x01;               // a
  info.half_open_files[1] = 0x81;       // no White pawn: a, h
  info.half_open_files[0] = 0x03;       // no Black pawn: a, b
  info.passers[1] = bit("e5");
  info.passers[0] = bit("b2") | bit("c3");
  info.outposts[1] = bit("d5");
  info.outposts[0] = bit("e4");
  r::pawn_hash_entry e{};
  r::store_pawn_entry(e, 0xFEDCBA9876543210ULL, 70000, info);
  EXPECT_EQ(e.pawn_key, 0xFEDCBA9876543210ULL);
  EXPECT_EQ(e.score, 70000 - 65536) << "the score is kept in 16 bits";
  EXPECT_EQ(e.open_files, 0x80);
  EXPECT_EQ(e.no_white_pawn_files, 0x81);
  EXPECT_EQ(e.no_black_pawn_files, 0xC0);
  EXPECT_EQ(e.passed_pawns[0], bit("e5"));
  EXPECT_EQ(e.passed_pawns[1], bit("b2") | bit("c3"));
  EXPECT_EQ(e.outposts[0], bit("d5"));
  EXPECT_EQ(e.outposts[1], bit("e4"));
  r::store_pawn_entry(e, 1, -40000, info);
  EXPECT_EQ(e.score, -40000 + 65536);
  r::store_pawn_entry(e, 1, -123, info);
  EXPECT_EQ(e.score, -123);

  core::pawn_info_record back;
  EXPECT_EQ(r::load_pawn_entry(e, back), -123);
  EXPECT_EQ(back.open_files, info.open_files);
  EXPECT_EQ(back.half_open_files[0], info.half_open_files[0]);
  EXPECT_EQ(back.half_open_files[1], info.half_open_files[1]);
  EXPECT_EQ(back.passers[0], info.passers[0]);
  EXPECT_EQ(back.passers[1], info.passers[1]);
  EXPECT_EQ(back.outposts[0], info.outposts[0]);
  EXPECT_EQ(back.outposts[1], info.outposts[1]);
}

// The pawn term fills the entry of the side to move and later reads it back.
TEST_F(R177Hash, PawnTermWritesAndReadsItsEntry) {
  ASSERT_TRUE(resize(8));
  r::position p;
  // a-file open; no White pawn on a and h; no Black pawn on a, b and d.  The
  // Black pawn on c7 is isolated: its front square c6 is White's outpost.
  ASSERT_TRUE(p.set_board("4k3/2p1pppp/8/8/8/8/1PPPPPP1/4K3 w - - 0 1"));
  r::set_stage(p);
  const i32 score = r::eval_pawns(p);
  const r::pawn_hash_entry& e = pawn_entry_of(p);
  EXPECT_EQ(e.pawn_key, p.pawn_key);
  EXPECT_EQ(e.score, score);
  EXPECT_EQ(e.open_files, 0x80);
  EXPECT_EQ(e.no_white_pawn_files, 0x81);
  EXPECT_EQ(e.no_black_pawn_files, 0xD0);
  EXPECT_EQ(e.outposts[0], bit("c6"));
  EXPECT_EQ(e.outposts[1], 0u);
  EXPECT_EQ(r::pawn_info.isolated_pawns & bit("c7"), bit("c7"));
  EXPECT_EQ(r::hash_tables.pawn_table[0][static_cast<u32>(p.pawn_key) & 65535u].pawn_key, 0u)
      << "nothing in the table of the other side to move";

  // A hit: the same record, without the work sets.
  r::pawn_info = core::pawn_info_record{};
  EXPECT_EQ(r::eval_pawns(p), score);
  EXPECT_EQ(r::pawn_info.open_files, 0x01);
  EXPECT_EQ(r::pawn_info.half_open_files[1], 0x81);
  EXPECT_EQ(r::pawn_info.half_open_files[0], 0x0B);
  EXPECT_EQ(r::pawn_info.outposts[1], bit("c6"));
  EXPECT_EQ(r::pawn_info.isolated_pawns, 0u);
  EXPECT_EQ(r::pawn_info.backward_pawns, 0u);

  // An entry under the key is believed, whatever it holds.
  r::hash_tables.pawn_table[1][static_cast<u32>(p.pawn_key) & 65535u].score = 1234;
  EXPECT_EQ(r::eval_pawns(p), 1234);
  // Another key at the same place is a miss and overwrites it.
  r::hash_tables.pawn_table[1][static_cast<u32>(p.pawn_key) & 65535u].pawn_key ^= 1ULL << 40;
  EXPECT_EQ(r::eval_pawns(p), score);
  EXPECT_EQ(pawn_entry_of(p).pawn_key, p.pawn_key);
}

void* refuse_large(std::size_t count, std::size_t size) {
  return count * size > (16u << 20) ? nullptr : std::calloc(count, size);
}
void* refuse_all(std::size_t, std::size_t) { return nullptr; }

TEST_F(R177Hash, ResizingReplacesTheTablesOrKeepsThem) {
  ASSERT_TRUE(resize(64));
  ASSERT_TRUE(resize(128));
  EXPECT_EQ(r::hash_tables.tier1_size, 4194304u);
  EXPECT_EQ(r::hash_tables.tier2_size, 2097152u);
  EXPECT_EQ(r::hash_tables.pawn_size, 65536u);

  ASSERT_TRUE(resize(16));
  r::hash_tables.store_hash(99, 1, 0, 64, vesk::r161_185::hash_exact, 17, 5, 0);
  r::position p;
  ASSERT_TRUE(p.set_board("4k3/pp6/8/8/8/8/6PP/4K3 b - - 0 1"));
  r::set_stage(p);
  const i32 pawns = r::eval_pawns(p);
  auto* const tier1 = r::hash_tables.tier1;
  auto* const pawn0 = r::hash_tables.pawn_table[0];

  // Larger tables cannot be had: reported, and the tables in use stay with
  // their sizes and entries.
  core::hash_table_calloc = refuse_large;
  std::string printed;
  EXPECT_FALSE(resize(64, &printed));
  EXPECT_EQ(printed, "hash tables of 64 meg cannot be allocated; the tables in use are kept\n");
  EXPECT_EQ(r::hash_tables.tier1, tier1);
  EXPECT_EQ(r::hash_tables.pawn_table[0], pawn0);
  EXPECT_EQ(r::hash_tables.tier1_size, 524288u);
  i32 score = 0;
  u32 move = 0, threat = 0;
  EXPECT_EQ(r::hash_tables.probe_hash(99, 1, 0, 64, -100, 100, &score, &move, 5, &threat), vesk::r161_185::hash_exact);
  EXPECT_EQ(pawn_entry_of(p).pawn_key, p.pawn_key);
  EXPECT_EQ(pawn_entry_of(p).score, pawns);

  // A size that can be had: new, empty tables.
  core::hash_table_calloc = saved_calloc;
  ASSERT_TRUE(resize(8));
  EXPECT_EQ(r::hash_tables.tier1_size, 262144u);
  EXPECT_EQ(r::hash_tables.probe_hash(99, 1, 0, 64, -100, 100, &score, &move, 5, &threat), vesk::r161_185::hash_miss);
  EXPECT_EQ(pawn_entry_of(p).pawn_key, 0u);

  // Released tables (or none ever): the pawn term computes without caching.
  r::hash_tables.free_hash();
  r::hash_tables.free_hash();
  EXPECT_FALSE(r::hash_tables.allocated());
  EXPECT_EQ(r::hash_tables.pawn_tables().table[0], nullptr);
  EXPECT_EQ(r::eval_pawns(p), pawns);
  r::hash_tables.reset();
  core::hash_table_calloc = refuse_all;
  EXPECT_FALSE(resize(8, &printed));
  EXPECT_EQ(printed, "hash tables of 8 meg cannot be allocated; the tables in use are kept\n");
  EXPECT_FALSE(r::hash_tables.allocated());
  EXPECT_EQ(r::eval_pawns(p), pawns);
}

}  // namespace
