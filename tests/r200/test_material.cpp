// Material table and endgame classification of release 2.00.
#include <gtest/gtest.h>

#include "releases/r200/position.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/tables.h"
#include "releases/r200/eval.h"
#include "releases/r200/material.h"

namespace core = vesk::core;
namespace r200 = vesk::r200;
using core::u32;
using core::u64;

namespace {

class Material : public ::testing::Test {
 protected:
  void SetUp() override {
    core::init_masks();
    core::build_attack_tables();
    r200::reset_eval_state();
    ASSERT_TRUE(r200::alloc_win_table(1024));
  }
  void TearDown() override { r200::reset_eval_state(); }

  r200::win_verdict classify(const char* fen) {
    EXPECT_TRUE(pos.set_board(fen)) << fen;
    return r200::classify_material(pos);
  }
  void expect(const char* fen, int cls, bool flag) {
    const r200::win_verdict v = classify(fen);
    EXPECT_EQ(v.win_class, cls) << fen;
    EXPECT_EQ(v.draw_flag, flag) << fen;
    // The table gives the same verdict, first by classifying, then from the entry.
    const r200::win_verdict a = r200::probe_win_table(pos);
    const r200::win_verdict b = r200::probe_win_table(pos);
    EXPECT_EQ(a.win_class, cls) << fen;
    EXPECT_EQ(b.win_class, cls) << fen;
    EXPECT_EQ(b.draw_flag, flag) << fen;
  }

  r200::position pos;
};

TEST_F(Material, AllocatedEmpty) {
  EXPECT_EQ(r200::win_table.size, 1024u);
  EXPECT_EQ(r200::win_table.mask, 1023u);
  for (u32 i = 0; i < 1024; ++i) {
    EXPECT_EQ(r200::win_table.entries[i].win_class, 4);
    EXPECT_EQ(r200::win_table.entries[i].material_check, 0u);
    EXPECT_EQ(r200::win_table.entries[i].draw_flag, 0);
  }
  r200::init_win_table();
  EXPECT_EQ(r200::win_table.entries, nullptr);
  EXPECT_EQ(r200::win_table.size, 0u);
  EXPECT_EQ(r200::win_table.mask, 0u);
}

TEST_F(Material, MinorPiecesWithoutPawns) {
  expect("4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 1, false);  // KNN v K: 650
  expect("1nn1k3/8/8/8/8/8/8/4K3 w - - 0 1", 2, false);  // KNN v K, Black
  expect("4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1", 0, true);  // KNB v KN: 325
  expect("4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", 0, true);     // KB v K
  expect("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, true);       // bare kings
}

TEST_F(Material, MajorPiecesWithoutMinors) {
  expect("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", 3, true);   // KQ v KQ
  expect("3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 3, true);   // KR v KR
  expect("3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", 3, false);  // KQ v KR
  expect("3rk3/8/8/8/8/8/8/2RRK3 w - - 0 1", 3, false);  // KRR v KR
}

TEST_F(Material, RookAndMinorAgainstRook) {
  expect("3rk3/8/8/8/8/8/8/1N1RK3 w - - 0 1", 3, true);   // KRN v KR
  expect("1n1rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 3, true);   // KR v KRN
  expect("3rk3/8/8/8/8/8/8/1B1RK3 w - - 0 1", 3, false);  // KRB v KR: unknown
  expect("1b1rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 2, false);  // KR v KRB: Black can win
  expect("1b1rk3/8/8/8/8/8/8/1B1RK3 w - - 0 1", 3, true);  // KRB v KRB
  expect("1n1rk3/8/8/8/8/8/8/1N1RK3 w - - 0 1", 3, true);  // KRN v KRN
  expect("1n1qk3/8/8/8/8/8/8/1N1RK3 w - - 0 1", 3, false);  // KRN v KQN
  expect("3qk3/8/8/8/8/8/8/1B1RK3 w - - 0 1", 3, false);  // KRB v KQ
  expect("2rrk3/8/8/8/8/8/8/1N1RK3 w - - 0 1", 3, false);  // KRN v KRR
}

TEST_F(Material, OnePawnOnTheBoard) {
  expect("4k3/8/8/8/8/8/4P3/1N2K3 w - - 0 1", 1, false);   // KNP v K
  expect("1n2k3/4p3/8/8/8/8/8/4K3 w - - 0 1", 2, false);   // K v KNP
  expect("1n2k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 3, true);    // KP v KN
  expect("1b2k3/8/8/8/8/8/4P3/1N2K3 w - - 0 1", 3, true);  // KNP v KB
  expect("3rk3/8/8/8/8/8/4P3/1N2K3 w - - 0 1", 3, true);   // KNP v KR
  expect("1n2k3/8/8/8/8/8/4P3/3RK3 w - - 0 1", 3, true);   // KRP v KN
  expect("4k3/4p3/8/8/8/8/8/1N2K3 w - - 0 1", 3, true);    // KN v KP
  expect("3rk3/4p3/8/8/8/8/8/1N2K3 w - - 0 1", 3, true);   // KN v KRP
  expect("1n2k3/4p3/8/8/8/8/8/3RK3 w - - 0 1", 3, true);   // KR v KNP
  expect("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 3, false);     // KP v K
  expect("4k3/3p4/8/8/8/8/4P3/1N2K3 w - - 0 1", 3, false);  // two pawns
}

TEST_F(Material, PhaseZeroAndOneAreUnknown) {
  expect(core::start_fen, 3, false);  // phase 0
  // Phase 1 (both sums 5,200): classes are never looked at.
  ASSERT_TRUE(pos.set_board("1nb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBNR w Kk - 0 1"));
  EXPECT_EQ(pos.phase, 1u);
  expect("1nb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBNR w Kk - 0 1", 3, false);
  // Queen against queen with many pieces: phase 1 or 0, no flag.
  expect("rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w - - 0 1", 3, false);
}

TEST_F(Material, EntryIsWrittenUnderTheKey) {
  ASSERT_TRUE(pos.set_board("4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1"));
  r200::probe_win_table(pos);
  const core::win_table_entry& e = r200::win_table.entries[static_cast<u32>(pos.material_key) & 1023];
  EXPECT_EQ(e.material_check, static_cast<u32>(pos.material_key >> 32));
  EXPECT_EQ(e.win_class, 1);
  r200::clear_win_table();
  EXPECT_EQ(e.win_class, 4);
  EXPECT_EQ(e.material_check, 0u);
}

TEST_F(Material, EmptyEntryIsAMiss) {
  // Bare kings have material key 0: its check word 0 equals that of an
  // empty entry, which must still be classified.
  ASSERT_TRUE(pos.set_board("k7/8/8/8/8/8/8/3K4 w - - 0 1"));
  EXPECT_EQ(pos.material_key, 0u);
  const r200::win_verdict v = r200::probe_win_table(pos);
  EXPECT_EQ(v.win_class, 0);
  EXPECT_TRUE(v.draw_flag);
  EXPECT_EQ(r200::win_table.entries[0].win_class, 0);
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), 0);
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), 0);  // now from the entry
}

TEST_F(Material, CollidingCheckWordReturnsTheCachedVerdict) {
  ASSERT_TRUE(pos.set_board("4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1"));
  core::win_table_entry& e = r200::win_table.entries[static_cast<u32>(pos.material_key) & 1023];
  e.material_check = static_cast<u32>(pos.material_key >> 32);
  e.win_class = 2;  // another signature's verdict
  e.draw_flag = 0;
  EXPECT_EQ(r200::probe_win_table(pos).win_class, 2);
}

TEST_F(Material, WithoutTableEveryProbeClassifies) {
  r200::init_win_table();
  ASSERT_TRUE(pos.set_board("4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1"));
  const r200::win_verdict v = r200::probe_win_table(pos);
  EXPECT_EQ(v.win_class, 0);
  EXPECT_TRUE(v.draw_flag);
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), 0);
}

TEST_F(Material, DeadDrawEvaluatesToZero) {
  ASSERT_TRUE(pos.set_board("4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1"));  // KNB v KN
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), 0);
  ASSERT_TRUE(pos.set_board("4k1n1/8/8/8/8/8/8/1NB1K3 b - - 0 1"));
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), 0);
}

}  // namespace
