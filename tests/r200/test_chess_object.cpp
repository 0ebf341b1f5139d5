// The engine object: a fresh object's state, and the direction and ray
// tables the exchange evaluation walks.
#include <gtest/gtest.h>

#include <memory>

#include "core/bits.h"
#include "core/fen.h"
#include "releases/r200/chess.h"

namespace r200 = vesk::r200;
using vesk::core::u64;

namespace {

// Reads just the first two characters, so a name needs at least a file letter and a rank digit.
// The geometry test below relies on squares counting row by row from a8: a8 is 0, h8 is 7, e4 is
// 36 and h1 is 63.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

u64 squares(std::initializer_list<const char*> names) {
  u64 b = 0;
  for (const char* n : names) b |= u64{1} << sq(n);
  return b;
}

class ChessObject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::core::init_masks(); }
  // A new engine for each test keeps the moves one test plays out of the next.
  void SetUp() override { engine = std::make_unique<r200::chess>(); }
  std::unique_ptr<r200::chess> engine;
};

TEST_F(ChessObject, FreshObjectHasEmptySearchMemoryAndClosedBook) {
  for (int p = 0; p < r200::max_ply; ++p) {
    EXPECT_EQ(engine->pv[p], 0u);
    EXPECT_EQ(engine->killers[p][0], 0u);
    EXPECT_EQ(engine->killers[p][1], 0u);
  }
  // ASSERT stops at the first nonzero entry; EXPECT could report up to 8192 failures here.
  for (int s = 0; s < 2; ++s)
    for (int f = 0; f < 64; ++f)
      for (int t = 0; t < 64; ++t) ASSERT_EQ(engine->history[s][f][t], 0u);
  EXPECT_EQ(engine->iteration, 0);
  EXPECT_EQ(engine->book_misses, 0);
  EXPECT_FALSE(engine->book.is_open());
  EXPECT_EQ(engine->book.records, nullptr);
  ASSERT_NE(engine->pos, nullptr);
  ASSERT_NE(engine->tables, nullptr);
}

TEST_F(ChessObject, StillPlaysMovesFromText) {
  ASSERT_TRUE(engine->pos->set_board(vesk::core::start_fen));
  EXPECT_NE(engine->play("e2e4"), 0u);
  EXPECT_EQ(engine->pos->board[sq("e4")], r200::pawn);
  EXPECT_EQ(engine->play("e2e4"), 0u);  // no pawn there any more
}

TEST_F(ChessObject, DirectionCases) {
  struct Case {
    const char* from;
    const char* to;
    int direction;
  };
  // Directions run clockwise in eighths from 0, toward rank 8, so odd numbers are diagonals. From
  // e4 to h7 is three rows up and three columns right, hence 1. Pairs sharing no row, column or
  // diagonal give -1.
  const Case cases[] = {
      {"a8", "h1", 3}, {"h1", "a8", 7}, {"a8", "b6", -1},  // knight's distance
      {"e4", "e8", 0}, {"e4", "h7", 1}, {"e4", "h4", 2}, {"e4", "h1", 3},
      {"e4", "e1", 4}, {"e4", "b1", 5}, {"e4", "a4", 6}, {"e4", "a8", 7},
      {"a1", "h8", 1}, {"h8", "a1", 5}, {"a1", "b3", -1}, {"e4", "f6", -1},
      {"h8", "h7", 4}, {"h7", "h8", 0}, {"a2", "h2", 2}, {"h2", "a2", 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine->direction[sq(c.from)][sq(c.to)], c.direction) << c.from << "->" << c.to;
}

TEST_F(ChessObject, RayCases) {
  struct Case {
    int d;
    const char* from;
    u64 ray;
  };
  // A ray includes its starting square, so one that points straight off the board still holds a
  // single bit, as from a8 in direction 0.
  const Case cases[] = {
      {2, "a1", squares({"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1"})},
      {0, "a8", squares({"a8"})},
      {3, "h8", squares({"h8"})},
      {4, "e4", squares({"e4", "e3", "e2", "e1"})},
      {7, "e4", squares({"e4", "d5", "c6", "b7", "a8"})},
      {1, "c1", squares({"c1", "d2", "e3", "f4", "g5", "h6"})},
      {6, "a5", squares({"a5"})},
  };
  for (const Case& c : cases) EXPECT_EQ(engine->ray[c.d][sq(c.from)], c.ray) << c.d << " " << c.from;
}

// Every line square lies on the ray toward it, the way back is the opposite
// direction, and a ray holds its square and the steps to the board's edge.
TEST_F(ChessObject, DirectionAndRayAgreeWithBoardGeometry) {
  // Row 0 is rank 8, so a row step of -1 moves up the board. Direction 1 from e4 (36) leads to row
  // 3, column 5, which is f5 (29).
  const int drow[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int dcol[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  for (int s = 0; s < 64; ++s) {
    for (int d = 0; d < 8; ++d) {
      u64 expected = u64{1} << s;
      // Row and column advance separately so the walk ends at the edge. Adding 1 to the square
      // number would carry h4 (39) on to a3 (40).
      for (int r = s / 8 + drow[d], c = s % 8 + dcol[d]; r >= 0 && r < 8 && c >= 0 && c < 8;
           r += drow[d], c += dcol[d])
        expected |= u64{1} << (r * 8 + c);
      ASSERT_EQ(engine->ray[d][s], expected) << "d " << d << " square " << s;
    }
    for (int t = 0; t < 64; ++t) {
      // A square lies on all eight of its own rays, so the checks below make sense just for two
      // different squares.
      if (t == s) continue;
      const int d = engine->direction[s][t];
      if (d < 0) {
        // Being on none of the eight rays proves that -1 was not given to a pair that shares a
        // line.
        for (int k = 0; k < 8; ++k) ASSERT_FALSE(engine->ray[k][s] & (u64{1} << t));
        continue;
      }
      ASSERT_TRUE(engine->ray[d][s] & (u64{1} << t)) << s << "->" << t;
      // Opposite directions are four eighths apart, modulo 8: 1 pairs with 5, and 6 with 2.
      ASSERT_EQ(engine->direction[t][s], (d + 4) % 8) << s << "->" << t;
    }
  }
}

}  // namespace
