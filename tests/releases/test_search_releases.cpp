// What every release's search must do, run once per release: mates found,
// the principal variation left in the hash table, a root in check,
// repetitions, the depth limit and a forced move, repeatable fixed-depth
// searches and the bench signature (fixed-depth node counts, which change
// only when the search or the evaluation changes).
//
// A release joins with its adapter in release_search.h and its line in the
// type list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "release_search.h"

namespace {

using vesk::core::u32;
using vesk::testing::release_173;
using vesk::testing::release_161;
using vesk::testing::release_177;
using vesk::testing::release_185;
using vesk::testing::release_194a;
using vesk::testing::release_200;

// ------------------------------------------------------------ the suite

template <class Release>
class ReleaseSearch : public ::testing::Test {
 protected:
  Release rel;
};

struct release_names {
  template <class T>
  static std::string GetName(int) {
    std::string n = T::name;
    for (char& c : n)
      if (c == '.') c = '_';
    return n;
  }
};

using releases = ::testing::Types<release_200, release_194a, release_185, release_177,
                                  release_173, release_161>;
TYPED_TEST_SUITE(ReleaseSearch, releases, release_names);

TYPED_TEST(ReleaseSearch, FindsMates) {
  auto& r = this->rel;
  // Mate in one on the back rank: the mate score, a one-move line.
  ASSERT_TRUE(r.set("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
  EXPECT_EQ(r.text(r.search_depth(2)), "a1a8");
  EXPECT_EQ(r.score(), TypeParam::mate_score - 1);
  EXPECT_NE(r.out.find(" score mate 1 "), std::string::npos) << r.out;
  EXPECT_EQ(r.pv().size(), 1u);
  // Mate in two, with a quiet first move.
  ASSERT_TRUE(r.set("7k/8/5K2/8/8/8/8/6R1 w - - 0 1"));
  r.search_depth(4);
  EXPECT_EQ(r.moves_to_mate(r.score()), 2);
  EXPECT_EQ(r.pv().size(), TypeParam::mate_in_two_line);
}

TYPED_TEST(ReleaseSearch, MatedOrStalematedRootGivesNoMove) {
  auto& r = this->rel;
  for (const char* fen : {"7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    ASSERT_TRUE(r.set(fen));
    EXPECT_EQ(r.search_depth(3), 0u) << fen;
    EXPECT_TRUE(r.pv().empty()) << fen;
  }
}

// Every move of the principal variation is the hash move of the position
// it is played in (the root's own move where the root search stores it;
// where a release stores no node shallower than a ply, the moves of the
// line up to that depth).
TYPED_TEST(ReleaseSearch, PrincipalVariationGoesToTheHashTable) {
  auto& r = this->rel;
  ASSERT_TRUE(r.set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
  r.search_depth(3);
  const std::vector<u32> pv = r.pv();
  ASSERT_GE(pv.size(), 2u);
  int made = 0;
  for (const u32 m : pv) {
    if ((made > 0 || TypeParam::root_move_in_hash) && made < TypeParam::pv_moves_in_hash) {
      EXPECT_EQ(r.hash_move(), m) << "move " << made;
    }
    ASSERT_TRUE(r.make(m));
    ++made;
  }
  while (made-- > 0) r.unmake();
}

TYPED_TEST(ReleaseSearch, RootInCheck) {
  auto& r = this->rel;
  const struct {
    const char* fen;
    const char* only_sound_move;  // "" when any legal move will do
  } cases[] = {
      {"4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "e1e2"},  // the king takes the checking queen
      {"4k3/8/8/8/8/5n2/8/4K2Q w - - 0 1", ""},     // a knight check
      {"4k3/8/8/8/1b6/8/8/R3K3 w Q - 0 1", ""},     // no castling out of check
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(r.set(c.fen));
    const u32 m = r.search_depth(4);
    ASSERT_NE(m, 0u) << c.fen;
    EXPECT_TRUE(r.legal(m)) << c.fen;
    EXPECT_NE(r.text(m), "e1c1") << c.fen;
    if (*c.only_sound_move) {
      EXPECT_EQ(r.text(m), c.only_sound_move) << c.fen;
    }
  }
}

TYPED_TEST(ReleaseSearch, RepetitionScoresZero) {
  auto& r = this->rel;
  ASSERT_TRUE(r.set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  for (const char* m : {"a1a2", "e8d8", "a2a1", "d8e8"}) ASSERT_TRUE(r.play(m)) << m;
  // A rook up, yet the position met before is a draw.
  EXPECT_EQ(r.node(2, -100, 100), 0);
}

TYPED_TEST(ReleaseSearch, DepthLimitAndForcedMove) {
  auto& r = this->rel;
  ASSERT_TRUE(r.set(vesk::core::start_fen));
  r.search_depth(3);
  EXPECT_EQ(r.iterations(), 3);
  EXPECT_EQ(r.result_depth(), TypeParam::third_iteration_plies);
  // One legal move: four iterations, then the search ends by itself (in a
  // release that stops on a forced move).
  ASSERT_TRUE(r.set("7k/8/8/8/8/8/6r1/7K w - - 0 1"));
  if constexpr (TypeParam::forced_move_iterations > 0) {
    EXPECT_EQ(r.text(r.search_freely()), "h1g2");
    EXPECT_EQ(r.iterations(), TypeParam::forced_move_iterations);
  } else {
    EXPECT_EQ(r.text(r.search_depth(4)), "h1g2");
    EXPECT_EQ(r.iterations(), 4);
  }
}

TYPED_TEST(ReleaseSearch, FixedDepthSearchesRepeat) {
  auto& r = this->rel;
  for (const char* fen : r.bench_positions()) {
    const auto a = r.bench(fen, 5);
    const auto b = r.bench(fen, 5);
    EXPECT_GT(a.nodes, 0u) << fen;
    EXPECT_EQ(a.nodes, b.nodes) << fen;
    EXPECT_EQ(a.best, b.best) << fen;
    EXPECT_EQ(a.score, b.score) << fen;
  }
}

// The node counts of fixed-depth searches: a signature of the search and
// the evaluation.  A change here means their behaviour changed; when that
// is intended, update the numbers (the release's bench tool prints them).
TYPED_TEST(ReleaseSearch, SignatureAtSixPlies) {
  auto& r = this->rel;
  const auto& fens = r.bench_positions();
  ASSERT_EQ(fens.size(), std::size(TypeParam::six_plies));
  for (size_t i = 0; i < fens.size(); ++i) {
    const auto got = r.bench(fens[i], 6);
    EXPECT_EQ(got.nodes, TypeParam::six_plies[i].nodes) << fens[i];
    EXPECT_EQ(got.best, TypeParam::six_plies[i].best) << fens[i];
  }
}

TYPED_TEST(ReleaseSearch, BenchTotal) {
  auto& r = this->rel;
  std::uint64_t total = 0;
  for (const char* fen : r.bench_positions()) total += r.bench(fen, TypeParam::bench_depth).nodes;
  EXPECT_EQ(total, TypeParam::bench_total);
}

}  // namespace
