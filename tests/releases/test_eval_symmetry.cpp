// Colour symmetry of the evaluation of releases 2.00 and 1.94a.
//
// A position and its colour-mirrored twin (ranks flipped, colours swapped,
// the other side to move, castling rights and en-passant square mirrored)
// are the same game seen from the other side, so `evaluate`, which answers
// from the side to move's view, gives both the same score, except where the
// evaluation is lopsided on purpose.  Those exceptions are:
//
//   attack_order   King attack: the set of files of the attacking rooks and
//                  queens grows piece by piece in board order (a8 first), and
//                  once it meets the king's zone every later piece counts.
//                  Black's pieces are thus visited from Black's back rank on,
//                  White's from the far side of the board, so one rook can
//                  count for White where its mirror does not count for Black.
//   rook_order     Rooks are counted in board order; with three rooks of a
//                  colour (after a promotion), which are "first" and "second"
//                  for rook_connected depends on that order.
//   passer_return  Endgame passers: an unstoppable passed pawn (rule of the
//                  square against a side without pieces) returns the term at
//                  once.  White's passers are looked at first, each colour's
//                  in board order, so the passers after it, Black's included,
//                  go uncounted.
//   class_nudge    2.00 only: class 2 (Black can win) with White to move costs
//                  White 10, and class 1 (White can win) with Black to move
//                  costs White 10 as well (not the mirror's +10).
//   rook_bishop    2.00 only: rook and bishop against rook is unknown (class 3)
//                  when White has the bishop and a Black win (class 2) when
//                  Black has it.
//   black_pawn     1.94a only: with a single Black pawn only endings of minor
//                  pieces are recognised, so e.g. rook and pawn against a
//                  knight is a dead draw (0) with White's pawn and searched
//                  normally (class 3) with Black's.
//
// Each fixture names the exceptions it meets, per release.  Where none is
// named the twins must score alike; where one is, the test checks that it is
// that exception (and nothing else) which makes them differ.  The pawn term
// has no exception at all.  Tables are cleared before every position, so the
// pawn hash (whose entries are reused whatever the material) and the material
// table neither hide nor cause a difference; a second evaluation of each
// position reads the caches and must give the same score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/position.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/tables.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"
#include "releases/r194a/position.h"
#include "releases/r200/eval.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "eval_mirror.h"
#include "random_games.h"

namespace core = vesk::core;
using core::i32;
using core::u64;

namespace {

// ---------------------------------------------------------------- the twin

using vesk::testing::mirror_fen;

TEST(EvalSymmetryTwin, MirrorFen) {
  EXPECT_EQ(mirror_fen("r3k2r/1n1bq1pN/p1pp2n1/1p2p3/4P3/1BN5/PPPQ1PPP/R2R2K1 w q - 0 1"),
            "r2r2k1/pppq1ppp/1bn5/4p3/1P2P3/P1PP2N1/1N1BQ1Pn/R3K2R b Q - 0 1");
  EXPECT_EQ(mirror_fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"),
            "rnbqkbnr/pppp1ppp/8/8/3PpP2/8/PPP1P1PP/RNBQKBNR b KQkq f3 0 3");
  EXPECT_EQ(mirror_fen("4k3/8/8/8/8/8/8/R3K2R w Kq - 5 9"), "r3k2r/8/8/8/8/8/8/4K3 b Qk - 5 9");
  const std::string kiwi = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  EXPECT_EQ(mirror_fen(mirror_fen(kiwi)), kiwi);
}

// ---------------------------------------------------------------- the releases

struct release_200 {
  using position = vesk::r200::position;
  static constexpr const char* name = "2.00";
  static constexpr bool has_class_nudge = true;
  static void fresh_tables() {
    vesk::r200::reset_eval_state();
    ASSERT_TRUE(vesk::r200::set_hash_size(8));
    ASSERT_TRUE(vesk::r200::alloc_win_table(1024));
  }
  static void no_tables() { vesk::r200::reset_eval_state(); }
  static i32 evaluate(const position& p, i32 alpha = -50000, i32 beta = 50000) {
    return vesk::r200::evaluate(p, alpha, beta);
  }
  static i32 pawns(const position& p) { return vesk::r200::eval_pawns(p); }
  static i32 king(const position& p) { return vesk::r200::eval_king_safety(p); }
  static i32 pieces(const position& p) { return vesk::r200::eval_pieces(p); }
  static i32 passers(const position& p) { return vesk::r200::eval_passers_endgame(p); }
  static core::win_verdict verdict(const position& p) { return vesk::r200::classify_material(p); }
  static const core::pawn_info_record& info() { return vesk::r200::pawn_info; }
};

struct release_194a {
  using position = vesk::r194a::position;
  static constexpr const char* name = "1.94a";
  static constexpr bool has_class_nudge = false;
  static void fresh_tables() {
    vesk::r194a::reset_eval_state();
    ASSERT_TRUE(vesk::r194a::set_hash_size(8));
    ASSERT_TRUE(vesk::r194a::alloc_win_table(512));
  }
  static void no_tables() { vesk::r194a::reset_eval_state(); }
  static i32 evaluate(const position& p, i32 alpha = -50000, i32 beta = 50000) {
    return vesk::r194a::evaluate(p, alpha, beta);
  }
  static i32 pawns(const position& p) { return vesk::r194a::eval_pawns(p); }
  static i32 king(const position& p) { return vesk::r194a::eval_king_safety(p); }
  static i32 pieces(const position& p) { return vesk::r194a::eval_pieces(p); }
  static i32 passers(const position& p) { return vesk::r194a::eval_passers_endgame(p); }
  static core::win_verdict verdict(const position& p) { return vesk::r194a::classify_material(p); }
  static const core::pawn_info_record& info() { return vesk::r194a::pawn_info; }
};

// ---------------------------------------------------------------- terms

// The attack part of the king term with the pieces visited in board order or
// from the attacker's own back rank (weight 21).
template <class P>
i32 king_attack_in_order(const P& p, const core::pawn_info_record& info, int attacker,
                         bool from_own_back_rank) {
  return vesk::testing::king_attack_in_order(p, info, attacker, from_own_back_rank, 21);
}

// Windows for the early return: around 0, far above and far below most scores.
const struct {
  i32 alpha, beta;
} windows[4] = {{-20, 20}, {600, 601}, {-900, -899}, {-300, -100}};

struct terms {
  i32 score = 0;   // evaluate, side to move's view
  i32 cached = 0;  // evaluate again, from the caches (with tables)
  i32 material = 0, pawns = 0, king = 0, pieces = 0, passers = 0;  // White's view
  i32 king_own_order = 0;  // the king term with White's attackers visited from rank 1
  i32 windowed[4] = {};     // evaluate with narrow windows (early return), with tables
  core::win_verdict verdict;
  bool white_to_move = true;
  int max_rooks = 0;
  bool bare_side_faces_passers = false;  // phase 2, a side without pieces, 2+ passers
};

template <class R>
terms terms_of(const std::string& fen, bool with_tables) {
  terms t;
  typename R::position p;
  if (with_tables) {
    R::fresh_tables();
  } else {
    R::no_tables();
  }
  EXPECT_TRUE(p.set_board(fen.c_str())) << fen;
  t.score = R::evaluate(p);
  t.cached = with_tables ? R::evaluate(p) : t.score;
  for (int i = 0; i < 4; ++i) t.windowed[i] = R::evaluate(p, windows[i].alpha, windows[i].beta);
  R::no_tables();  // the terms below uncached, so each is computed afresh
  t.material = p.material_evaluation[1] - p.material_evaluation[0];
  t.pawns = R::pawns(p);
  t.king = R::king(p);
  t.pieces = R::pieces(p);
  t.passers = p.phase == 2 ? R::passers(p) : 0;
  t.king_own_order = t.king;
  if (p.phase != 2) {
    const i32 board_order = king_attack_in_order(p, R::info(), core::white, false);
    EXPECT_EQ(board_order, core::king_attack_penalty_of(p, R::info(), core::white, 21)) << fen;
    t.king_own_order += king_attack_in_order(p, R::info(), core::white, true) - board_order;
  }
  t.verdict = R::verdict(p);
  t.white_to_move = p.side == 1u;
  t.max_rooks = std::max(core::pop_count(p.white_rooks), core::pop_count(p.black_rooks));
  const bool white_bare = (p.white_knights | p.white_bishops | p.white_rooks | p.white_queens) == 0;
  const bool black_bare = (p.black_knights | p.black_bishops | p.black_rooks | p.black_queens) == 0;
  const auto& info = R::info();
  t.bare_side_faces_passers = p.phase == 2 && (white_bare || black_bare) &&
                              core::pop_count(info.passers[0] | info.passers[1]) >= 2;
  return t;
}

// The verdict of the twin, seen from the original's side: classes 1 and 2 swap.
bool same_verdict_mirrored(const core::win_verdict& a, const core::win_verdict& b) {
  const i32 mirrored = b.win_class == core::win_white   ? core::win_black
                       : b.win_class == core::win_black ? core::win_white
                                                        : b.win_class;
  return a.win_class == mirrored && a.draw_flag == b.draw_flag;
}

// ---------------------------------------------------------------- the fixtures

enum asymmetry : unsigned {
  none = 0,
  attack_order = 1,
  rook_order = 2,
  passer_return = 4,
  class_nudge = 8,
  rook_bishop = 16,
  black_pawn = 32,
};

struct fixture {
  const char* what;
  const char* fen;
  unsigned r200;   // the deliberate asymmetries met by release 2.00
  unsigned r194a;  // and by release 1.94a
};

// Middlegames from real games, openings, pawn structures, castled kings,
// passed pawns and endings of every piece.
const fixture fixtures[] = {
    // Real games.
    {"Morphy - Duke of Brunswick and Count Isouard, Paris 1858, after 12...Rd8",
     "3rkb1r/p2nqppp/5n2/1B2p1B1/4P3/1Q6/PPP2PPP/2KR3R w k - 0 13", attack_order, attack_order},
    {"Anderssen - Kieseritzky, London 1851, after 17...Qxb2",
     "rnb1k1nr/p2p1ppp/8/1pbN1N1P/4PBP1/3P1Q2/PqP5/R4KR1 w kq - 0 18", attack_order, attack_order},
    {"Anderssen - Dufresne, Berlin 1852, after 16...Qh5",
     "1r2k2r/pbppnppp/1bn5/4P2q/Q3N3/B1PB1N2/P4PPP/R3R1K1 w k - 0 17", none, none},
    {"D. Byrne - Fischer, New York 1956, after 11...Na4",
     "r2q1rk1/pp2ppbp/2p2np1/2Q3B1/n2PP1b1/2N2N2/PP3PPP/3RKB1R w K - 0 12", none, none},
    {"D. Byrne - Fischer, New York 1956, after 30...Bd5",
     "3Q1bk1/1p3p1p/2p3p1/3b4/8/7P/r4nPK/4N3 w - - 0 31", none, none},
    {"Kasparov - Topalov, Wijk aan Zee 1999, after 13...O-O-O",
     "2kr3r/1b1nqp1p/p1pp1npQ/1p2p3/3PP3/P1N2P2/1PP3PP/1KNR1B1R w - - 0 14", none, none},
    {"Kasparov - Topalov, Wijk aan Zee 1999, after 23...Qd6",
     "b2r3r/k4p1p/p2q1np1/NppP4/3p1Q2/P4PPB/1PP4P/1K1RR3 w - - 0 24", none, none},
    {"Kasparov - Topalov, Wijk aan Zee 1999, after 36...Rd2",
     "7r/1R3p1p/6p1/1p6/2q5/5PP1/1Q1r3P/1K1k1B2 w - - 0 37", attack_order, attack_order},
    {"a user's game, reported at 266 against its twin's 245 at depth 1",
     "r3k2r/1n1bq1pN/p1pp2n1/1p2p3/4P3/1BN5/PPPQ1PPP/R2R2K1 w q - 0 1", attack_order,
     attack_order},
    {"Bratko-Kopec 1", "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1", none, none},
    {"Bratko-Kopec 2", "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1", none, none},
    {"Bratko-Kopec 3", "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
     none, none},
    {"Bratko-Kopec 5", "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1", none,
     none},
    {"Bratko-Kopec 7", "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - - 0 1",
     none, none},
    {"Bratko-Kopec 10", "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1", none,
     none},
    // Openings: development, castling rights, en passant.
    {"Queen's pawn opening, pieces undeveloped",
     "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3", none, none},
    {"bishops shut in behind their own d- and e-pawns",
     "rnbqkbnr/pppp1ppp/4p3/8/8/3PP3/PPP2PPP/RNBQKBNR b KQkq - 0 2", none, none},
    {"en-passant square set", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     none, none},
    {"Kiwipete: every castling right, pieces everywhere",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", none, none},
    // Castled kings and king attacks.
    {"opposite castling, rooks on half-open files",
     "2kr3r/ppp2ppp/2n5/8/8/2N5/PPP2PPP/2KR3R w - - 0 1", none, none},
    {"both castled short, isolated queen's pawn and a knight on its outpost",
     "r2q1rk1/pp3ppp/2n1bn2/3p4/3N4/2N1B3/PP2BPPP/R2Q1RK1 w - - 0 1", none, none},
    {"king still on f1 boxing in the h1 rook",
     "r1bq1rk1/pp3ppp/2n5/3p4/3P4/2N5/PP3PPP/R1BQ1K1R b - - 0 1", none, none},
    {"two bishops trapped on a7 and h2",
     "r2q1rk1/B1p2ppp/1pn5/8/8/6P1/PPP2P1b/R2QK2R w KQ - 0 1", none, none},
    // Pawn structures and passed pawns.
    {"doubled, isolated and backward pawns, pawns only",
     "4k3/p1p2pp1/1p1p3p/3P4/2P2P2/1P4P1/P4P1P/4K3 w - - 0 1", none, none},
    {"protected passed pawns and a minor piece for three pawns",
     "4k3/ppp2ppp/8/8/8/8/PPPN4/4K3 w - - 0 1", none, none},
    {"pawn race: both passers unstoppable, White's looked at first",
     "7k/8/8/P7/8/8/7p/K7 w - - 0 1", passer_return, passer_return},
    {"Black pawn on its starting square, bare White king just inside the square",
     "7k/p7/8/8/8/8/8/6K1 w - - 0 1", none, none},
    {"rook ending, outside passed pawn", "8/5pk1/6p1/R7/P7/6P1/r4PK1/8 w - - 0 1", none, none},
    {"bishops of opposite colours", "8/5k2/1p4p1/p1pb3p/P1P4P/1P2B1P1/5K2/8 w - - 0 1", none,
     none},
    // Endings the material table knows.
    {"bishop and wrong rook pawn, Black to move (White can win)",
     "8/7k/8/7P/8/8/8/2B1K3 b - - 0 1", class_nudge, none},
    {"two knights against a bare king, Black to move", "8/8/1k6/8/8/8/1NN5/4K3 b - - 0 1",
     class_nudge, none},
    {"rook and bishop against rook, White's bishop", "4k2r/8/8/8/8/8/8/1R1BK3 b - - 0 1",
     rook_bishop, none},
    {"rook and knight against rook", "4k2r/8/8/8/8/8/8/R2NK3 b - - 0 1", none, none},
    {"queen against queen", "8/8/8/3qk3/8/8/3QK3/8 w - - 0 1", none, none},
    {"rook and pawn against knight, White's pawn", "4k3/8/8/8/8/2n5/4P3/R3K3 w - - 0 1", none,
     black_pawn},
    {"knight and pawn against rook, White's pawn", "4k3/8/8/8/8/8/4P3/r1N1K3 w - - 0 1", none,
     black_pawn},
    {"three Black rooks after a promotion, two on the f-file",
     "5rk1/6pp/5r2/8/8/8/5PPP/r2Q1RK1 w - - 0 1", rook_order, rook_order},
};

template <class R>
void check_fixture(const fixture& f, unsigned named) {
  const std::string fen = f.fen, twin = mirror_fen(fen);
  SCOPED_TRACE(std::string(R::name) + ": " + f.what + "\n  " + fen + "\n  " + twin);
  const terms a = terms_of<R>(fen, true), b = terms_of<R>(twin, true);

  EXPECT_EQ(a.cached, a.score);
  EXPECT_EQ(b.cached, b.score);
  // The score uncached (no tables) is the score with fresh tables.
  EXPECT_EQ(terms_of<R>(fen, false).score, a.score);

  EXPECT_EQ(a.material, -b.material);
  EXPECT_EQ(a.pawns, -b.pawns);  // the pawn term is symmetric without exception

  if (named & attack_order) {
    EXPECT_NE(a.king, -b.king) << "named: king attack order";
    EXPECT_EQ(a.king_own_order, -b.king_own_order) << "not the attack order alone";
  } else {
    EXPECT_EQ(a.king, -b.king);
  }
  if (named & rook_order) {
    EXPECT_GE(a.max_rooks, 3);
    EXPECT_EQ(std::abs(a.pieces + b.pieces), 20) << "rook_connected, once";
  } else {
    EXPECT_EQ(a.pieces, -b.pieces);
  }
  if (named & passer_return) {
    EXPECT_TRUE(a.bare_side_faces_passers);
    EXPECT_NE(a.passers, -b.passers) << "named: unstoppable passer returns at once";
  } else {
    EXPECT_EQ(a.passers, -b.passers);
  }
  if (named & (rook_bishop | black_pawn)) {
    EXPECT_FALSE(same_verdict_mirrored(a.verdict, b.verdict)) << "named: material verdict";
  } else {
    EXPECT_TRUE(same_verdict_mirrored(a.verdict, b.verdict))
        << a.verdict.win_class << "/" << a.verdict.draw_flag << " against "
        << b.verdict.win_class << "/" << b.verdict.draw_flag;
  }

  if (named == none) {
    EXPECT_EQ(a.score, b.score);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(a.windowed[i], b.windowed[i])
          << "window " << windows[i].alpha << " " << windows[i].beta;
  } else {
    EXPECT_NE(a.score, b.score) << "a named asymmetry that does not show";
    if (named == class_nudge) {
      ASSERT_TRUE(R::has_class_nudge);
      EXPECT_EQ(a.score - b.score, a.white_to_move ? -20 : 20);
    }
  }
}

class EvalSymmetry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::init_masks();
    core::build_attack_tables();
  }
  void TearDown() override {
    release_200::no_tables();
    release_194a::no_tables();
  }
};

TEST_F(EvalSymmetry, FixturesRelease200) {
  for (const fixture& f : fixtures) check_fixture<release_200>(f, f.r200);
}

TEST_F(EvalSymmetry, FixturesRelease194a) {
  for (const fixture& f : fixtures) check_fixture<release_194a>(f, f.r194a);
}

// The reported position in numbers: White's queen on d2 opens the d-file
// condition, so the a1 and d1 rooks after it count too (3 pieces x 2 attacks
// next to e8 x 21 = 126); in the twin Black's a8 rook is visited first, before
// any piece has opened the condition, and does not count (2 x 2 x 21 = 84).
TEST_F(EvalSymmetry, ReportedPositionIsTheKingAttackOrder) {
  const std::string fen = "r3k2r/1n1bq1pN/p1pp2n1/1p2p3/4P3/1BN5/PPPQ1PPP/R2R2K1 w q - 0 1";
  vesk::r200::position p, q;
  ASSERT_TRUE(p.set_board(fen.c_str()));
  ASSERT_TRUE(q.set_board(mirror_fen(fen).c_str()));
  vesk::r200::eval_pawns(p);
  EXPECT_EQ(core::king_attack_penalty_of(p, vesk::r200::pawn_info, core::white, 21), 126);
  EXPECT_EQ(core::king_attack_penalty_of(p, vesk::r200::pawn_info, core::black, 21), 0);
  vesk::r200::eval_pawns(q);
  EXPECT_EQ(core::king_attack_penalty_of(q, vesk::r200::pawn_info, core::black, 21), 84);
  EXPECT_EQ(core::king_attack_penalty_of(q, vesk::r200::pawn_info, core::white, 21), 0);
  EXPECT_EQ(vesk::r200::evaluate(p, -50000, 50000), 295);
  EXPECT_EQ(vesk::r200::evaluate(q, -50000, 50000), 253);
}

// Positions along random games (a fixed seed) from the fixtures and the start
// position, each against its twin in both releases, uncached.  A term may
// differ only where one of the exceptions can act, and then only the way it
// acts: the king term must be symmetric once White's attackers are visited
// from White's back rank.
template <class R>
void check_walk_position(const std::string& fen, int* differing) {
  const std::string twin = mirror_fen(fen);
  SCOPED_TRACE(std::string(R::name) + ": " + fen + "\n  " + twin);
  const terms a = terms_of<R>(fen, false), b = terms_of<R>(twin, false);
  EXPECT_EQ(a.pawns, -b.pawns);
  EXPECT_EQ(a.king_own_order, -b.king_own_order);
  const bool rooks = a.max_rooks >= 3;
  if (!rooks) {
    EXPECT_EQ(a.pieces, -b.pieces);
  }
  const bool passers = a.bare_side_faces_passers || b.bare_side_faces_passers;
  if (!passers) {
    EXPECT_EQ(a.passers, -b.passers);
  }
  const bool verdict = !same_verdict_mirrored(a.verdict, b.verdict);
  if (verdict) {
    typename R::position p;
    p.set_board(fen.c_str());
    const int pawns = core::pop_count(p.white_pawns | p.black_pawns);
    const u64 majors = p.white_rooks | p.white_queens | p.black_rooks | p.black_queens;
    if (R::has_class_nudge) {  // 2.00: rook and bishop against rook only
      const bool rb = pawns == 0 && core::pop_count(p.white_rooks) == 1 &&
                      core::pop_count(p.black_rooks) == 1 &&
                      (p.white_queens | p.black_queens) == 0 &&
                      core::pop_count(p.white_knights | p.white_bishops | p.black_knights |
                                      p.black_bishops) == 1 &&
                      (p.white_bishops | p.black_bishops) != 0;
      EXPECT_TRUE(rb) << "verdicts differ outside rook and bishop against rook";
    } else {  // 1.94a: a single pawn with a rook or queen on the board only
      EXPECT_TRUE(pawns == 1 && majors != 0) << "verdicts differ outside single-pawn endings";
    }
  }
  const bool nudge = R::has_class_nudge && !a.verdict.draw_flag &&
                     ((a.verdict.win_class == core::win_white && !a.white_to_move) ||
                      (a.verdict.win_class == core::win_black && a.white_to_move) ||
                      (b.verdict.win_class == core::win_white && !b.white_to_move) ||
                      (b.verdict.win_class == core::win_black && b.white_to_move));
  const bool king = a.king != -b.king;
  if (!(king || rooks || passers || verdict || nudge)) {
    EXPECT_EQ(a.score, b.score);
  }
  if (a.score != b.score) ++*differing;
}

TEST_F(EvalSymmetry, RandomGamesBothReleases) {
  std::vector<std::string> starts = {core::start_fen};
  for (const fixture& f : fixtures) starts.push_back(f.fen);
  int positions = 0, differing = 0;
  EXPECT_TRUE(vesk::testing::walk_random_games(20240612, starts, 200, 60, [&](const std::string& fen, int) {
    check_walk_position<release_200>(fen, &differing);
    check_walk_position<release_194a>(fen, &differing);
    ++positions;
    return !HasFailure();
  }));
  // The walk reaches the exceptions (the king attack order above all).
  EXPECT_GT(differing, 0) << positions << " positions";
}

}  // namespace
