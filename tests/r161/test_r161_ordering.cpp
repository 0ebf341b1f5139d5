// Move ordering and exchange evaluation of release 1.61: the exchange on a
// piece's square, the main-search and quiescence scores, and the root
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "r161_engine.h"
#include "releases/r161/ordering.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::r161_engine;
using W = vesk::r161_173::flags_word;

int square(const char* name) { return (name[0] - 'a') + 8 * ('8' - name[1]); }

// Generates the moves of the side to move at ply 0; their number.
int generate(r161_engine& t) {
  auto& st = *t.e->stack;
  st.reset_stack();
  st.list_idx[0] = 0;
  return vesk::r161_173::gen_all(&st, t.e->pos, t.e->pos->side, 0);
}

// The score the list gives a move named by its text.
i32 score_of(r161_engine& t, const char* text) {
  const auto& st = *t.e->stack;
  for (int i = st.first(0); i < st.last(0); ++i)
    if (W::text(st.moves[i].move) == text) return st.moves[i].score;
  ADD_FAILURE() << "no move " << text;
  return 0;
}

TEST(R161Exchange, OnAPieceSquare) {
  struct row {
    const char* fen;
    const char* square;
    int side;  // whose piece stands there
    i32 gain;  // for the other colour
  };
  const row rows[] = {
      // A pawn defended by its king alone against a rook: the rook wins 100
      // and is lost for 550.
      {"4r2k/8/8/8/4P3/4K3/8/8 w - - 0 1", "e4", 1, -450},
      // Only the enemy king attacks: nothing.
      {"8/8/8/4k3/3N4/8/8/7K w - - 0 1", "d4", 1, 0},
      // A knight a pawn takes for nothing.
      {"7k/8/8/4p3/3N4/8/8/7K w - - 0 1", "d4", 1, 330},
      // Nothing attacks it.
      {"7k/8/8/8/3N4/8/8/7K w - - 0 1", "d4", 1, 0},
      // The rook behind the first joins in: the knight is lost.
      {"3r3k/8/8/3n4/8/8/3R4/3R3K w - - 0 1", "d5", 0, 330},
      // Without it the recapture makes taking a loss.
      {"3r3k/8/8/3n4/8/8/3R4/7K w - - 0 1", "d5", 0, -220},
  };
  for (const row& c : rows) {
    r161_engine t;
    ASSERT_TRUE(t.set(c.fen)) << c.fen;
    EXPECT_EQ(r::static_exchange_square(*t.e, square(c.square), c.side), c.gain) << c.fen;
  }
  // The exchange of one capture: rook takes the knight, rook takes back,
  // the second rook takes again.
  r161_engine t;
  ASSERT_TRUE(t.set("3r3k/8/8/3n4/8/8/3R4/3R3K w - - 0 1"));
  EXPECT_EQ(r::static_exchange(*t.e, square("d2"), square("d5")), 330);
}

TEST(R161Ordering, MainSearchScores) {
  struct row {
    const char* fen;
    const char* move;
    i32 score;
  };
  const row rows[] = {
      // A winning capture: the values' difference + 40,000,000.
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 40000000},
      // An even one: 20,000,000.
      {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", 20000000},
      // A losing one: -40,000,000.
      {"4k3/2p5/3p4/8/8/8/3Q4/4K3 w - - 0 1", "d2d6", -40000000},
      // A promotion: the piece's value + 45,000,000, a capture or not.
      {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 45001000},
      {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8n", 45000330},
  };
  for (const row& c : rows) {
    r161_engine t;
    ASSERT_TRUE(t.set(c.fen)) << c.fen;
    generate(t);
    r::score_moves(*t.e, 0);
    EXPECT_EQ(score_of(t, c.move), c.score) << c.fen << " " << c.move;
  }
}

// Only the first four quiet moves of the list, in list order, carry their
// history; later ones score -40,000,000 whatever their history.
TEST(R161Ordering, HistoryForTheFirstFourQuietMoves) {
  r161_engine t;
  ASSERT_TRUE(t.set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  generate(t);
  auto& st = *t.e->stack;
  std::vector<u32> quiet;
  for (int i = st.first(0); i < st.last(0); ++i)
    if (!W::tactical(st.moves[i].move)) quiet.push_back(st.moves[i].move);
  ASSERT_GE(quiet.size(), 6u);
  for (size_t k = 0; k < quiet.size(); ++k)
    t.e->history[1][W::from(quiet[k])][W::to(quiet[k])] = static_cast<u32>(100 + 1000 * k);
  r::score_moves(*t.e, 0);
  for (size_t k = 0; k < quiet.size(); ++k)
    EXPECT_EQ(score_of(t, W::text(quiet[k]).c_str()),
              k < 4 ? static_cast<i32>(100 + 1000 * k) : r::order_base)
        << k;
}

TEST(R161Ordering, QuiescenceScores) {
  struct row {
    const char* fen;
    const char* move;
    i32 margin;
    i32 score;
  };
  const row rows[] = {
      // A larger piece above the margin: the values' difference.
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", -100, 900},
      // ... not above it: its exchange value.
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1000, 1000},
      // A losing exchange: -1,000.
      {"4k3/2p5/3p4/8/8/8/3Q4/4K3 w - - 0 1", "d2d6", -100, -1000},
      // An even one: 0.
      {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", -100, 0},
      // A promotion: the piece's value - 100.
      {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", -100, 900},
  };
  for (const row& c : rows) {
    r161_engine t;
    ASSERT_TRUE(t.set(c.fen)) << c.fen;
    auto& st = *t.e->stack;
    st.reset_stack();
    st.list_idx[0] = 0;
    vesk::r161_173::gen_captures(&st, t.e->pos, t.e->pos->side, 0);
    r::score_qs_captures(*t.e, 0, c.margin);
    EXPECT_EQ(score_of(t, c.move), c.score) << c.fen << " " << c.move;
  }
}

TEST(R161Ordering, RootMovesChecksFirstThenSafety) {
  r161_engine t;
  ASSERT_TRUE(t.set("4k3/8/2n5/8/8/8/8/R3K2R w KQ - 0 1"));
  const int generated = generate(t);
  auto& st = *t.e->stack;
  std::vector<std::string> checks;
  for (int i = 0; i < generated; ++i) {
    const std::string m = W::text(st.moves[i].move);
    if (m == "a1a8" || m == "h1h8") checks.push_back(m);
  }
  ASSERT_EQ(checks.size(), 2u);
  const int n = r::order_root_moves(*t.e);
  EXPECT_EQ(st.list_idx[1], n);
  EXPECT_EQ(st.top, n);
  // The two checks first, in generation order.
  EXPECT_EQ(W::text(st.moves[0].move), checks[0]);
  EXPECT_EQ(W::text(st.moves[1].move), checks[1]);
  EXPECT_EQ(st.moves[0].score, r::order_root_check);
  EXPECT_EQ(st.moves[1].score, r::order_root_check);
  EXPECT_LT(st.moves[2].score, r::order_root_check);
  // A rook the knight takes for nothing: minus its value.
  EXPECT_EQ(score_of(t, "a1a5"), -550);
  for (int i = 1; i < n; ++i) EXPECT_GE(st.moves[i - 1].score, st.moves[i].score) << i;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(t.e->pos->make_move(st.moves[i].move));
    t.e->pos->unmake_move();
  }
}

}  // namespace
