// Move ordering: static exchange, the main-search and quiescence scores,
// the selection step and the root sort.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "releases/r200/notation.h"
#include "core/bits.h"
#include "core/fen.h"
#include "releases/r200/ordering.h"
#include "releases/r200/chess.h"
#include "core/tables.h"
#include "random_games.h"

namespace r200 = vesk::r200;
using r200::move_word;

namespace {

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

class Ordering : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::core::init_masks(); }
  void SetUp() override { engine = std::make_unique<r200::chess>(); }

  void set(const char* fen) { ASSERT_TRUE(engine->pos->set_board(fen)) << fen; }
  r200::position* pos() { return engine->pos; }
  // Every pseudo-legal move, captures first.
  r200::move_list all_moves() {
    r200::move_list list;
    engine->tables->gen_captures(pos(), &list);
    engine->tables->gen_quiets(pos(), &list);
    return list;
  }
  // The generated move with this coordinate text.
  move_word find(const char* text) {
    const r200::move_list list = all_moves();
    for (int i = 0; i < list.count; ++i)
      if (r200::move_text(list.move[i]) == text) return list.move[i];
    ADD_FAILURE() << "no move " << text;
    return 0;
  }
  int see(const char* from, const char* to) { return engine->static_exchange(pos(), sq(from), sq(to)); }

  std::unique_ptr<r200::chess> engine;
};

TEST_F(Ordering, StaticExchangeCases) {
  struct Case {
    const char* fen;
    const char* from;
    const char* to;
    int value;
    const char* what;
  };
  const Case cases[] = {
      {"4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5", -400, "rook takes a pawn defended by a pawn"},
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", 100, "knight takes an undefended pawn"},
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "e4", -325, "knight steps where a pawn takes it"},
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "f5", 0, "knight steps to a free square"},
      // Bishop takes a knight defended by a knight; the queen behind the
      // bishop takes back: knight + knight - bishop.
      {"7k/6n1/4n3/8/2B5/1Q6/8/6K1 w - - 0 1", "c4", "e6", 325, "queen behind the bishop"},
      // Same without the queen: the knights are traded for the bishop.
      {"7k/6n1/4n3/8/2B5/8/8/6K1 w - - 0 1", "c4", "e6", 0, "no queen behind the bishop"},
      // Rooks doubled on the e-file against a rook with the queen behind it
      // toward the eighth rank: the queen's recapture makes the knight cost
      // a rook.
      {"4q1k1/4r3/8/8/4n3/8/4R3/4R1K1 w - - 0 1", "e2", "e4", -175, "queen behind the defending rook"},
      {"6k1/4r3/8/8/4n3/8/4R3/4R1K1 w - - 0 1", "e2", "e4", 325, "no queen behind the defending rook"},
      // The king recaptures like any piece, last.
      {"8/8/4k3/4p3/8/8/8/4R1K1 w - - 0 1", "e1", "e5", -400, "the king takes back"},
      {"8/8/4k3/4p3/8/2B5/8/4R1K1 w - - 0 1", "e1", "e5", 100, "the king may not take back"},
      // Black to move: the sides swap.
      {"4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1", "d5", "e4", 100, "black pawn takes an undefended pawn"},
      {"4k3/3r4/8/8/3P4/2P5/8/4K3 b - - 0 1", "d7", "d4", -400, "black rook takes a defended pawn"},
  };
  for (const Case& c : cases) {
    set(c.fen);
    EXPECT_EQ(see(c.from, c.to), c.value) << c.what;
  }
}

TEST_F(Ordering, XrayAddsOnlyTheFirstSliderOfTheRightKindBeyondTheSquare) {
  // Rook e2 with a rook behind it on e1; bishop d2 with a bishop behind it
  // on c1.
  set("4k3/8/8/8/4n3/8/3BR3/2B1R1K1 w - - 0 1");
  const int e2 = sq("e2");
  const int d2 = sq("d2");
  const vesk::core::u64 e1 = vesk::core::u64{1} << sq("e1");
  const vesk::core::u64 c1 = vesk::core::u64{1} << sq("c1");
  // Beyond e2 toward rank 1 stands the rook e1.
  EXPECT_EQ(engine->static_exchange_xray(pos(), 0, e2, 4), e1);
  // Beyond d2 on the diagonal toward rank 1 / a-file stands the bishop c1.
  EXPECT_EQ(engine->static_exchange_xray(pos(), 0, d2, 5), c1);
  // A rook is no diagonal attacker, a bishop no file attacker.
  EXPECT_EQ(engine->static_exchange_xray(pos(), 0, d2, 4), 0u);
  // No line: the attackers come back as they are.
  EXPECT_EQ(engine->static_exchange_xray(pos(), 7, e2, -1), 7u);
  EXPECT_EQ(engine->static_exchange_xray(pos(), 7, e2, 8), 7u);
  // Only the first piece beyond counts: a knight hides the rook behind it.
  set("4k3/8/8/8/8/4R3/4N3/4R1K1 w - - 0 1");
  EXPECT_EQ(engine->static_exchange_xray(pos(), 0, sq("e3"), 4), 0u);
}

// The x-ray step looks up only the line of its direction: over the
// positions of random games, for every occupied square and direction, it
// adds exactly the first piece beyond the square on that line when that
// piece moves along such lines (found here by stepping square by square).
TEST_F(Ordering, StaticExchangeXrayMatchesWalkingTheLine) {
  using vesk::core::u64;
  int checked = 0;
  const bool walked = vesk::testing::walk_random_games(
      34, vesk::testing::mirror_starts(), 12, 60, [&](const std::string& fen, int) {
        set(fen.c_str());
        const r200::position& p = *pos();
        const u64 straight = p.white_rooks | p.white_queens | p.black_rooks | p.black_queens;
        const u64 diagonal = p.white_bishops | p.white_queens | p.black_bishops | p.black_queens;
        for (int s = 0; s < 64; ++s) {
          if (!(p.occupied & vesk::core::set_mask[s])) continue;
          for (int d = 0; d < 8; ++d) {
            u64 expected = 0;
            for (int t = vesk::core::king_steps[d][s]; t >= 0; t = vesk::core::king_steps[d][t]) {
              if (!(p.occupied & vesk::core::set_mask[t])) continue;
              if ((d % 2 == 0 ? straight : diagonal) & vesk::core::set_mask[t])
                expected = vesk::core::set_mask[t];
              break;
            }
            EXPECT_EQ(engine->static_exchange_xray(pos(), 0, s, d), expected)
                << fen << " square " << s << " direction " << d;
            ++checked;
          }
        }
        return !HasFailure();
      });
  EXPECT_TRUE(walked);
  EXPECT_GT(checked, 10000);
}

TEST_F(Ordering, MvvLva) {
  set("4k3/8/2p5/3q4/4P3/8/8/4K3 w - - 0 1");
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), find("e4d5")), 29);  // queen x 6 - pawn
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), find("e4e5")), 0);   // plain move
  // En passant: pawn takes pawn onto an empty square.
  set("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), find("e5d6")), 5);
  // Promotions by a push give the promotion piece; a capture field that
  // does not match the target square does too.
  set("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), find("a7a8q")), 5);
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), find("a7a8n")), 2);
  const move_word wrong_victim = r200::encode_move(sq("a7"), sq("a8"), r200::rook, r200::queen, r200::pawn);
  EXPECT_EQ(vesk::core::mvv_lva_of(*pos(), wrong_victim), 5);
}

TEST_F(Ordering, MainSearchScores) {
  struct Case {
    const char* fen;
    const char* move;
    int score;
    const char* what;
  };
  const Case cases[] = {
      {"4k3/8/2p5/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 4000 + 29, "pawn takes a defended queen"},
      {"4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 2 - 28000, "rook takes a defended pawn"},
      {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", 4000 + 4, "knight takes a free pawn"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 4000 + 5, "queen promotion, square free"},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 5 - 28000, "queen promotion, square guarded"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 2 - 28000, "knight promotion"},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 4000 + 23, "capture with queen promotion"},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", 23 - 28000, "capture with rook promotion"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 4000 + 5, "en passant"},
  };
  for (const Case& c : cases) {
    set(c.fen);
    EXPECT_EQ(engine->score_move(pos(), find(c.move), 0, 0), c.score) << c.what;
  }
}

TEST_F(Ordering, HashMoveAndKillers) {
  set(vesk::core::start_fen);
  const move_word e4 = find("e2e4");
  const move_word d4 = find("d2d4");
  engine->killers[3][0] = e4;
  engine->killers[3][1] = d4;
  EXPECT_EQ(engine->score_move(pos(), e4, e4, 3), 32766);  // hash move and killer at once
  EXPECT_EQ(engine->score_move(pos(), e4, 0, 3), 4);
  EXPECT_EQ(engine->score_move(pos(), d4, 0, 3), 3);
  // Killers belong to their ply.
  engine->history_lookups = 0;
  EXPECT_EQ(engine->score_move(pos(), e4, 0, 4), -24000);
  // Plies outside the killer table have no killers.
  EXPECT_EQ(engine->score_move(pos(), e4, 0, 64), -24000);
  EXPECT_EQ(engine->score_move(pos(), e4, 0, -1), -24000);
}

// Each scoring pass gives history scores to its first four quiet
// non-killer moves and 0 to the rest; the next pass starts again.
TEST_F(Ordering, HistoryLookupsRestartWithEachScoringPass) {
  set(vesk::core::start_fen);
  r200::move_list list = all_moves();
  ASSERT_EQ(list.count, 20);
  for (int i = 0; i < list.count; ++i)
    engine->history[r200::white][r200::move_from(list.move[i])][r200::move_to(list.move[i])] = 100 + i;
  engine->killers[0][0] = list.move[1];
  for (int pass = 0; pass < 2; ++pass) {
    engine->score_moves(pos(), &list, list.move[0], 0);
    EXPECT_EQ(list.score[0], 32766);
    EXPECT_EQ(list.score[1], 4);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(list.score[i], 100 + i - 24000) << "pass " << pass << " move " << i;
    for (int i = 6; i < list.count; ++i) EXPECT_EQ(list.score[i], 0) << "pass " << pass << " move " << i;
  }
}

// However large the history grows, a quiet move stays below the killers.
TEST_F(Ordering, QuietMovesStayBetweenKillersAndUnsafeCaptures) {
  set("4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1");
  r200::move_list list = all_moves();
  for (int f = 0; f < 64; ++f)
    for (int t = 0; t < 64; ++t) engine->history[r200::white][f][t] = 0xFFFFFFFFu;
  engine->score_moves(pos(), &list, 0, 0);
  int quiet = 0;
  for (int i = 0; i < list.count; ++i) {
    if (r200::is_tactical(list.move[i])) {
      EXPECT_EQ(list.score[i], 2 - 28000);  // the only capture, unsafe
      continue;
    }
    ++quiet;
    EXPECT_LT(list.score[i], 3) << r200::move_text(list.move[i]);
    EXPECT_GT(list.score[i], 2 - 28000) << r200::move_text(list.move[i]);
  }
  EXPECT_GT(quiet, 4);
  engine->history[r200::white][sq("e1")][sq("e2")] = 24001;
  engine->history_lookups = 0;
  EXPECT_EQ(engine->history_score(pos(), find("e1e2")), 1);
}

TEST_F(Ordering, QuiescenceScores) {
  set("1r2k3/P7/8/8/3n4/4P3/8/4K2R w - - 0 1");
  r200::move_list list;
  list.move[0] = find("a7b8q");
  list.move[1] = find("e3d4");
  list.move[2] = find("a7a8q");
  list.move[3] = r200::encode_move(sq("h1"), sq("e8"), r200::king, 0, r200::rook);
  list.count = 4;
  engine->score_qs_captures(pos(), &list, 0);
  EXPECT_EQ(list.score[0], 500 + 975 + 1000000);
  EXPECT_EQ(list.score[1], 325 - 100 + 1000000);
  EXPECT_EQ(list.score[2], 975 + 1000000);
  EXPECT_EQ(list.score[3], -777777);
  // Captures of no more valuable a piece take the exchange value.
  set("4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1");
  list.move[0] = find("d1d5");
  list.count = 1;
  engine->score_qs_captures(pos(), &list, 0);
  EXPECT_EQ(list.score[0], -400);
}

TEST(OrderingLists, PickNextMoveTakesTheFirstOfEqualBest) {
  r200::move_list list;
  const int scores[] = {5, 7, 7};
  for (int i = 0; i < 3; ++i) {
    list.move[i] = 100 + i;
    list.score[i] = scores[i];
  }
  list.count = 3;
  r200::pick_next_move(&list, 0);
  EXPECT_EQ(list.move[0], 101u);
  EXPECT_EQ(list.score[0], 7);
  EXPECT_EQ(list.move[1], 100u);
  EXPECT_EQ(list.score[1], 5);
  r200::pick_next_move(&list, 1);
  EXPECT_EQ(list.move[1], 102u);
  r200::pick_next_move(&list, 3);  // past the end: nothing happens
  EXPECT_EQ(list.move[2], 100u);
}

TEST(OrderingLists, SortMovesIsStableAndDescending) {
  r200::move_list list;
  const int scores[] = {1, 3, -2, 3, 2, 1, 3};
  list.count = 7;
  for (int i = 0; i < list.count; ++i) {
    list.move[i] = 100 + i;
    list.score[i] = scores[i];
  }
  r200::sort_moves(&list);
  const unsigned expected[] = {101, 103, 106, 104, 100, 105, 102};
  for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.move[i], expected[i]) << i;
}

}  // namespace
