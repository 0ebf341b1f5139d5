// The king-safety filter that spares the search making moves at nodes in
// check (it rules moves out and proves others legal): against the board's own make_move over the positions of random
// games and over positions with checks, double checks, pins and en passant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bits.h"
#include "core/legality.h"
#include "random_games.h"
#include "releases/r200/movegen.h"
#include "releases/r200/position.h"

namespace r200 = vesk::r200;
namespace core = vesk::core;

namespace {

struct tally {
  int positions = 0, in_check = 0, ruled_out = 0, proven = 0;
};

// Every move the filter rules out is one make_move refuses, and every move
// it proves legal one make_move takes; for a move of a man other than the
// king that is not en passant the filter is exact, either way.
void check_position(const std::string& fen, tally* t) {
  r200::position p;
  ASSERT_TRUE(p.set_board(fen.c_str())) << fen;
  const core::king_safety_filter f = core::king_safety_filter::of(p);
  ++t->positions;
  if (f.checkers) ++t->in_check;
  r200::move_list list;
  r200::gen_all(&p, &list);
  for (int i = 0; i < list.count; ++i) {
    const r200::move_word m = list.move[i];
    const int from = r200::move_from(m), to = r200::move_to(m);
    const bool out = f.rules_out(p, from, to);
    const bool proven = f.proves_legal(p, from, to);
    r200::undo_record u;
    const bool legal = p.make_move(m, &u);
    if (legal) p.unmake_move(&u);
    t->ruled_out += out;
    t->proven += proven && f.checkers;
    if (out) {
      EXPECT_FALSE(legal) << fen << " " << core::square_names[from] << core::square_names[to];
    }
    if (proven) {
      EXPECT_TRUE(legal) << fen << " " << core::square_names[from] << core::square_names[to];
    }
    const bool en_passant =
        p.board[from] == core::pawn && ((from ^ to) & 7) != 0 && p.board[to] == core::none;
    if (p.board[from] != core::king && !en_passant) {
      EXPECT_EQ(out, !legal) << fen << " " << core::square_names[from] << core::square_names[to];
      EXPECT_EQ(proven, legal) << fen << " " << core::square_names[from] << core::square_names[to];
    } else {
      EXPECT_FALSE(proven) << fen << " " << core::square_names[from] << core::square_names[to];
    }
  }
}

TEST(KingSafetyFilter, AgreesWithMakeMove) {
  core::init_masks();
  core::build_attack_tables();
  const std::vector<std::string> fixtures = {
      "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1",  // rook check, castling rights held
      "4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1",   // bishop check: block or capture
      "4k3/8/8/8/8/5n2/8/R3K2r w Q - 0 1",   // double check by knight and rook
      "4k3/8/8/8/1b6/8/3R4/r3K3 w - - 0 1",  // double check
      "8/8/8/K2Pp2r/8/8/8/4k3 w - e6 0 1",   // en passant that bares the king
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",   // pawn check, taken en passant
      "4k3/4r3/8/8/8/8/4B3/4K2q w - - 0 1",  // pinned bishop, queen check
      "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1",     // pawn check (black pawn d2)
      "4k3/8/8/8/8/3p1p2/4K3/8 w - - 0 1",   // two pawns give check
      "k7/8/8/8/8/8/1q6/K7 w - - 0 1",       // the king takes the checker
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
  };
  tally t;
  for (const std::string& fen : fixtures) check_position(fen, &t);
  ASSERT_TRUE(vesk::testing::walk_random_games(341, vesk::testing::mirror_starts(), 30, 80,
                                               [&](const std::string& fen, int) {
                                                 check_position(fen, &t);
                                                 return !HasFailure();
                                               }));
  // The walk met checks, and the filter spared makes there.
  EXPECT_GT(t.in_check, 30);
  EXPECT_GT(t.ruled_out, 1000);
  EXPECT_GT(t.proven, 10);  // in check, legal without being made
}

// Checkers: both pawns that attack a king, knights and sliders, none behind a blocker.
TEST(KingSafetyFilter, Checkers) {
  core::init_masks();
  core::build_attack_tables();
  struct Case {
    const char* fen;
    std::vector<const char*> squares;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/3p1p2/4K3 w - - 0 1", {"d2", "f2"}},
      {"4k3/8/8/8/8/3n4/8/4K2r w - - 0 1", {"d3", "h1"}},
      {"4k3/4q3/8/8/8/8/4N3/4K3 w - - 0 1", {}},
      {"4k3/8/8/8/8/8/3P4/4K3 b - - 0 1", {}},
      {"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", {"d7"}},
  };
  for (const Case& c : cases) {
    r200::position p;
    ASSERT_TRUE(p.set_board(c.fen)) << c.fen;
    core::u64 expected = 0;
    for (const char* s : c.squares) expected |= core::set_mask[core::square_from_text(s[0], s[1])];
    EXPECT_EQ(core::checkers_of(p, static_cast<int>(p.side)), expected) << c.fen;
  }
}

}  // namespace
