// The evaluation of release 1.77: the stage (set at the root, computed at
// every node), the pawn predicates and the pawn structure with 1.77's tables
// and weights, the outposts, the pawn cover of a castled king, the king
// attack, the piece term, the endgame passers, the driver with its early
// return, "eval", and the colour mirror.  Every position starts from cleared
// pawn tables (the pawn cache is not keyed by the stage).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/position.h"
#include "core/fen.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r177/config.h"
#include "releases/r177/eval.h"
#include "releases/r161_177/eval_terms.h"
#include "releases/r177/hash_table.h"
#include "releases/r177/position.h"
#include "releases/r185/eval.h"
#include "eval_mirror.h"
#include "random_games.h"

namespace {

namespace r = vesk::r177;
namespace core = vesk::core;
using core::i32;
using core::u64;
using vesk::testing::mirror_fen;
using vesk::testing::mirror_fixtures;

int sq(const char* name) { return core::square_from_text(name[0], name[1]); }
u64 bit(const char* name) { return 1ULL << sq(name); }
constexpr int white = core::pawn_white, black = core::pawn_black;

class R177Eval : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::init_masks();
    core::build_attack_tables();
  }
  void SetUp() override {
    r::set_ini_defaults();
    r::reset_eval_state();
    vesk::platform::output_capture quiet;
    ASSERT_TRUE(r::hash_tables.set_hash_size(8));
  }
  void TearDown() override {
    r::set_ini_defaults();
    r::reset_eval_state();
  }

  // Cleared pawn tables, the position, its stage with its tables (or the
  // stage given, with its tables).
  r::position& set(const std::string& fen, int stage = -1) {
    r::hash_tables.clear_pawn_hash();
    EXPECT_TRUE(pos.set_board(fen.c_str())) << fen;
    if (stage < 0)
      r::set_stage(pos);
    else
      r::eval_stage.load(stage);
    return pos;
  }
  i32 eval(const std::string& fen, i32 alpha = -50000, i32 beta = 50000) {
    set(fen);
    return r::evaluate(pos, alpha, beta);
  }
  i32 pawns(const std::string& fen, int stage = -1) {
    set(fen, stage);
    return r::eval_pawns(pos);
  }
  i32 pieces(const std::string& fen, int stage = -1) {
    set(fen, stage);
    r::eval_pawns(pos);
    return r::eval_pieces(pos);
  }
  i32 passers(const std::string& fen) {
    set(fen);
    r::eval_pawns(pos);
    return r::eval_passers_endgame(pos);
  }

  r::position pos;
};

// ---------------------------------------------------------------- stage

TEST_F(R177Eval, StageAtTheRootAndAtEveryNode) {
  struct stage_case {
    const char* fen;
    int stage;
  };
  const stage_case cases[] = {
      {core::start_fen, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 1},  // 8,150, no castling
      {"r1bqk3/pppppppp/8/8/8/8/PPPPPPPP/R1BQK3 w Qq - 0 1", 1},     // 5,200: 1.85 has stage 2
      {"r2qk3/pppppppp/8/8/8/8/PPPPPPPP/R2QK3 w Qq - 0 1", 2},       // 4,550
      {"r2qk3/8/8/8/8/8/8/R2QK3 w - - 0 1", 3},                      // 2,950
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 3},            // 1,600
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 3},
  };
  for (const stage_case& c : cases) {
    set(c.fen);
    EXPECT_EQ(r::stage(), c.stage) << c.fen;
    for (int k = 0; k < 6; ++k)
      for (int s = 0; s < 64; ++s) {
        ASSERT_EQ(r::eval_stage.white_pst[k][s], vesk::r161_185::pst_by_stage[c.stage][k][s]);
        ASSERT_EQ(r::eval_stage.black_pst[k][s], vesk::r161_185::pst_by_stage[c.stage][k][s ^ 56]);
      }
  }
  set("r1bqk3/pppppppp/8/8/8/8/PPPPPPPP/R1BQK3 w Qq - 0 1");
  EXPECT_EQ(vesk::r161_185::set_stage(pos, vesk::r185::eval_stage, vesk::r161_185::stage_threshold_185), 2);

  // compute_stage: the stage of the node's material, the root's tables.
  set(core::start_fen);
  ASSERT_EQ(r::stage(), 0);
  r::position ending;
  ASSERT_TRUE(ending.set_board("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"));
  EXPECT_EQ(r::compute_stage(ending), 3);
  EXPECT_EQ(r::stage(), 3);
  EXPECT_EQ(r::eval_stage.white_pst, vesk::r161_185::pst_by_stage[0]);
  EXPECT_EQ(r::compute_stage(pos), 0);
}

// ---------------------------------------------------------------- pawn predicates

TEST_F(R177Eval, PawnPredicates) {
  struct predicate_case {
    const char* fen;
    const char* square;
    int colour;
    bool doubled, duo, no_enemy_ahead, blocked;
  };
  const predicate_case cases[] = {
      // The rear pawn of a pair is the doubled one.
      {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e2", white, true, false, true, false},
      {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e4", white, false, false, true, false},
      // Five rows apart: not doubled.
      {"4k3/P7/8/8/8/8/P7/4K3 w - - 0 1", "a2", white, false, false, true, false},
      {"4k3/8/P7/8/8/8/P7/4K3 w - - 0 1", "a2", white, true, false, true, false},
      {"4k3/p7/8/8/8/p7/8/4K3 w - - 0 1", "a7", black, true, false, true, false},
      {"4k3/p7/8/8/8/p7/8/4K3 w - - 0 1", "a3", black, false, false, true, false},
      // Duo: the neighbour toward the h-file; never on the h-file.
      {"4k3/8/8/8/3PP3/8/8/4K3 w - - 0 1", "d4", white, false, true, true, false},
      {"4k3/8/8/8/3PP3/8/8/4K3 w - - 0 1", "e4", white, false, false, true, false},
      {"4k3/8/8/8/7P/P7/8/4K3 w - - 0 1", "h4", white, false, false, true, false},
      {"4k3/8/3pp3/8/8/8/8/4K3 w - - 0 1", "d6", black, false, true, true, false},
      // Enemy pawns ahead: within four squares, and directly in front.
      {"4k3/8/3p4/8/8/3P4/8/4K3 w - - 0 1", "d3", white, false, false, false, false},
      {"4k3/3p4/8/8/8/3P4/8/4K3 w - - 0 1", "d3", white, false, false, false, false},
      {"4k3/3p4/8/8/8/8/3P4/4K3 w - - 0 1", "d2", white, false, false, true, false},
      {"4k3/8/8/8/3p4/3P4/8/4K3 w - - 0 1", "d3", white, false, false, false, true},
      {"4k3/8/8/8/3p4/3P4/8/4K3 w - - 0 1", "d4", black, false, false, false, true},
      {"4k3/8/8/8/2p5/3P4/8/4K3 w - - 0 1", "d3", white, false, false, true, false},
  };
  for (const predicate_case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.square);
    set(c.fen);
    const int s = sq(c.square);
    EXPECT_EQ(vesk::r161_177::pawn_is_doubled(pos, s, c.colour), c.doubled);
    EXPECT_EQ(r::pawn_is_duo(pos, s, c.colour), c.duo);
    EXPECT_EQ(r::no_enemy_pawn_ahead(pos, s, c.colour), c.no_enemy_ahead);
    EXPECT_EQ(r::is_blocked_by_pawn(pos, s, c.colour), c.blocked);
  }
}

TEST_F(R177Eval, PawnTables) {
  // Indexed by square ^ 56 for White, the square for Black.
  EXPECT_EQ(r::doubled_penalty[r::pawn_index(sq("e2"), white)], 8);
  EXPECT_EQ(r::doubled_penalty[r::pawn_index(sq("e7"), black)], 8);
  EXPECT_EQ(r::doubled_penalty[r::pawn_index(sq("a6"), white)], 8);
  EXPECT_EQ(r::doubled_penalty[r::pawn_index(sq("d7"), white)], 11);
  EXPECT_EQ(r::isolated_penalty[r::pawn_index(sq("b2"), black)], 17);
  EXPECT_EQ(r::isolated_penalty[r::pawn_index(sq("d4"), white)], 15);
  EXPECT_EQ(r::backward_penalty[r::pawn_index(sq("d3"), white)], 10);
  EXPECT_EQ(r::backward_penalty[r::pawn_index(sq("c5"), white)], 12);
  EXPECT_EQ(r::backward_penalty[r::pawn_index(sq("f6"), white)], 16);
  EXPECT_EQ(r::duo_bonus[r::pawn_index(sq("a4"), white)], 2);
  EXPECT_EQ(r::duo_bonus[r::pawn_index(sq("a5"), white)], 3);
  EXPECT_EQ(r::duo_bonus[r::pawn_index(sq("d3"), black)], 6);
  EXPECT_EQ(r::duo_bonus[r::pawn_index(sq("g7"), white)], 10);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(r::doubled_penalty[f], 0);
    EXPECT_EQ(r::isolated_penalty[56 + f], 0);
  }
}

// ---------------------------------------------------------------- pawn structure

TEST_F(R177Eval, PawnStructure) {
  struct pawn_case {
    const char* what;
    const char* fen;
    int stage;  // -1: the position's
    i32 score;
    u64 backward, isolated;
  };
  // Stage 3 pawn table: rank 5 20, rank 4 15, rank 3 10 10 9 3 3 8 10 10,
  // rank 2 0.  Passers: (6 - row) x stage x 11 (White), (row - 1) x ... (Black).
  const pawn_case cases[] = {
      {"start position", core::start_fen, -1, 0, 0, 0},
      // e2: doubled 8, isolated 15, passer 0; e4: 15, isolated 15, passer 2 x 3 x 11.
      {"doubled e2 behind e4", "4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", -1, -8 - 15 + 15 - 15 + 66, 0,
       bit("e2") | bit("e4")},
      {"e2 alone", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", -1, -15, 0, bit("e2")},
      // b2: table 50 (Black's b2 is White's b7), isolated 17, passer 5 x 3 x 11.
      {"Black passer on b2", "4k3/8/8/8/8/8/1p6/4K3 w - - 0 1", -1, -50 + 17 - 165, 0, bit("b2")},
      {"Black passer on b2, stage 1", "4k3/8/8/8/8/8/1p6/4K3 w - - 0 1", 1, 17 - 55, 0, bit("b2")},
      {"Black passer on its start row", "4k3/1p6/8/8/8/8/8/4K3 w - - 0 1", -1, 12, 0, bit("b7")},
      // d3 backward (10): no neighbour beside or behind, and d4 has none beside;
      // passers d3 1 x 33, e5 3 x 33.
      {"backward d3", "4k3/8/8/4P3/8/3P4/8/4K3 w - - 0 1", -1, 3 - 10 + 33 + 20 + 99, bit("d3"), 0},
      // d3 can step up beside e4: not backward; e4 a protected passer.
      {"d3 beside e4 in one step", "4k3/8/8/8/4P3/3P4/8/4K3 w - - 0 1", -1, 3 + 33 + 15 + 66 + 7, 0, 0},
      // d2 on its start row reaches e4 in two steps.
      {"d2 beside e4 in two steps", "4k3/8/8/8/4P3/8/3P4/4K3 w - - 0 1", -1, 0 + 15 + 66, 0, 0},
      // An enemy pawn ahead halves the penalty; d6 isolated (15) on table 3.
      {"backward d3 with d6 ahead", "4k3/8/3p4/4P3/8/3P4/8/4K3 w - - 0 1", -1, 3 - 5 + 20 - (3 - 15),
       bit("d3"), bit("d6")},
      // Blocked by d4: it cannot step up, backward at half; d4 isolated (20) on table 20.
      {"backward d3 blocked", "4k3/8/8/8/3pP3/3P4/8/4K3 w - - 0 1", -1, 3 - 5 + 15 + 66 + 7 - (20 - 20),
       bit("d3"), bit("d4")},
      // Stage 0 table: e4 25, d2 -10 ... the passers count 0 x.
      {"stage 0", "4k3/8/8/8/4P3/8/3P4/4K3 w - - 0 1", 0, -10 + 25, 0, 0},
  };
  for (const pawn_case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.fen, c.stage);
    EXPECT_EQ(r::eval_pawns(pos), c.score);
    EXPECT_EQ(r::pawn_info.backward_pawns, c.backward);
    EXPECT_EQ(r::pawn_info.isolated_pawns, c.isolated);
    // The mirror scores the negation.
    set(mirror_fen(c.fen), c.stage);
    EXPECT_EQ(r::eval_pawns(pos), -c.score);
  }

  // Passers and file masks (a-file bit 0 here; 0x80 in the pawn entry).
  // c3 and b7 stop each other (four rows apart); a6 and c3 do not (no
  // neighbouring files).
  set("4k3/1p6/8/8/8/2P2P2/6P1/4K3 w - - 0 1");
  r::eval_pawns(pos);
  EXPECT_EQ(r::pawn_info.passers[white], bit("f3") | bit("g2"));
  EXPECT_EQ(r::pawn_info.passers[black], 0u);
  set("4k3/8/p7/8/8/2P2P2/6P1/4K3 w - - 0 1");
  r::eval_pawns(pos);
  EXPECT_EQ(r::pawn_info.passers[white], bit("c3") | bit("f3") | bit("g2"));
  EXPECT_EQ(r::pawn_info.passers[black], bit("a6"));
  EXPECT_EQ(r::pawn_info.open_files, 0xFF & ~(0x01 | 0x04 | 0x20 | 0x40));
  EXPECT_EQ(r::pawn_info.half_open_files[white], 0xFF & ~(0x04 | 0x20 | 0x40));
  EXPECT_EQ(r::pawn_info.half_open_files[black], 0xFF & ~0x01);

  // No pawns: 0, every file open; the start position: no file mask set.
  EXPECT_EQ(pawns("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 0);
  EXPECT_EQ(r::pawn_info.open_files, 0xFF);
  EXPECT_EQ(r::pawn_info.half_open_files[white], 0xFF);
  EXPECT_EQ(r::pawn_info.half_open_files[black], 0xFF);
  EXPECT_EQ(pawns(core::start_fen), 0);
  EXPECT_EQ(r::pawn_info.open_files, 0);
  EXPECT_EQ(r::pawn_info.half_open_files[white], 0);
  EXPECT_EQ(r::pawn_info.half_open_files[black], 0);
}

// White's outposts lie in front of Black's isolated or backward pawns inside
// c5-f6, Black's in front of White's inside c3-f4; a colour's own weak pawns
// give it none.
TEST_F(R177Eval, Outposts) {
  struct outpost_case {
    const char* what;
    const char* fen;
    u64 white_outposts, black_outposts;
  };
  const outpost_case cases[] = {
      {"isolated d6 and backward d3", "4k3/8/3p4/4P3/8/3P4/8/4K3 w - - 0 1", bit("d5"), bit("d4")},
      {"isolated a6: outside the box", "4k3/8/p7/8/8/8/8/4K3 w - - 0 1", 0, 0},
      {"isolated c6 and f7", "4k3/5p2/2p5/8/8/8/8/4K3 w - - 0 1", bit("c5") | bit("f6"), 0},
      {"White's own weak d7 makes no White outpost", "4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", 0, 0},
      {"Black's own weak e2 makes no Black outpost", "4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", 0, 0},
  };
  for (const outpost_case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.fen);
    r::eval_pawns(pos);
    EXPECT_EQ(r::pawn_info.outposts[white], c.white_outposts);
    EXPECT_EQ(r::pawn_info.outposts[black], c.black_outposts);
    r::eval_pawns(pos);  // from the pawn table
    EXPECT_EQ(r::pawn_info.outposts[white], c.white_outposts);
    EXPECT_EQ(r::pawn_info.outposts[black], c.black_outposts);
  }
  // A knight on an outpost in stages 0 to 2: file value x knight_outpost.
  EXPECT_EQ(pieces("4k3/8/3p4/3N4/8/8/8/4K3 w - - 0 1", 1), 8 + 4 * 2);
  EXPECT_EQ(pieces("4k3/8/3p4/3N4/8/8/8/4K3 w - - 0 1", 3), 8);
  EXPECT_EQ(pieces("4k3/3P4/3N4/8/8/8/8/4K3 w - - 0 1", 1), 8) << "d6 is no outpost";
  // A bishop: bishop_outpost, and half of the 13 squares d5 sees.
  EXPECT_EQ(pieces("4k3/8/3p4/3B4/8/8/8/4K3 w - - 0 1", 1), 8 + 4 * 1 + 6);
}

// The pawn cache is keyed by pawn key and side to move, not by the stage.
TEST_F(R177Eval, PawnCacheIsNotKeyedByStage) {
  set("4k3/8/8/8/3P4/8/8/4K3 w - - 0 1");  // stage 3: d4 15, isolated -15, passer 2 x 3 x 11
  ASSERT_EQ(r::eval_pawns(pos), 15 - 15 + 66);
  r::eval_stage.load(0);
  EXPECT_EQ(r::eval_pawns(pos), 66) << "the cached stage-3 score";
  r::hash_tables.clear_pawn_hash();
  EXPECT_EQ(r::eval_pawns(pos), 25 - 15) << "stage 0 once the cache is cleared";
}

// ---------------------------------------------------------------- king safety

TEST_F(R177Eval, KingShelter) {
  struct shelter_case {
    const char* what;
    const char* fen;  // White's king and pawns; the mirror gives Black's
    i32 value;
  };
  const shelter_case cases[] = {
      {"f2 g2 h2", "6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", 12},
      {"f2 g2 h3", "6k1/8/8/8/8/7P/5PP1/6K1 w - - 0 1", 11},
      {"f2 g2 h4", "6k1/8/8/8/7P/8/5PP1/6K1 w - - 0 1", 3},
      {"f2 g3 h2", "6k1/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", 8},
      {"f2 g3 h2, bishop g2", "6k1/8/8/8/8/6P1/5PBP/6K1 w - - 0 1", 12},
      {"f2 g3 h2, bishop h1", "6k1/8/8/8/8/6P1/5P1P/6KB w - - 0 1", 10},
      {"f2 g3 h2, enemy pawn h3", "6k1/8/8/8/8/6Pp/5PBP/6K1 w - - 0 1", -42},
      {"f2 g3 h2, enemy pawn f3", "6k1/8/8/8/8/5pP1/5P1P/6K1 w - - 0 1", -42},
      {"f2 g4 h2", "6k1/8/8/8/6P1/8/5P1P/6K1 w - - 0 1", -4},
      {"f3 g2 h2, king h1", "6k1/8/8/8/8/5P2/6PP/7K w - - 0 1", 4},
      {"f3 g2 h2, king g1", "6k1/8/8/8/8/5P2/6PP/6K1 w - - 0 1", -4},
      {"f4 g2 h2, king h1", "6k1/8/8/8/5P2/8/6PP/7K w - - 0 1", 4},
      {"f2 alone", "6k1/8/8/8/8/8/5P2/6K1 w - - 0 1", 0},
      {"king f1", "6k1/8/8/8/8/7P/5PP1/5K2 w - - 0 1", 11},
      {"queenside pawns, king on g1", "6k1/8/8/8/8/8/PPP5/6K1 w - - 0 1", 0},
      {"a2 b2 c2, king c1", "6k1/8/8/8/8/8/PPP5/2K5 w - - 0 1", 12},
      {"a2 b2 c2, king e1", "6k1/8/8/8/8/8/PPP5/4K3 w - - 0 1", 12},
      {"a3 b2 c2", "6k1/8/8/8/8/P7/1PP5/2K5 w - - 0 1", 11},
      {"a4 b2 c2", "6k1/8/8/8/P7/8/1PP5/2K5 w - - 0 1", 3},
      {"a2 b3 c2", "6k1/8/8/8/8/1P6/P1P5/2K5 w - - 0 1", 8},
      {"a2 b3 c2, bishop b2", "6k1/8/8/8/8/1P6/PBP5/2K5 w - - 0 1", 12},
      {"a2 b3 c2, bishop a1", "6k1/8/8/8/8/1P6/P1P5/B1K5 w - - 0 1", 10},
      {"a2 b3 c2, enemy pawn a3", "6k1/8/8/8/8/pP6/P1P5/2K5 w - - 0 1", -42},
      {"a2 b4 c2", "6k1/8/8/8/1P6/8/P1P5/2K5 w - - 0 1", -4},
      {"a2 b2 c3, king b1", "6k1/8/8/8/8/2P5/PP6/1K6 w - - 0 1", 4},
      {"a2 b2 c3, king c1", "6k1/8/8/8/8/2P5/PP6/2K5 w - - 0 1", -4},
      {"a2 b2 c4, king b1", "6k1/8/8/8/2P5/8/PP6/1K6 w - - 0 1", 4},
  };
  for (const shelter_case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.fen);
    EXPECT_EQ(r::eval_king_shelter(pos, white), c.value);
    set(mirror_fen(c.fen));
    EXPECT_EQ(r::eval_king_shelter(pos, black), c.value);
    EXPECT_EQ(r::eval_king_shelter(pos, 2), 0);
    EXPECT_EQ(r::eval_king_shelter(pos, -1), 0);
  }
}

TEST_F(R177Eval, KingAttack) {
  struct attack_case {
    const char* what;
    const char* fen;  // attacks of Black on White's king; the mirror gives White's
    i32 penalty;      // weight 15
  };
  const attack_case cases[] = {
      {"rook on the open g-file hits g2", "6k1/8/8/6r1/8/8/5P1P/6K1 w - - 0 1", 15},
      {"and a knight on h4 too", "6k1/8/8/6r1/7n/8/5P1P/6K1 w - - 0 1", 30},
      {"rook on the e-file: no near file", "6k1/8/8/4r3/8/8/5P1P/6K1 w - - 0 1", 0},
      {"rook on the f-file without Black pawn", "6k1/8/8/5r2/8/8/5P1P/6K1 w - - 0 1", 15},
      {"rook on g with a Black g-pawn", "6k1/6p1/8/6r1/8/8/5P1P/6K1 w - - 0 1", 0},
      {"queen two steps away", "6k1/8/8/8/8/4q3/8/6K1 w - - 0 1", 15},
      {"queen three steps away", "6k1/8/8/8/3q4/8/8/6K1 w - - 0 1", 0},
      // With a threat every attack counts: knight on h4 beside the rook.
      {"knight alone is no threat", "6k1/8/8/8/7n/8/5P1P/6K1 w - - 0 1", 0},
  };
  for (const attack_case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.fen);
    r::eval_pawns(pos);
    EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, black, 15), c.penalty);
    EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, white, 15), 0);
    set(mirror_fen(c.fen));
    r::eval_pawns(pos);
    EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, white, 15), c.penalty);
  }
  // Two queens: the one on the lowest square is looked at, the one nearer
  // a8 for either colour, so the mirror differs.  With a threat every
  // attack counts, the far queen's too.
  set("6k1/8/8/8/8/4q3/8/q5K1 w - - 0 1");  // e3 is lower than a1: e3 hits f2, a1 f1
  r::eval_pawns(pos);
  EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, black, 15), 30);
  set("6k1/1q6/8/8/8/4q3/8/6K1 w - - 0 1");  // b7 is the lower square: no threat
  r::eval_pawns(pos);
  EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, black, 15), 0);
  // The mirror: White's e6 is lower than b2; e6 hits f7, b2 g7 and h8.
  set(mirror_fen("6k1/1q6/8/8/8/4q3/8/6K1 w - - 0 1"));
  r::eval_pawns(pos);
  EXPECT_EQ(r::king_attack_of(pos, r::pawn_info, white, 15), 45);
}

// A side without castling rights counts as castled after a set-up: its
// pawn cover counts.
TEST_F(R177Eval, KingSafety) {
  // Stage 1, Black rook on the open g-file: the king tables (g1 10, g8 10),
  // no cover either side (f2 h2 without g2; no Black pawns), and 15 for the
  // attack on g2.
  set("6k1/8/8/6r1/8/8/5P1P/6K1 w - - 0 1", 1);
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), 10 - 10 - 15);
  // Behind f2 g2 h3 (+ 11) against f7 g7 h7 (12).
  set("6k1/5ppp/8/8/8/7P/5PP1/6K1 w - - 0 1", 1);
  ASSERT_EQ(pos.has_castled[white], 1u);
  ASSERT_EQ(pos.has_castled[black], 1u);
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), 11 - 12);
  pos.has_castled[black] = 0;
  EXPECT_EQ(r::eval_king_safety(pos), 11) << "stage 1: an uncastled king pays nothing";
  // Stages 2 and 3: the king tables only.
  for (int stage : {2, 3}) {
    set("6k1/8/8/6r1/8/8/5P1P/6K1 w - - 0 1", stage);
    pos.has_castled[white] = 1;
    r::eval_pawns(pos);
    EXPECT_EQ(r::eval_king_safety(pos),
              r::eval_stage.white_pst[5][sq("g1")] - r::eval_stage.black_pst[5][sq("g8")])
        << stage;
  }
  // Stage 0: a king that has lost its rights without castling pays 2 x 10;
  // one counted as castled has its cover (e1: a2 b2 c2, 12).
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1");
  ASSERT_EQ(r::stage(), 0);
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), 12);
  pos.has_castled[white] = 0;
  EXPECT_EQ(r::eval_king_safety(pos), -20);
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w K - 0 1");
  pos.has_castled[black] = 0;
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), 20);
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 1);
  pos.has_castled[white] = pos.has_castled[black] = 0;
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), 0) << "stage 1: no castling term";
}

// ---------------------------------------------------------------- pieces

TEST_F(R177Eval, PieceTerm) {
  struct piece_case {
    const char* what;
    const char* fen;
    int stage;
    i32 pieces;
  };
  const piece_case cases[] = {
      {"boxed rook h1, king g1", "6k1/8/8/8/8/8/8/6KR w - - 0 1", 1, 11 - 50},
      {"the same in stage 3", "6k1/8/8/8/8/8/8/6KR w - - 0 1", 3, 11},
      {"boxed rook a1, king b1", "6k1/8/8/8/8/8/8/RK6 w - - 0 1", 1, 11 - 50},
      {"rook h1, king f1", "6k1/8/8/8/8/8/8/5K1R w - - 0 1", 1, 11 - 50},
      {"rook h1, king e1: not boxed", "6k1/8/8/8/8/8/8/4K2R w - - 0 1", 1, 11},
      {"Black boxed rook h8", "6kr/8/8/8/8/8/8/6K1 w - - 0 1", 1, -(11 - 50)},
      {"doubled rooks on the open a-file", "4k3/8/8/8/8/8/R7/R3K3 w - - 0 1", 1, 11 + 11 + 20},
      {"doubled rooks on d: table d1 5", "4k3/8/8/8/8/8/3R4/3RK3 w - - 0 1", 1, 11 + 11 + 20 + 5},
      {"half-open a-file", "4k3/p7/8/8/8/8/R7/R3K3 w - - 0 1", 1, 9 + 9 + 20},
      {"Black's doubled rooks", "r3k3/r7/8/8/8/8/8/4K3 w - - 0 1", 1, -(11 + 11 + 20)},
      {"rooks on different files", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 3, 11 + 11},
      // Three rooks: White's a3 then a2 are the first two; Black's are taken
      // from h1 up, a6 then b7, so the mirror gets no rook_connected.
      {"three White rooks", "4k3/8/8/8/8/R7/RR6/4K3 w - - 0 1", 1, 11 + 11 + 20 + 11},
      {"three Black rooks", "4k3/rr6/r7/8/8/8/8/4K3 w - - 0 1", 1, -(11 + 11 + 11)},
      // c1 and f1 see 7 squares each (3 + 3), the pair 30 - pawns.
      {"bishop pair", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 3, 3 + 3 + 30},
      {"bishop pair with four pawns", "4k3/pp6/8/8/8/8/6PP/2B1KB2 w - - 0 1", 3, 3 + 2 + 30 - 4},
      // The queen: its table only (stage 0, d1: 3), no mobility.
      {"queen", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 0, 3},
      // A minor piece against three pawns: 100 >> stage; the knight's table
      // (Black g1 = White g8, stage 3: -5).
      {"knight against three pawns", "4k3/8/8/8/8/8/PPP5/4K1n1 w - - 0 1", 3, 5 - 12},
      {"knight against three pawns, stage 1", "4k3/8/8/8/8/8/PPP5/4K1n1 w - - 0 1", 1, 5 - 50},
      {"start position", core::start_fen, -1, 0},
  };
  for (const piece_case& c : cases) EXPECT_EQ(pieces(c.fen, c.stage), c.pieces) << c.what;

  // The bishop-pair switch: 1.73's pair does not count the pawns.
  set("4k3/pp6/8/8/8/8/6PP/2B1KB2 w - - 0 1", 3);
  r::eval_pawns(pos);
  const i32 with_pawns = core::eval_pieces_with(pos, r::pawn_info, r::piece_params(r::eval_stage, r::weights, true));
  const i32 plain = core::eval_pieces_with(pos, r::pawn_info, r::piece_params(r::eval_stage, r::weights, false));
  EXPECT_EQ(plain - with_pawns, 4);
  set(mirror_fen("4k3/pp6/8/8/8/8/6PP/2B1KB2 w - - 0 1"), 3);
  r::eval_pawns(pos);
  EXPECT_EQ(core::eval_pieces_with(pos, r::pawn_info, r::piece_params(r::eval_stage, r::weights, false)) -
                core::eval_pieces_with(pos, r::pawn_info, r::piece_params(r::eval_stage, r::weights, true)),
            -4);
}

// ---------------------------------------------------------------- endgame passers

TEST_F(R177Eval, EndgamePassers) {
  struct passer_case {
    const char* what;
    const char* fen;
    i32 score;
  };
  const passer_case cases[] = {
      // a6: (6 - 2) x 11 = 44 in full (seven files from h8), + 22 against a
      // bare king that is 7 steps from a8.
      {"a6 against a bare king on h8", "7k/8/P7/8/8/8/8/K7 w - - 0 1", 66},
      {"a6, Black has a rook", "7k/8/P7/8/8/8/8/K6r w - - 0 1", 44},
      {"a6, Black king d8, rook: half", "3k4/8/P7/8/8/8/8/K6r w - - 0 1", 22},
      {"a2: nothing yet", "7k/8/8/8/8/8/P7/K6r w - - 0 1", 0},
      // Black: (row - 1) x 11, the whole value again against a bare king.
      {"Black a3 against a bare king on h1", "k7/8/8/8/8/p7/8/7K w - - 0 1", -88},
      {"h6 with a lone dark bishop (h8 dark)", "k7/8/7P/8/8/8/8/K1B5 w - - 0 1", 66},
      {"h6 with a lone light bishop", "k7/8/7P/8/8/8/8/KB6 w - - 0 1", 66 - 60},
      {"Black a3 with a lone dark bishop", "k7/2b5/8/8/8/p7/8/7K w - - 0 1", -88 + 60},
      {"Black a3 with a lone light bishop", "k1b5/8/8/8/8/p7/8/7K w - - 0 1", -88 + 90},
  };
  for (const passer_case& c : cases) {
    EXPECT_EQ(passers(c.fen), c.score) << c.what;
    EXPECT_EQ(r::stage(), 3) << c.what;
  }
}

// ---------------------------------------------------------------- the driver

TEST_F(R177Eval, StartPositionIsZero) {
  EXPECT_EQ(eval(core::start_fen), 0);
  EXPECT_EQ(r::stage(), 0);
  EXPECT_EQ(eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 0);
  EXPECT_EQ(r::eval_pawns(pos), 0);
  EXPECT_EQ(r::eval_king_safety(pos), 0);
  EXPECT_EQ(r::eval_pieces(pos), 0);
}

// material + pawns + king, early return; + pieces - trapped bishops + the
// endgame passers in stage 3; from the side to move's view.
TEST_F(R177Eval, DriverAddsItsTerms) {
  const char* const fens[] = {
      "r1bq1rk1/pp3ppp/2n1bn2/3p4/3N4/2N1B3/PP2BPPP/R2Q1RK1 w - - 0 1",
      "r2q1rk1/B1p2ppp/1pn5/8/8/6P1/PPP2P1b/R2QK2R w KQ - 0 1",
      "4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1",
      "4k3/8/8/8/8/1P4P1/b1P2P1b/4K3 b - - 0 1",
      "8/5pk1/6p1/R7/P7/6P1/r4PK1/8 w - - 0 1",
      "7k/8/8/P7/8/8/7p/K7 b - - 0 1",
      "2k5/8/8/2P5/8/1p6/8/4K1N1 w - - 0 1",
  };
  for (const char* fen : fens) {
    set(fen);
    const i32 material = pos.material_evaluation[white] - pos.material_evaluation[black];
    const i32 p = r::eval_pawns(pos);
    const i32 k = r::eval_king_safety(pos);
    const i32 trapped = 100 * (core::trapped_bishop_patterns(pos, black) - core::trapped_bishop_patterns(pos, white));
    const i32 passers = r::stage() == 3 ? r::eval_passers_endgame(pos) : 0;
    const i32 white_view = material + p + k + r::eval_pieces(pos) + trapped + passers;
    EXPECT_EQ(eval(fen), pos.side == 1 ? white_view : -white_view) << fen;
  }
  // A White bishop on a7 behind b6 and c7 costs 100 (stage 3; the term adds
  // nothing else for it here).
  const std::string trapped = "4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1";
  set(trapped);
  r::eval_pawns(pos);
  const i32 parts = pos.material_evaluation[white] - pos.material_evaluation[black] + r::eval_pawns(pos) +
                    r::eval_king_safety(pos) + r::eval_pieces(pos) + r::eval_passers_endgame(pos);
  EXPECT_EQ(eval(trapped), parts - 100);
  r::weights.bishop_trapped = 7;
  EXPECT_EQ(eval(trapped), parts - 7);
}

TEST_F(R177Eval, EarlyReturnAnswersTheBound) {
  EXPECT_EQ(eval(core::start_fen, 300, 301), 300);
  EXPECT_EQ(eval(core::start_fen, -301, -300), -300);
  EXPECT_EQ(eval(core::start_fen, 254, 256), 0) << "within 255 of the window: evaluated";
  // The quick score leaves out the pieces: a knight on an outpost and the
  // bishop pair are not seen by a window the quick score misses.
  const std::string fen = "4k3/8/3p4/3N4/8/8/8/2B1KB2 b - - 0 1";
  set(fen);
  const i32 quick = -(pos.material_evaluation[white] - pos.material_evaluation[black] + r::eval_pawns(pos) +
                      r::eval_king_safety(pos));
  const i32 full = eval(fen);
  ASSERT_NE(full, quick);
  EXPECT_EQ(eval(fen, quick + 256, quick + 257), quick + 256);
  EXPECT_EQ(eval(fen, quick - 257, quick - 256), quick - 256);
  EXPECT_EQ(eval(fen, quick + 255, quick + 256), full) << "255 above: evaluated";
}

TEST_F(R177Eval, EvalCommandPrintsStageAndScore) {
  vesk::platform::output_capture cap;
  ASSERT_TRUE(pos.set_board("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  r::eval_stage.load(0);  // the command sets the stage from the position
  r::eval_command(pos);
  EXPECT_EQ(cap.out, "stage = 3\n511\n");
  EXPECT_EQ(r::stage(), 3);
  cap.out.clear();
  ASSERT_TRUE(pos.set_board(core::start_fen));
  r::eval_command(pos);
  EXPECT_EQ(cap.out, "stage = 0\n0\n");
}

// ---------------------------------------------------------------- the colour mirror

struct terms {
  i32 score = 0, cached = 0, pawns = 0, king = 0, pieces = 0, passers = 0;
  int stage = 0;
  bool queens2 = false;         // two queens of a colour: the king attack's lowest queen
  bool rooks3 = false;          // three rooks of a colour: rook_connected's order
  bool passer_rules = false;    // a lone bishop beside a lone passer, or a bare king facing passers
};

const struct {
  i32 alpha, beta;
} windows[3] = {{-20, 20}, {600, 601}, {-900, -899}};

class R177EvalMirror : public R177Eval {
 protected:
  terms terms_of(const std::string& fen, bool castled, i32 (*windowed)[3]) {
    terms t;
    set(fen);
    pos.has_castled[0] = pos.has_castled[1] = castled ? 1 : 0;
    t.stage = r::stage();
    t.score = r::evaluate(pos, -50000, 50000);
    t.cached = r::evaluate(pos, -50000, 50000);
    for (int i = 0; i < 3; ++i) (*windowed)[i] = r::evaluate(pos, windows[i].alpha, windows[i].beta);
    r::hash_tables.clear_pawn_hash();
    t.pawns = r::eval_pawns(pos);
    t.king = r::eval_king_safety(pos);
    t.pieces = r::eval_pieces(pos);
    t.passers = r::eval_passers_endgame(pos);
    t.queens2 = core::pop_count(pos.white_queens) >= 2 || core::pop_count(pos.black_queens) >= 2;
    t.rooks3 = core::pop_count(pos.white_rooks) >= 3 || core::pop_count(pos.black_rooks) >= 3;
    const auto& info = r::pawn_info;
    const bool white_bare = (pos.white_knights | pos.white_bishops | pos.white_rooks | pos.white_queens) == 0;
    const bool black_bare = (pos.black_knights | pos.black_bishops | pos.black_rooks | pos.black_queens) == 0;
    t.passer_rules = core::lone_bishop_colour(info.passers[white], pos.white_bishops) >= 0 ||
                     core::lone_bishop_colour(info.passers[black], pos.black_bishops) >= 0 ||
                     (white_bare && info.passers[black]) || (black_bare && info.passers[white]);
    return t;
  }

  // The twins agree term by term and in every window, except where one of
  // the asymmetries the release has can act.  Returns whether they had to.
  bool check_twins(const std::string& fen, bool castled) {
    const std::string twin = mirror_fen(fen);
    SCOPED_TRACE(fen + "\n  " + twin + (castled ? " (castled)" : ""));
    i32 wa[3], wb[3];
    const terms a = terms_of(fen, castled, &wa), b = terms_of(twin, castled, &wb);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.cached, a.score);
    EXPECT_EQ(b.cached, b.score);
    EXPECT_EQ(a.pawns, -b.pawns);
    if (!a.queens2) {
      EXPECT_EQ(a.king, -b.king);
    }
    if (!a.rooks3) {
      EXPECT_EQ(a.pieces, -b.pieces);
    }
    if (!a.passer_rules && !b.passer_rules) {
      EXPECT_EQ(a.passers, -b.passers);
    }
    const bool symmetric = !a.queens2 && !a.rooks3 && !((a.passer_rules || b.passer_rules) && a.stage == 3);
    if (symmetric) {
      EXPECT_EQ(a.score, b.score);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(wa[i], wb[i]) << windows[i].alpha;
    }
    return symmetric;
  }
};

TEST_F(R177EvalMirror, Fixtures) {
  int symmetric = 0, n = 0;
  for (const char* fen : mirror_fixtures)
    for (bool castled : {false, true}) {
      symmetric += check_twins(fen, castled) ? 1 : 0;
      ++n;
    }
  EXPECT_GE(symmetric, n * 3 / 4);
}

// Positions along random games from the fixtures (a fixed seed), each
// against its twin, with and without both kings counted as castled.
TEST_F(R177EvalMirror, RandomGames) {
  int positions = 0, symmetric = 0;
  EXPECT_TRUE(vesk::testing::walk_random_games(20240918, vesk::testing::mirror_starts(), 100, 40,
                                   [&](const std::string& fen, int ply) {
                                     symmetric += check_twins(fen, (ply & 1) != 0) ? 1 : 0;
                                     ++positions;
                                     return !HasFailure();
                                   }));
  EXPECT_GT(symmetric, positions * 3 / 4) << positions << " positions";
}

}  // namespace
