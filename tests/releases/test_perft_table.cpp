// Perft of the board of every release against the counts of
// tests/data/perft_cases.txt: the moves at the last depth (counted at the
// last ply, and again with every leaf made) and, where the file gives
// them, how many capture, take en passant, promote and castle.
// A new release adds an instantiation below (and its board to
// tools/perft_boards.h).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/tables.h"
#include "perft_cases.h"
#include "tools/perft_boards.h"

namespace {

using vesk::testing::perft_case;

struct release_case {
  std::string release;
  perft_case c;
};

std::vector<release_case> cases_of(const char* release) {
  std::vector<release_case> out;
  for (const perft_case& c : vesk::testing::perft_cases()) out.push_back({release, c});
  return out;
}

void PrintTo(const release_case& rc, std::ostream* os) { *os << rc.release << " " << rc.c.name; }

class PerftTable : public ::testing::TestWithParam<release_case> {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
};

TEST_P(PerftTable, PublicCounts) {
  const release_case& rc = GetParam();
  const perft_case& c = rc.c;
  auto board = vesk::tools::perft_board_for(rc.release);
  ASSERT_NE(board, nullptr) << rc.release;
  ASSERT_TRUE(board->set(c.fen.c_str())) << c.fen;
  ASSERT_LE(c.depth, board->max_depth());
  const vesk::core::perft_tally t = board->tally(c.depth);
  EXPECT_EQ(t.moves, c.moves) << c.fen;
  // Every leaf made and taken back (the walk that measures the board).
  EXPECT_EQ(board->leaves(c.depth, true), c.moves) << c.fen << " (every leaf made)";
  if (c.has_kinds) {
    EXPECT_EQ(t.captures, c.kinds.captures) << c.fen;
    EXPECT_EQ(t.en_passant, c.kinds.en_passant) << c.fen;
    EXPECT_EQ(t.promotions, c.kinds.promotions) << c.fen;
    EXPECT_EQ(t.castles, c.kinds.castles) << c.fen;
  }
}

std::string case_name(const ::testing::TestParamInfo<release_case>& info) {
  return info.param.c.name;
}

INSTANTIATE_TEST_SUITE_P(R200, PerftTable, ::testing::ValuesIn(cases_of("200")), case_name);
INSTANTIATE_TEST_SUITE_P(R194a, PerftTable, ::testing::ValuesIn(cases_of("194a")), case_name);
INSTANTIATE_TEST_SUITE_P(R185, PerftTable, ::testing::ValuesIn(cases_of("185")), case_name);
INSTANTIATE_TEST_SUITE_P(R177, PerftTable, ::testing::ValuesIn(cases_of("177")), case_name);
INSTANTIATE_TEST_SUITE_P(R173, PerftTable, ::testing::ValuesIn(cases_of("173")), case_name);
INSTANTIATE_TEST_SUITE_P(R161, PerftTable, ::testing::ValuesIn(cases_of("161")), case_name);

// The file is read as it stands: every line a case, every release the same cases.
TEST(PerftCases, FileHoldsThePublicPositions) {
  const auto& cases = vesk::testing::perft_cases();
  ASSERT_GE(cases.size(), 20u);
  EXPECT_EQ(cases[0].name, "start");
  EXPECT_EQ(cases[0].fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_TRUE(cases[1].has_kinds);
  EXPECT_EQ(cases[1].kinds.castles, 128013u);
}

}  // namespace
