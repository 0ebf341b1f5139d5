// The evaluation of release 1.85: game stage and stage tables, mobility, the
// pawn structure with 1.85's weights, the endgame passed-pawn term, drawn
// material, the driver with its scale factors and early return, the "eval"
// breakdown, and the colour mirror.  Every position starts from cleared
// tables (the pawn cache is not keyed by the stage).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/fen.h"
#include "releases/r200/movegen.h"
#include "releases/r200/position.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r185/config.h"
#include "releases/r185/eval.h"
#include "releases/r185/hash_table.h"
#include "releases/r161_185/hash_table.h"
#include "releases/r185/position.h"
#include "releases/r161_185/stage.h"
#include "eval_mirror.h"
#include "random_games.h"

namespace {

namespace r = vesk::r185;
namespace core = vesk::core;
using core::i32;
using core::u64;
using vesk::testing::mirror_fen;
using vesk::testing::mirror_fixtures;

int sq(const char* name) { return core::square_from_text(name[0], name[1]); }

class R185Eval : public ::testing::Test {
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

  // Cleared pawn tables (the only ones the evaluation reads), the position,
  // its stage.
  r::position& set(const std::string& fen) {
    r::hash_tables.clear_pawn_hash();
    EXPECT_TRUE(pos.set_board(fen.c_str())) << fen;
    r::set_stage(pos);
    return pos;
  }
  i32 eval(const std::string& fen, i32 alpha = -50000, i32 beta = 50000) {
    set(fen);
    return r::evaluate(pos, alpha, beta);
  }
  i32 passers(const std::string& fen) {
    set(fen);
    r::eval_pawns(pos);
    return r::eval_passers_endgame(pos);
  }

  r::position pos;
};

// ---------------------------------------------------------------- stage

TEST_F(R185Eval, StageOfMaterial) {
  struct stage_case {
    i32 total;
    core::u32 rights;
    i32 threshold;
    int stage;
  };
  const stage_case cases[] = {
      {7001, 1, 6001, 0}, {7001, 0, 6001, 1}, {7000, 15, 6001, 1}, {6001, 0, 6001, 1},
      {6000, 15, 6001, 2}, {4001, 0, 6001, 2}, {4000, 8, 6001, 3}, {0, 0, 6001, 3},
      // 1.77 and 1.73: 5001.
      {6000, 0, 5001, 1}, {5001, 0, 5001, 1}, {5000, 0, 5001, 2}, {8150, 4, 5001, 0},
  };
  for (const stage_case& c : cases)
    EXPECT_EQ(r::stage_of_material(c.total, c.rights, c.threshold), c.stage)
        << c.total << " " << c.rights << " " << c.threshold;

  struct position_case {
    const char* fen;
    int stage;
  };
  const position_case positions[] = {
      {core::start_fen, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 1},  // 8,150 without castling
      {"r2qk3/pppppppp/8/8/8/8/PPPPPPPP/R2QK3 w Qq - 0 1", 2},         // 4,550
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 3},
  };
  for (const position_case& c : positions) {
    set(c.fen);
    EXPECT_EQ(r::stage(), c.stage) << c.fen;
    // The working tables are the stage's, Black's mirrored.
    for (int k = 0; k < 6; ++k)
      for (int s = 0; s < 64; ++s) {
        ASSERT_EQ(r::eval_stage.white_pst[k][s], r::pst_by_stage[c.stage][k][s]);
        ASSERT_EQ(r::eval_stage.black_pst[k][s], r::pst_by_stage[c.stage][k][s ^ 56]);
      }
  }
}

TEST_F(R185Eval, StageTables) {
  struct entry {
    int stage, kind;
    const char* square;
    i32 value;
  };
  const entry entries[] = {
      {0, r::kind_pawn, "d4", 25},     {0, r::kind_pawn, "f3", -10},   {1, r::kind_pawn, "d5", 25},
      {1, r::kind_pawn, "f3", -15},    {1, r::kind_pawn, "g3", -5},    {2, r::kind_pawn, "h6", 25},
      {3, r::kind_pawn, "c3", 9},      {3, r::kind_pawn, "a7", 50},    {0, r::kind_knight, "b1", -10},
      {0, r::kind_knight, "a8", -8},   {0, r::kind_knight, "c3", 8},   {1, r::kind_knight, "b8", -7},
      {2, r::kind_knight, "b1", -10},  {3, r::kind_knight, "b1", -7},  {3, r::kind_knight, "g1", -7},
      {0, r::kind_bishop, "c1", -7},   {1, r::kind_bishop, "b2", 5},   {2, r::kind_bishop, "c1", -5},
      {2, r::kind_bishop, "d3", 7},    {3, r::kind_bishop, "b7", 5},   {3, r::kind_bishop, "c1", 0},
      {0, r::kind_rook, "d1", 5},      {0, r::kind_rook, "a7", 0},     {1, r::kind_rook, "a7", 10},
      {2, r::kind_rook, "e1", 0},      {3, r::kind_rook, "h7", 5},     {0, r::kind_queen, "d1", 3},
      {0, r::kind_queen, "e2", 3},     {1, r::kind_queen, "d1", 0},    {2, r::kind_queen, "a7", 10},
      {2, r::kind_queen, "d4", 8},     {3, r::kind_queen, "a7", 0},    {3, r::kind_queen, "b7", 5},
      {0, r::kind_king, "g1", 10},     {1, r::kind_king, "d1", -15},   {3, r::kind_king, "e4", 11},
  };
  for (const entry& e : entries)
    EXPECT_EQ(r::pst_by_stage[e.stage][e.kind][sq(e.square)], e.value)
        << e.stage << " " << e.kind << " " << e.square;
  for (int s = 0; s < 64; ++s) EXPECT_EQ(r::pst_by_stage[2][r::kind_king][s], 0);

  // 1.61 replaces single tables of the set.
  const core::square_table fifty{};
  constexpr auto changed = r::with_stage_table(r::pst_by_stage, 3, r::kind_pawn, core::square_table{});
  EXPECT_EQ(changed[3][r::kind_pawn], fifty);
  EXPECT_EQ(changed[3][r::kind_king], r::pst_by_stage[3][r::kind_king]);
  EXPECT_EQ(changed[2][r::kind_pawn], r::pst_by_stage[2][r::kind_pawn]);
}

// ---------------------------------------------------------------- mobility and pieces

TEST_F(R185Eval, Mobility) {
  struct mobility_case {
    const char* fen;
    const char* square;
    int colour;
    int bishop, queen;
  };
  const mobility_case cases[] = {
      {core::start_fen, "c1", 1, 0, 0},
      {core::start_fen, "d8", 0, 0, 0},
      {"4k3/8/8/8/3B4/8/8/7K w - - 0 1", "d4", 1, 13, 27},
      {"4k3/8/8/8/3B4/8/8/K7 w - - 0 1", "d4", 1, 12, 26},    // its own king on a1
      {"4k3/8/8/4P3/3B4/8/8/7K w - - 0 1", "d4", 1, 9, 23},   // its own pawn on e5
      {"4k3/8/8/4p3/3B4/8/8/7K w - - 0 1", "d4", 1, 10, 24},  // an enemy pawn on e5: taken
      {"4k3/8/8/8/8/8/1P6/B6K w - - 0 1", "a1", 1, 0, 13},    // behind its own pawn and king
      {"k7/1p6/8/8/8/8/8/7K w - - 0 1", "a8", 0, 0, 14},
  };
  for (const mobility_case& c : cases) {
    set(c.fen);
    EXPECT_EQ(core::bishop_mobility(pos, sq(c.square), c.colour), c.bishop) << c.fen;
    EXPECT_EQ(core::queen_mobility(pos, sq(c.square), c.colour), c.queen) << c.fen;
  }
}

TEST_F(R185Eval, PieceTerm) {
  struct piece_case {
    const char* what;
    const char* fen;
    i32 pieces;
  };
  const piece_case cases[] = {
      // c1 and f1 see 7 squares each (3 + 3), the pair 30 - 0 pawns; stage 3.
      {"bishop pair and mobility", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 36},
      // 3 along the rank (e1 is its own king), 7 up the file, 3 + 4 diagonally: 17 / 2.
      {"queen mobility", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 8},
      // a1: open file 11, table 0.
      {"rook on an open file", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 11},
  };
  for (const piece_case& c : cases) {
    set(c.fen);
    r::eval_pawns(pos);
    EXPECT_EQ(r::eval_pieces(pos), c.pieces) << c.what;
  }
  // The trapped bishop counts once per pattern in the driver, scaled with
  // the piece term: two White bishops, one on a7 behind b6 and c7.
  const std::string trapped = "4k3/B1p5/1p6/8/8/8/8/4KB2 w - - 0 1";
  set(trapped);
  r::eval_pawns(pos);
  const i32 pieces = r::eval_pieces(pos);
  const i32 one = r::evaluate(pos, -50000, 50000);
  r::weights.positional_scaler = 2.0f;
  const i32 two = eval(trapped);
  EXPECT_EQ(two - one, pieces - 200) << "the piece term and one trapped-bishop penalty, doubled once more";
}

// ---------------------------------------------------------------- pawn structure

TEST_F(R185Eval, PawnStructure) {
  struct pawn_case {
    const char* what;
    const char* fen;
    i32 score;
  };
  const pawn_case cases[] = {
      // Stage 3.  d6 and e6: table 30 each; the d-pawn a duo on the sixth, 6;
      // both passed, 5 x 25 each, scaled by Black's material (none).
      {"duo on the sixth, passers", "4k3/8/3PP3/8/8/8/8/4K3 w - - 0 1", 60 + 6 + 250},
      // e4 and e3, both isolated (10 + 10 each); e4 doubled, 5 + 8; tables
      // 15 and 3; passers 3 x 25 and 2 x 25.
      {"doubled and isolated", "4k3/8/8/8/4P3/4P3/8/4K3 w - - 0 1", 15 + 3 - 13 - 40 + 75 + 50},
      // Black: the same, mirrored.
      {"mirrored", "4k3/8/4p3/4p3/8/8/8/4K3 w - - 0 1", -(15 + 3 - 13 - 40 + 75 + 50)},
      {"start position", core::start_fen, 0},
  };
  for (const pawn_case& c : cases) {
    set(c.fen);
    EXPECT_EQ(r::eval_pawns(pos), c.score) << c.what;
  }

  // The pawn cover counts in stages 0 to 2, not in stage 3.
  set("4k3/ppp5/8/8/8/8/PPP5/4K3 w - - 0 1");
  ASSERT_EQ(r::stage(), 3);
  r::eval_pawn_structure(pos);
  EXPECT_EQ(r::pawn_info.shelter_gaps[core::pawn_white][core::shelter_king_side], 0);
  r::eval_stage.load(2);
  r::eval_pawn_structure(pos);
  EXPECT_EQ(r::pawn_info.shelter_gaps[core::pawn_white][core::shelter_king_side], 12 + 6 + 15 + 7 + 10 + 5);
  EXPECT_EQ(r::pawn_info.shelter_gaps[core::pawn_black][core::shelter_king_side], 55);
  EXPECT_EQ(r::pawn_info.shelter_gaps[core::pawn_white][core::shelter_queen_side], 0);
}

// The pawn cache is keyed by pawn key and side to move, not by stage: the
// same skeleton in another stage reads the first stage's score until the
// tables are cleared.
TEST_F(R185Eval, PawnCacheIsNotKeyedByStage) {
  set("4k3/8/8/8/3P4/8/8/4K3 w - - 0 1");  // stage 3: d4 15, isolated -20, passer 75
  ASSERT_EQ(r::eval_pawns(pos), 15 - 20 + 75);
  r::eval_stage.load(0);
  EXPECT_EQ(r::eval_pawns(pos), 70) << "the cached stage-3 score";
  r::hash_tables.clear_pawn_hash();
  EXPECT_EQ(r::eval_pawns(pos), 25 - 20 + 75) << "stage 0 once the cache is cleared";
}

// ---------------------------------------------------------------- endgame passers

TEST_F(R185Eval, EndgamePassers) {
  struct passer_case {
    const char* what;
    const char* fen;
    i32 score;
  };
  const passer_case cases[] = {
      {"a6, Black king h8: 5 x 25 in full", "7k/8/P7/8/8/8/8/K6r w - - 0 1", 125},
      {"a6, Black king d8: half", "3k4/8/P7/8/8/8/8/K6r w - - 0 1", 62},
      {"a6, d8, Black bare: the square adds half again", "3k4/8/P7/8/8/8/8/K7 w - - 0 1", 124},
      {"h6 with a lone dark bishop (h8 dark)", "k7/8/7P/8/8/8/8/K1B5 w - - 0 1", 125 + 62},
      {"h6 with a lone light bishop: -30 -30", "k7/8/7P/8/8/8/8/KB6 w - - 0 1", 125 + 62 - 60},
      // a6 before the Black king on a8: half, outside the square's test.
      {"a6 with a lone dark bishop (a8 light)", "k7/8/P7/8/8/8/8/2B4K w - - 0 1", 62 - 60},
      // Black: the whole value again against a bare king; +60 on a rook file
      // whatever the bishop, +30 more when it is of the wrong colour.
      {"Black a3, lone dark bishop of a1's colour", "k7/2b5/8/8/8/p7/8/7K w - - 0 1", -250 + 60},
      {"Black a3, lone light bishop", "k1b5/8/8/8/8/p7/8/7K w - - 0 1", -250 + 90},
      {"Black a3 without a bishop", "k7/8/8/8/8/p7/8/7K w - - 0 1", -250},
      // White's bishop (one passer, one bishop) never touches Black's passers.
      {"White a6 and dark bishop, Black b3 and c3", "7k/8/P7/8/8/1pp5/8/2B4K w - - 0 1",
       125 + 62 - 60 - 125 - 125},
  };
  for (const passer_case& c : cases) {
    EXPECT_EQ(passers(c.fen), c.score) << c.what;
    EXPECT_EQ(r::stage(), 3) << c.what;
  }
}

// ---------------------------------------------------------------- the driver

TEST_F(R185Eval, StartPositionIsZero) {
  EXPECT_EQ(eval(core::start_fen), 0);
  EXPECT_EQ(r::stage(), 0);
  EXPECT_EQ(eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 0);
  EXPECT_EQ(r::eval_pieces(pos), 0);
  EXPECT_EQ(r::eval_king_safety(pos), 0);
}

TEST_F(R185Eval, DrawnMaterial) {
  struct draw_case {
    const char* what;
    const char* fen;
    i32 win_class;
    bool dead;
  };
  const draw_case cases[] = {
      {"kings only", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", core::win_drawish, true},
      {"knight against bishop", "4k3/8/8/3b4/8/8/8/3NK3 w - - 0 1", core::win_drawish, true},
      {"two knights", "4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", core::win_white, false},
      {"two Black knights", "2nnk3/8/8/8/8/8/8/4K3 w - - 0 1", core::win_black, false},
      {"one bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", core::win_drawish, true},
      {"queen against queen", "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", core::win_drawish, false},
      {"rook against rook", "3rk3/8/8/8/8/8/8/3RK3 b - - 0 1", core::win_drawish, false},
      {"rook against queen", "3qk3/8/8/8/8/8/8/3RK3 w - - 0 1", core::win_unknown, false},
      {"rook and pawn", "4k3/8/8/8/8/8/4P3/3RK3 w - - 0 1", core::win_unknown, false},
      {"bishop and knight against a knight", "4k3/8/8/3n4/8/8/8/2BNK3 w - - 0 1", core::win_drawish,
       true},  // d = 325 <= 2 x knight
      {"stage 2 is never drawn", "3qk3/rrbb4/8/8/8/8/RRBB4/3QK3 w - - 0 1", core::win_unknown, false},
  };
  for (const draw_case& c : cases) {
    set(c.fen);
    const core::win_verdict v = r::draw_by_material(pos);
    EXPECT_EQ(v.win_class, c.win_class) << c.what;
    EXPECT_EQ(v.draw_flag, c.dead) << c.what;
    const i32 far = r::evaluate(pos, 20000, 20001);
    if (c.dead) {
      EXPECT_EQ(far, 0) << c.what;
    } else if (c.win_class == core::win_unknown) {
      EXPECT_EQ(far, 20000) << c.what << ": the early return answers alpha";
    } else {
      EXPECT_EQ(far, r::evaluate(pos, -50000, 50000)) << c.what << ": evaluated in full";
      EXPECT_NE(far, 20000) << c.what;
    }
  }
  // The thresholds follow the piece values of Vesk.ini.
  r::weights.knight_value = 200;
  r::copy_piece_values(r::weights, r::piece_value);
  set("4k3/8/8/3b4/8/8/8/3NK3 w - - 0 1");  // d = -125, m = 525, 2 x knight = 400
  EXPECT_TRUE(r::draw_by_material(pos).draw_flag);
  set("4k3/8/8/8/8/8/8/2NNK3 w - - 0 1");  // d = 400 < 525: drawn
  EXPECT_EQ(r::draw_by_material(pos).win_class, core::win_drawish);
}

TEST_F(R185Eval, EarlyReturnAnswersTheBound) {
  EXPECT_EQ(eval(core::start_fen, 300, 301), 300);
  EXPECT_EQ(eval(core::start_fen, -301, -300), -300);
  EXPECT_EQ(eval(core::start_fen, 254, 256), 0) << "within 255 of the window: evaluated";
  // From the side to move's view: Black, a queen down, far below alpha.
  EXPECT_EQ(eval("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", -500, -499), -500);
}

// score = positional x positional_scaler + safety x safety_scaler + pawns x
// pawns_scaler + material x material_scaler in double, truncated toward
// zero; then the endgame passers, unscaled, in stages 1 to 3.
TEST_F(R185Eval, ScaleFactors) {
  const char* const fens[] = {
      core::start_fen,
      "r1bq1rk1/pp3ppp/2n1bn2/3p4/3N4/2N1B3/PP2BPPP/R2Q1RK1 w - - 0 1",
      "r2q1rk1/B1p2ppp/1pn5/8/8/6P1/PPP2P1b/R2QK2R w KQ - 0 1",
      "8/5pk1/6p1/R7/P7/6P1/r4PK1/8 w - - 0 1",
      "7k/8/8/P7/8/8/7p/K7 b - - 0 1",
      "2k5/8/8/2P5/8/1p6/8/4K1N1 w - - 0 1",
  };
  struct scalers {
    float material, pawns, safety, positional;
  };
  const scalers sets[] = {{1.0f, 1.0f, 1.0f, 1.0f},
                          {1.0f, 1.0f, 1.0f, 2.0f},
                          {0.7f, 1.3f, 0.1f, 9.99f},
                          {9.99f, 0.1f, 3.3f, 0.35f}};
  for (const char* fen : fens) {
    for (const scalers& s : sets) {
      r::weights.material_scaler = s.material;
      r::weights.pawns_scaler = s.pawns;
      r::weights.safety_scaler = s.safety;
      r::weights.positional_scaler = s.positional;
      set(fen);
      const i32 material = pos.material_evaluation[1] - pos.material_evaluation[0];
      const i32 pawns = r::eval_pawns(pos);
      const i32 safety = r::eval_king_safety(pos);
      const i32 positional = r::eval_pieces(pos) -
                             200 * core::trapped_bishop_patterns(pos, core::pawn_white) +
                             200 * core::trapped_bishop_patterns(pos, core::pawn_black);
      const i32 endgame = r::stage() >= 1 ? r::eval_passers_endgame(pos) : 0;
      const double sum = positional * double(s.positional) + safety * double(s.safety) +
                         pawns * double(s.pawns) + material * double(s.material);
      const i32 white_view = static_cast<i32>(std::trunc(sum)) + endgame;
      const i32 expected = pos.side == 1 ? white_view : -white_view;
      EXPECT_EQ(eval(fen), expected) << fen << " " << s.positional;
    }
  }

  // Double precision, truncated toward zero: a rook against a bare king with
  // material_scaler 0.7 is 500 x 0.699999988 + 11 = 360.99999..., 360 (in
  // single precision the sum would round to 361); the mirror is -360, not -361.
  r::set_ini_defaults();
  r::weights.material_scaler = 0.7f;
  EXPECT_EQ(eval("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 360);
  EXPECT_EQ(eval("4k3/8/8/8/8/8/8/R3K3 b - - 0 1"), -360);
  EXPECT_EQ(eval("r3k3/8/8/8/8/8/8/4K3 w - - 0 1"), -360);
  r::weights.material_scaler = 1.0f;
  EXPECT_EQ(eval("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 511);
}

TEST_F(R185Eval, EndgameTermOnlyFromStageOne) {
  // Stage 0 (castling rights, 7,450 of material): the a-pawn passer gets no
  // endgame term.  Without the castling rights the same position is stage 1.
  const std::string opening = "rnbqkbn1/2pppppp/8/P7/8/8/1PPPPPPP/RNBQKBNR w KQq - 0 1";
  const std::string middle = "rnbqkbn1/2pppppp/8/P7/8/8/1PPPPPPP/RNBQKBNR w - - 0 1";
  const i32 in_opening = eval(opening);
  ASSERT_EQ(r::stage(), 0);
  const i32 opening_parts = static_cast<i32>(pos.material_evaluation[1] - pos.material_evaluation[0]) +
                            r::eval_pawns(pos) + r::eval_king_safety(pos) + r::eval_pieces(pos);
  EXPECT_EQ(in_opening, opening_parts);
  const i32 in_middle = eval(middle);
  ASSERT_EQ(r::stage(), 1);
  const i32 endgame = r::eval_passers_endgame(pos);
  EXPECT_NE(endgame, 0);
  EXPECT_EQ(in_middle, static_cast<i32>(pos.material_evaluation[1] - pos.material_evaluation[0]) +
                           r::eval_pawns(pos) + r::eval_king_safety(pos) + r::eval_pieces(pos) + endgame);
}

// ---------------------------------------------------------------- "eval"

TEST_F(R185Eval, EvalCommandPrintsStageScoreAndFourSections) {
  vesk::platform::output_capture cap;
  pos.set_board("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  r::eval_stage.load(0);  // the command sets the stage from the position
  r::eval_command(pos);
  const std::string zero = "     0      0      0\n";
  const std::string expected_start = "stage = 3\n511\n"
                                     "PAWN STRUCTURE              White  Black  Difference\n"
                                     "  Pawn - Doubled:         " + zero +
                                     "  Pawn - Backward:        " + zero +
                                     "  Pawn - Isolated:        " + zero +
                                     "  Pawn - Duo:             " + zero +
                                     "  Pawn - Weak:            " + zero +
                                     "  Pawn - Passer:          " + zero +
                                     "  Pawn - Protected Passer:" + zero +
                                     "  Pawn - Total:           " + zero +
                                     "MATERIAL                    White  Black  Difference\n"
                                     "  Pawns:                  " + zero;
  EXPECT_EQ(cap.out.substr(0, expected_start.size()), expected_start);
  const std::string expected_end = "  Positional Total:       " + zero +
                                   "SAFETY                      White  Black  Difference\n"
                                   "  king castling:          " + zero +
                                   "  King Attack:            " + zero +
                                   "  Safety   - Total:       " + zero;
  ASSERT_GE(cap.out.size(), expected_end.size());
  EXPECT_EQ(cap.out.substr(cap.out.size() - expected_end.size()), expected_end);
  int lines = 0;
  for (char c : cap.out) lines += c == '\n';
  EXPECT_EQ(lines, 2 + 9 + 7 + 25 + 4);
  EXPECT_EQ(r::stage(), 3);

  cap.out.clear();
  r::print_eval_section(0);
  EXPECT_EQ(cap.out, "                            White  Black  Difference\n  Final Score:            " + zero);
  cap.out.clear();
  r::print_eval_section(5);
  r::print_eval_section(-1);
  EXPECT_EQ(cap.out, "");
}

// ---------------------------------------------------------------- the colour mirror

struct terms {
  i32 score = 0, cached = 0, pawns = 0, king = 0, king_own_order = 0, pieces = 0, passers = 0;
  int stage = 0;
  bool rooks3 = false;     // three rooks of a colour: rook_connected's order
  bool lone_bishop = false;  // a side with one passer and one bishop
  bool bare_vs_passer = false;  // a side without pieces facing passed pawns
};

// Windows for the early return.
const struct {
  i32 alpha, beta;
} windows[3] = {{-20, 20}, {600, 601}, {-900, -899}};

class R185EvalMirror : public R185Eval {
 protected:
  terms terms_of(const std::string& fen, i32 (*windowed)[3] = nullptr) {
    terms t;
    set(fen);
    t.stage = r::stage();
    t.score = r::evaluate(pos, -50000, 50000);
    t.cached = r::evaluate(pos, -50000, 50000);
    if (windowed)
      for (int i = 0; i < 3; ++i) (*windowed)[i] = r::evaluate(pos, windows[i].alpha, windows[i].beta);
    r::hash_tables.clear_pawn_hash();
    t.pawns = r::eval_pawns(pos);
    t.king = r::eval_king_safety(pos);
    t.king_own_order = t.king;
    if (t.stage < 2) {
      const i32 w = r::weights.midgame_king_attack;
      t.king_own_order += vesk::testing::king_attack_in_order(pos, r::pawn_info, 1, true, w) -
                          vesk::testing::king_attack_in_order(pos, r::pawn_info, 1, false, w);
    }
    t.pieces = r::eval_pieces(pos);
    t.passers = r::eval_passers_endgame(pos);
    t.rooks3 = core::pop_count(pos.white_rooks) >= 3 || core::pop_count(pos.black_rooks) >= 3;
    const auto& info = r::pawn_info;
    t.lone_bishop = core::lone_bishop_colour(info.passers[1], pos.white_bishops) >= 0 ||
                    core::lone_bishop_colour(info.passers[0], pos.black_bishops) >= 0;
    const bool white_bare = (pos.white_knights | pos.white_bishops | pos.white_rooks | pos.white_queens) == 0;
    const bool black_bare = (pos.black_knights | pos.black_bishops | pos.black_rooks | pos.black_queens) == 0;
    t.bare_vs_passer = (white_bare && info.passers[0]) || (black_bare && info.passers[1]);
    return t;
  }

  // The twins must agree term by term, except where an asymmetry the
  // release has can act.  Returns whether the scores had to agree.
  bool check_twins(const std::string& fen) {
    const std::string twin = mirror_fen(fen);
    SCOPED_TRACE(fen + "\n  " + twin);
    i32 wa[3], wb[3];
    const terms a = terms_of(fen, &wa), b = terms_of(twin, &wb);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.cached, a.score);
    EXPECT_EQ(b.cached, b.score);
    EXPECT_EQ(a.pawns, -b.pawns);
    EXPECT_EQ(a.king_own_order, -b.king_own_order);
    const bool passer_asymmetry = a.lone_bishop || b.lone_bishop || a.bare_vs_passer || b.bare_vs_passer;
    if (!a.rooks3) {
      EXPECT_EQ(a.pieces, -b.pieces);
    }
    if (!passer_asymmetry) {
      EXPECT_EQ(a.passers, -b.passers);
    }
    const bool symmetric = a.king == -b.king && !a.rooks3 && !passer_asymmetry;
    if (symmetric) {
      EXPECT_EQ(a.score, b.score);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(wa[i], wb[i]) << windows[i].alpha;
    }
    return symmetric;
  }
};

TEST_F(R185EvalMirror, Fixtures) {
  int symmetric = 0;
  for (const char* fen : mirror_fixtures) symmetric += check_twins(fen) ? 1 : 0;
  EXPECT_GE(symmetric, 15);
}

// The endgame term's own asymmetries, in numbers: against a bare king White's
// passer gains half its value again and Black's its whole value; a lone
// bishop beside a lone passer on a rook file costs White 60 when it is of the
// wrong colour and gains Black 60 whatever its colour.
TEST_F(R185EvalMirror, EndgameAsymmetries) {
  EXPECT_EQ(passers("7k/8/P7/8/8/8/8/K7 w - - 0 1"), 125 + 62);
  EXPECT_EQ(passers(mirror_fen("7k/8/P7/8/8/8/8/K7 w - - 0 1")), -125 - 125);
  EXPECT_EQ(passers("k7/8/7P/8/8/8/8/K1B5 w - - 0 1"), 125 + 62);
  EXPECT_EQ(passers(mirror_fen("k7/8/7P/8/8/8/8/K1B5 w - - 0 1")), -125 - 125 + 60);
}

// Positions along random games from the fixtures (a fixed seed), each
// against its twin.
TEST_F(R185EvalMirror, RandomGames) {
  int positions = 0, symmetric = 0;
  EXPECT_TRUE(vesk::testing::walk_random_games(20240917, vesk::testing::mirror_starts(), 100, 40,
                                   [&](const std::string& fen, int) {
                                     symmetric += check_twins(fen) ? 1 : 0;
                                     ++positions;
                                     return !HasFailure();
                                   }));
  EXPECT_GT(symmetric, positions / 2) << positions << " positions";
}

}  // namespace
