// Static evaluation of release 2.00, each case on
// fresh tables.
#include <gtest/gtest.h>

#include "releases/r200/position.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/tables.h"
#include "releases/r200/eval.h"

namespace core = vesk::core;
namespace r200 = vesk::r200;
using core::i32;
using core::u64;

namespace {

int sq(const char* name) { return core::square_from_text(name[0], name[1]); }
u64 bb(std::initializer_list<const char*> squares) {
  u64 b = 0;
  for (const char* s : squares) b |= 1ULL << sq(s);
  return b;
}

class Eval : public ::testing::Test {
 protected:
  void SetUp() override {
    core::init_masks();
    core::build_attack_tables();
    r200::reset_eval_state();
    ASSERT_TRUE(r200::set_hash_size(8));
    ASSERT_TRUE(r200::alloc_win_table(1024));
  }
  void TearDown() override { r200::reset_eval_state(); }

  void set(const char* fen) { ASSERT_TRUE(pos.set_board(fen)) << fen; }
  // The pawn term and pawn_info of the position, then one term.
  i32 pieces(const char* fen) {
    set(fen);
    r200::eval_pawns(pos);
    return r200::eval_pieces(pos);
  }
  i32 king(const char* fen) {
    set(fen);
    r200::eval_pawns(pos);
    return r200::eval_king_safety(pos);
  }
  i32 passers(const char* fen) {
    set(fen);
    r200::eval_pawns(pos);
    return r200::eval_passers_endgame(pos);
  }
  i32 structure(const char* fen) {
    set(fen);
    r200::reset_pawn_info();
    return r200::eval_pawn_structure(pos);
  }
  // Every term summed from White's view (no material-table adjustment).
  i32 terms() {
    const i32 material = pos.material_evaluation[1] - pos.material_evaluation[0];
    i32 s = material + r200::eval_pawns(pos) + r200::eval_king_safety(pos) + r200::eval_pieces(pos);
    if (pos.phase == 2) s += r200::eval_passers_endgame(pos);
    return s;
  }
  i32 eval(const char* fen) {
    set(fen);
    return r200::evaluate(pos, -50000, 50000);
  }

  r200::position pos;
};

// ---------------------------------------------------------------- evaluate

TEST_F(Eval, StartPositionIsZeroForEitherSide) {
  EXPECT_EQ(eval(core::start_fen), 0);
  EXPECT_EQ(eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 0);
  EXPECT_EQ(r200::eval_pawns(pos), 0);
  EXPECT_EQ(r200::eval_king_safety(pos), 0);
  EXPECT_EQ(r200::eval_pieces(pos), 0);
}

TEST_F(Eval, BareKingsAndDeadDrawsAreZero) {
  EXPECT_EQ(eval("k7/8/8/8/8/8/8/3K4 w - - 0 1"), 0);  // terms would give 20
  EXPECT_EQ(eval("k7/8/8/8/8/8/8/3K4 b - - 0 1"), 0);
  EXPECT_EQ(eval("4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1"), 0);
}

TEST_F(Eval, BishopPairWithoutPawnsAndClassOne) {
  // KBB v K: material 650, pair 50, kings level; class 1.
  EXPECT_EQ(eval("4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1"), 700);
  EXPECT_EQ(eval("4k3/8/8/8/8/8/8/2B1KB2 b - - 0 1"), -690);  // class 1, Black to move: -10
  EXPECT_EQ(eval("2b1kb2/8/8/8/8/8/8/4K3 w - - 0 1"), -710);  // class 2, White to move: -10
  EXPECT_EQ(eval("2b1kb2/8/8/8/8/8/8/4K3 b - - 0 1"), 700);
}

TEST_F(Eval, RooksOnOpenFile) {
  // KRR v K is class 3: 1000 + 11 + 11 + 20.
  EXPECT_EQ(eval("4k3/8/8/8/8/8/R7/R3K3 w - - 0 1"), 1042);
  EXPECT_EQ(eval("4k3/8/8/8/8/8/R7/R3K3 b - - 0 1"), -1042);
}

TEST_F(Eval, WrongColouredBishop) {
  // KBP v K, class 1.  Material 425; pawn term 30 - 31 + 75 = 74; kings -10;
  // passer 37 (half: the Black king is one file away), light bishop -90.
  EXPECT_EQ(eval("6k1/8/7P/8/8/8/8/K4B2 w - - 0 1"), 436);
  EXPECT_EQ(eval("6k1/8/7P/8/8/8/8/K3B3 w - - 0 1"), 526);  // dark bishop: no penalty
}

TEST_F(Eval, EarlyReturnGivesTheQuickScore) {
  set("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1");
  const i32 full = r200::evaluate(pos, -50000, 50000);
  const i32 white_quick = r200::eval_king_safety(pos) + r200::eval_pawns(pos) +
                          (pos.material_evaluation[1] - pos.material_evaluation[0]);
  const i32 quick = -white_quick;  // Black to move
  const i32 piece_term = r200::eval_pieces(pos);
  EXPECT_EQ(full, -(white_quick + piece_term));
  EXPECT_NE(piece_term, 0);
  EXPECT_EQ(r200::evaluate(pos, quick + 256, quick + 1000), quick);
  EXPECT_EQ(r200::evaluate(pos, quick - 1000, quick - 256), quick);
  EXPECT_EQ(r200::evaluate(pos, quick + 255, quick + 1000), full);
  EXPECT_EQ(r200::evaluate(pos, quick - 1000, quick - 255), full);
}

TEST_F(Eval, NoEarlyReturnForRecognisedMaterial) {
  set("4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1");  // class 1
  const i32 full = r200::evaluate(pos, -50000, 50000);
  EXPECT_EQ(r200::evaluate(pos, 10000, 20000), full);
  EXPECT_EQ(full, terms());
}

TEST_F(Eval, DrawishFlagPullsTowardZero) {
  set("3rk3/8/8/8/8/8/8/1N1RK3 w - - 0 1");  // KRN v KR: flag, material +325
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), terms() - 5);
  set("3rk3/8/8/8/8/8/8/1N1RK3 b - - 0 1");
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), -(terms() - 5));
  set("1n1rk3/8/8/8/8/8/8/3RK3 w - - 0 1");  // material -325
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), terms() + 5);
  set("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1");  // flag, material 0
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), terms());
}

// ---------------------------------------------------------------- pieces

TEST_F(Eval, BishopPair) {
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1"), 50);
  EXPECT_EQ(pieces("4k3/pppppppp/8/8/8/8/PPPPPPPP/2B1KB2 w - - 0 1"), 34);  // 50 - 16
  EXPECT_EQ(pieces("2b1kb2/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"), -34);
}

TEST_F(Eval, TrappedBishopCountsPerBishop) {
  EXPECT_EQ(pieces("4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1"), -200);
  EXPECT_EQ(pieces("4k3/B1p5/1p6/8/8/8/8/4KB2 w - - 0 1"), 48 - 400);
  EXPECT_EQ(pieces("4kb2/8/8/8/8/1P6/b1P5/4K3 w - - 0 1"), -(48 - 400));
  EXPECT_EQ(pieces("4k3/5p1B/6p1/8/8/8/8/4K3 w - - 0 1"), -200);  // h7 with g6, f7
}

TEST_F(Eval, Rooks) {
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/R7/R3K3 w - - 0 1"), 11 + 11 + 20);
  EXPECT_EQ(pieces("4k3/8/8/8/8/R7/R7/R3K3 w - - 0 1"), 11 + 11 + 20 + 11);
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/8/R2RK3 w - - 0 1"), 22);      // two files: not connected
  EXPECT_EQ(pieces("4k3/p7/8/8/8/8/8/R3K3 w - - 0 1"), 9);       // half-open
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/P7/R3K3 w - - 0 1"), 0);       // own pawn in front
  EXPECT_EQ(pieces("4k3/R7/8/8/8/8/8/4K3 w - - 0 1"), 50 + 11);  // seventh rank
  EXPECT_EQ(pieces("r3k3/8/8/8/8/8/8/4K3 w - - 0 1"), -11);
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/r7/4K3 w - - 0 1"), -61);      // Black on the second rank
}

TEST_F(Eval, BoxedRook) {
  const i32 free_king = pieces("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK1NR w - - 0 1");
  const i32 boxed = pieces("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1KNR w - - 0 1");
  EXPECT_EQ(boxed - free_king, -50);
}

TEST_F(Eval, StartPositionDevelopmentIsSymmetric) {
  // After 1.Nf3: the knight leaves g1 (-5 no longer paid) and reaches f3 (8 for -5).
  EXPECT_EQ(pieces("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"), 5 + 13);
}

TEST_F(Eval, MinorPieceForThreePawns) {
  // Phase 2: imbalance 25 when exactly one minor piece and three pawns apart.
  // A Black knight on g1 reads White's g8 entry, -10.
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/PPP5/4K1n1 w - - 0 1"), 10 - 25);
  EXPECT_EQ(pieces("4k3/8/8/8/8/8/PPPPPP2/4K1nn w - - 0 1"), 20);  // two minors, six pawns: nothing
}

// ---------------------------------------------------------------- pawns

TEST_F(Eval, StartPositionPawns) {
  EXPECT_EQ(structure(core::start_fen), 0);
  EXPECT_EQ(r200::pawn_info.passers[1], 0x00FF000000000000ULL);  // every pawn passed
  EXPECT_EQ(r200::pawn_info.passers[0], 0x000000000000FF00ULL);
  EXPECT_EQ(r200::pawn_info.open_files, 0);
}

TEST_F(Eval, PasserValues) {
  EXPECT_EQ(core::scaled_passer_bonus(88, 0), 88);
  EXPECT_EQ(core::scaled_passer_bonus(88, 100), 85);
  EXPECT_EQ(core::scaled_passer_bonus(15, 4075), 0);
  // e6 protected by d5: 30 + 88 (e6) + 20 - 5 - 30 + 60 (d5, backward on a half-open file).
  EXPECT_EQ(structure("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1"), 163);
  EXPECT_EQ(r200::pawn_info.passers[1], bb({"e6", "d5"}));
  EXPECT_EQ(r200::pawn_info.backward_pawns, bb({"d5"}));
  EXPECT_EQ(structure("4k3/8/8/8/3p4/4p3/8/4K3 w - - 0 1"), -163);  // mirrored
  EXPECT_EQ(r200::pawn_info.passers[0], bb({"d4", "e3"}));
}

TEST_F(Eval, PawnPredicates) {
  set("4k3/P7/8/8/8/8/P7/4K3 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_doubled(pos, sq("a7"), 1));  // five squares apart
  set("4k3/P7/8/8/8/P7/8/4K3 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_doubled(pos, sq("a7"), 1));
  EXPECT_FALSE(core::pawn_is_doubled(pos, sq("a3"), 1));
  EXPECT_EQ(core::pawn_doubled_penalty[sq("a7")], 12);
  set("4k3/8/8/8/3PP1PP/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_duo(pos, sq("d4"), 1));
  EXPECT_FALSE(core::pawn_is_duo(pos, sq("e4"), 1));
  EXPECT_FALSE(core::pawn_is_duo(pos, sq("h4"), 1));  // never on the h-file
  EXPECT_EQ(core::pawn_duo_bonus[sq("d4")], 3);
  // Isolani looks at the whole neighbouring files, for both colours.
  set("4k3/3P4/8/4p3/4P3/8/3p4/4K3 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_isolani(pos, sq("e4"), 1));
  EXPECT_FALSE(core::pawn_is_isolani(pos, sq("e5"), 0));
  set("4k3/8/8/4p3/4P3/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_isolani(pos, sq("e4"), 1));
  EXPECT_TRUE(core::pawn_is_isolani(pos, sq("e5"), 0));
  // Backward: no own pawn beside or 1 to 3 squares behind on the neighbouring files.
  set("4k3/8/8/4P3/8/8/3P4/5K2 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_backward(pos, sq("e5"), 1));  // d2 is 3 behind
  set("4k3/8/4P3/8/8/8/3P4/5K2 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_backward(pos, sq("e6"), 1));  // d2 is 4 behind
  set("4k3/8/8/8/4P3/3P4/8/5K2 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_backward(pos, sq("e4"), 1));
  set("4k3/8/8/3P4/4P3/8/8/5K2 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_backward(pos, sq("e4"), 1));
  EXPECT_FALSE(core::pawn_is_backward(pos, sq("d5"), 1));
  // Passed: no enemy pawn on the three files within four squares ahead.
  set("4k3/3p4/8/8/8/8/4P3/5K2 w - - 0 1");
  EXPECT_TRUE(core::pawn_is_passer(pos, sq("e2"), 1));  // d7 is five ranks ahead
  set("4k3/3p4/8/8/8/4P3/8/5K2 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_passer(pos, sq("e3"), 1));  // d7 is four ranks ahead
  set("4k3/8/3p4/8/8/8/4P3/5K2 w - - 0 1");
  EXPECT_FALSE(core::pawn_is_passer(pos, sq("e2"), 1));
  EXPECT_FALSE(core::pawn_is_passer(pos, sq("d6"), 0));
  set("4k3/8/8/8/1P6/P7/8/5K2 w - - 0 1");
  EXPECT_TRUE(core::passer_is_connected(pos, sq("b4"), 1));
  EXPECT_FALSE(core::passer_is_connected(pos, sq("a3"), 1));
}

TEST_F(Eval, OutpostsInFrontOfWeakPawns) {
  set("4k3/8/3p4/8/8/8/8/4K3 w - - 0 1");  // isolated d6
  r200::eval_pawns(pos);
  EXPECT_EQ(r200::pawn_info.outposts[1], bb({"d5"}));
  EXPECT_EQ(r200::pawn_info.outposts[0], 0u);
}

TEST_F(Eval, PawnlessBoardClearsPawnInfo) {
  set("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1");
  r200::eval_pawns(pos);
  ASSERT_NE(r200::pawn_info.passers[1], 0u);
  ASSERT_NE(r200::pawn_info.outposts[0], 0u);
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_EQ(r200::eval_pawns(pos), 0);
  EXPECT_EQ(r200::pawn_info.passers[0], 0u);
  EXPECT_EQ(r200::pawn_info.passers[1], 0u);
  EXPECT_EQ(r200::pawn_info.outposts[0], 0u);
  EXPECT_EQ(r200::pawn_info.outposts[1], 0u);
  EXPECT_EQ(r200::pawn_info.open_files, 0xFF);
  EXPECT_EQ(r200::pawn_info.half_open_files[0], 0xFF);
  EXPECT_EQ(r200::pawn_info.half_open_files[1], 0xFF);
}

TEST_F(Eval, PawnCacheIsReusedWhateverTheMaterial) {
  set("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(r200::eval_pawns(pos), 163);
  set("3qk3/8/4P3/3P4/8/8/8/4K3 w - - 0 1");  // same pawns, Black has a queen
  EXPECT_EQ(r200::eval_pawns(pos), 163);
  r200::reset_pawn_info();
  EXPECT_LT(r200::eval_pawn_structure(pos), 163);  // what it would compute afresh
  // The table of the other side to move holds nothing yet.
  set("3qk3/8/4P3/3P4/8/8/8/4K3 b - - 0 1");
  EXPECT_LT(r200::eval_pawns(pos), 163);
  // A hit restores pawn_info.
  set("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1");
  r200::reset_pawn_info();
  EXPECT_EQ(r200::eval_pawns(pos), 163);
  EXPECT_EQ(r200::pawn_info.passers[1], bb({"e6", "d5"}));
  EXPECT_EQ(r200::pawn_info.outposts[0], bb({"d6"}));
}

TEST_F(Eval, PawnTermWithoutTables) {
  r200::reset_hash_tables();
  EXPECT_EQ(structure("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1"), 163);
  set("4k3/8/4P3/3P4/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(r200::eval_pawns(pos), 163);
  EXPECT_EQ(r200::evaluate(pos, -50000, 50000), r200::evaluate(pos, -50000, 50000));
}

// ---------------------------------------------------------------- king

TEST_F(Eval, Shelter) {
  // Phase 1, both kings counted as castled (no rights): g1 10 + (5 - 0).
  EXPECT_EQ(king("nbb1k2n/pppppppp/8/8/8/8/PPPPPPPP/NBB3KN w - - 0 1"), 15);
  EXPECT_EQ(r200::pawn_info.shelter_gaps[1][0], 0);
  // g2 missing, g3 there: 15, and h2 is now backward (g3 stands ahead of
  // it), a weak pawn on the king side: 16.
  EXPECT_EQ(king("nbb1k2n/pppppppp/8/8/8/6P1/PPPPPP1P/NBB3KN w - - 0 1"), 10 + 5 - 16);
  EXPECT_EQ(r200::pawn_info.shelter_gaps[1][0], 16);
  EXPECT_EQ(r200::pawn_info.backward_pawns, bb({"h2"}));
  // No g-pawn at all: 15 + 7, and the isolated h2 pawn is weak: 23.
  king("nbb1k2n/pppppppp/8/8/8/8/PPPPPP1P/NBB3KN w - - 0 1");
  EXPECT_EQ(r200::pawn_info.shelter_gaps[1][0], 23);
  // Black without its b-pawn: 10 + 5, and the isolated a7 pawn: 16 on the queen side.
  EXPECT_EQ(king("nbb1k2n/p1pppppp/8/8/8/8/PPPPPPPP/NBB3KN w - - 0 1"), 15 + 16);
  EXPECT_EQ(r200::pawn_info.shelter_gaps[0][1], 16);
}

TEST_F(Eval, ShelterGapsOnlyFromWeakPawnsInPhaseTwo) {
  king("4k3/8/8/8/8/8/7P/6K1 w - - 0 1");
  EXPECT_EQ(r200::pawn_info.shelter_gaps[1][0], 1);  // the isolated h2 pawn only
  EXPECT_EQ(r200::pawn_info.shelter_gaps[1][1], 0);
}

TEST_F(Eval, UncastledKing) {
  EXPECT_EQ(king(core::start_fen), 0);  // -13 + 13
  // Phase 0: White uncastled without rights costs 26.
  set(core::start_fen);
  pos.castle_rights = 12;
  pos.has_castled[r200::black] = 1;
  r200::eval_pawns(pos);
  EXPECT_EQ(r200::eval_king_safety(pos), -26);
  // Phase 1: 13.
  set("1nb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBNR w Kk - 0 1");
  ASSERT_EQ(pos.phase, 1u);
  pos.castle_rights = 4;
  pos.has_castled[r200::black] = 1;
  r200::eval_pawns(pos);
  EXPECT_EQ(r200::eval_king_safety(pos), -13);
}

TEST_F(Eval, KingAttackByRooks) {
  set("4kr2/8/8/8/8/8/6PP/6K1 w - - 0 1");  // Rf8 on the open f-file: f1 and f2 attacked
  r200::eval_pawns(pos);
  EXPECT_EQ(core::king_attack_penalty_of(pos, r200::pawn_info, 0, 21), 42);
  set("4rk2/8/8/8/8/8/6PP/6K1 w - - 0 1");  // open e-file: not in the g-king's zone
  r200::eval_pawns(pos);
  EXPECT_EQ(core::king_attack_penalty_of(pos, r200::pawn_info, 0, 21), 0);
  // The file set grows: Rb7 counts once Rf8 has opened the condition, and
  // adds the full count again.
  set("4kr2/1r6/8/8/8/8/6PP/6K1 w - - 0 1");
  r200::eval_pawns(pos);
  EXPECT_EQ(core::king_attack_penalty_of(pos, r200::pawn_info, 0, 21), 84);
  // The whole term with the parameters of phase 1 (the pawn_info of this
  // phase-2 position has no cover gaps): g1 10, e8 0, castled on g1 with no
  // weak pawn + 5, Black castled on the e-file + 0, Rf8 on the half-open
  // f-file attacks f2: - 21.
  set("4kr2/8/8/8/8/8/5PPP/6K1 w - - 0 1");
  r200::eval_pawns(pos);
  EXPECT_EQ(core::eval_king_safety_of(pos, r200::pawn_info, core::r200_king_params(1)),
            10 + 5 + 0 - 21);
}

// ---------------------------------------------------------------- endgame

TEST_F(Eval, UnstoppablePasser) {
  EXPECT_EQ(passers("7k/8/8/8/8/8/P7/K7 w - - 0 1"), 15 + 50);
  EXPECT_EQ(passers("7k/8/8/8/8/8/P7/K7 b - - 0 1"), 15 + 50);  // 5 steps, d = 7 > 6
  EXPECT_EQ(passers("2k5/8/8/8/8/8/P7/K7 w - - 0 1"), 7);       // near king: half, catchable
  EXPECT_EQ(passers("k7/p7/8/8/8/8/8/7K b - - 0 1"), -15 - 50);
  // An unstoppable White passer returns at once: Black's pawn is not looked at.
  EXPECT_EQ(passers("7k/7p/8/8/8/8/P7/K7 w - - 0 1"), 65);
}

TEST_F(Eval, PasserByKingFile) {
  EXPECT_EQ(passers("7k/8/8/P7/8/8/8/K6n w - - 0 1"), 60);
  EXPECT_EQ(passers("2k5/8/8/P7/8/8/8/K6n w - - 0 1"), 30);
}

TEST_F(Eval, WrongBishopTerm) {
  EXPECT_EQ(passers("6k1/8/7P/8/8/8/8/K4B2 w - - 0 1"), 37 - 30 - 60);  // light bishop, h8 dark
  EXPECT_EQ(passers("6k1/8/7P/8/8/8/8/K3B3 w - - 0 1"), 37);            // dark bishop
  EXPECT_EQ(passers("6k1/8/6P1/8/8/8/8/K3B3 w - - 0 1"), 37 - 30);      // g8 light, no rook file
  EXPECT_EQ(passers("k4b2/8/8/8/8/7p/8/6K1 b - - 0 1"), -37 + 30 + 60);  // Black mirror
}

}  // namespace
