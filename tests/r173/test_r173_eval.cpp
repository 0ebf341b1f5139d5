// The evaluation of release 1.73: the pawn structure with its passer table,
// half-paying backward pawns and shelter counters, the counters in the pawn
// entry, king safety by the counters, the bishop pair, the lazy exit by
// stage, and the colour mirror.  Every position starts from cleared pawn
// tables (the pawn cache is not keyed by the stage).
#include <gtest/gtest.h>

#include <string>

#include "core/fen.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r173/config.h"
#include "releases/r173/eval.h"
#include "releases/r173/hash_table.h"
#include "releases/r173/position.h"
#include "releases/r161_177/eval_terms.h"
#include "eval_mirror.h"
#include "random_games.h"

namespace {

namespace r = vesk::r173;
namespace core = vesk::core;
using core::i32;
using core::u64;
using vesk::testing::mirror_fen;

int sq(const char* name) { return core::square_from_text(name[0], name[1]); }
u64 bit(const char* name) { return 1ULL << sq(name); }
constexpr int white = core::pawn_white, black = core::pawn_black;
constexpr int king_side = core::shelter_king_side, queen_side = core::shelter_queen_side;

class R173Eval : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::init_masks();
    core::build_attack_tables();
  }
  void SetUp() override {
    r::set_ini_defaults();
    r::reset_eval_state();
    vesk::platform::output_capture quiet;
    ASSERT_TRUE(r::set_hash_size(8));
  }
  void TearDown() override {
    r::set_ini_defaults();
    r::reset_eval_state();
  }

  // Cleared pawn tables, the position and its stage with its tables.
  r::position& set(const std::string& fen) {
    r::hash_tables.clear_pawn_hash();
    EXPECT_TRUE(pos.set_board(fen.c_str())) << fen;
    r::set_stage(pos);
    return pos;
  }
  static i32 wpawn(const char* s) { return r::eval_stage.white_pst[vesk::r161_185::kind_pawn][sq(s)]; }
  static i32 bpawn(const char* s) { return r::eval_stage.black_pst[vesk::r161_185::kind_pawn][sq(s)]; }
  static int gap(int c, int wing) { return r::pawn_info.shelter_gaps[c][wing]; }

  r::position pos;
};

TEST_F(R173Eval, StartPositionIsZero) {
  set(core::start_fen);
  EXPECT_EQ(r::eval_stage.stage, 0);
  EXPECT_EQ(r::evaluate(pos, -30000, 30000), 0);
  for (int c : {white, black})
    for (int w : {king_side, queen_side}) EXPECT_EQ(gap(c, w), 0);
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(r::evaluate(pos, -30000, 30000), 0);
}

// Scores worked out by hand from the tables of the pawn term (index = square
// ^ 56 for White; index row 1 = the start row) and the stage's pawn table.
TEST_F(R173Eval, PawnStructure) {
  static constexpr const auto& iso = vesk::r161_177::isolated_penalty;
  static constexpr const auto& bwd = vesk::r161_177::backward_penalty;
  static constexpr const auto& dbl = vesk::r161_177::doubled_penalty;
  struct row {
    const char* what;
    const char* fen;
    i32 (*expected)();
    int white_king_side, white_queen_side;
  };
  // Kings and pawns only: stage 3, so no shelter squares are counted.
  const row rows[] = {
      {"a lone passer on b6 (index row 5): 110", "4k3/8/1P6/8/8/8/8/4K3 w - - 0 1",
       [] { return wpawn("b6") - iso[41] + 110; }, 0, 1},
      {"b6 protected by a5: 110 + 55; a5 (row 4) 60, backward but one step from a duo: half",
       "4k3/8/1P6/P7/8/8/8/4K3 w - - 0 1",
       [] { return wpawn("b6") + 110 + 55 + wpawn("a5") + 60 - (bwd[32] >> 1); }, 0, 0},
      {"e2 and e4: the front pawn is the doubled one; both isolated passers",
       "4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1",
       [] { return wpawn("e2") + wpawn("e4") - iso[12] - iso[28] - dbl[28] + 10 + 30; }, 3,
       0},
      {"d2 backward with a black pawn ahead pays half and counts on the queen side",
       "4k3/8/8/3p4/8/2P5/3P4/4K3 w - - 0 1",
       [] {
         return wpawn("c3") + wpawn("d2") - (bwd[sq("d2") ^ 56] >> 1) - bpawn("d5") +
                iso[sq("d5")];
       },
       0, 1},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    ASSERT_EQ(r::eval_stage.stage, 3) << rw.what;
    EXPECT_EQ(r::eval_pawns(pos), rw.expected()) << rw.what;
    EXPECT_EQ(gap(white, king_side), rw.white_king_side) << rw.what;
    EXPECT_EQ(gap(white, queen_side), rw.white_queen_side) << rw.what;
    // The mirror scores the negation, with the counters on Black's side.
    const i32 score = r::eval_pawns(pos);
    set(mirror_fen(rw.fen));
    EXPECT_EQ(r::eval_pawns(pos), -score) << rw.what;
    EXPECT_EQ(gap(black, king_side), rw.white_king_side) << rw.what;
    EXPECT_EQ(gap(black, queen_side), rw.white_queen_side) << rw.what;
  }
  set("4k3/8/1P6/P7/8/8/8/4K3 w - - 0 1");
  r::eval_pawns(pos);
  EXPECT_EQ(r::pawn_info.passers[white], bit("b6") | bit("a5"));
  EXPECT_EQ(r::pawn_info.backward_pawns, 0u) << "a5 catches up: not recorded";
}

// The shelter counters in stages 0 to 2: missing shelter pawns (with the
// square in front open) and the doubled, isolated and backward pawns of the
// wing.
TEST_F(R173Eval, ShelterCounters) {
  struct row {
    const char* what;
    const char* fen;
    int wk, wq, bk, bq;
  };
  const row rows[] = {
      {"start", core::start_fen, 0, 0, 0, 0},
      {"no a2, a3 open: 8 + 4", "rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 12, 0,
       0},
      {"a2 on a3: 8", "rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 8, 0, 0},
      {"f2 g3 h2: 15, and h2 is backward (an h-pawn is never a duo)",
       "rnbqkbnr/pppppppp/8/8/8/6P1/PPPPPP1P/RNBQ1RK1 w kq - 0 1", 16, 0, 0, 0},
      {"no g-pawn: 15 + 7, and h2 isolated", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPP1P/RNBQ1RK1 w kq - 0 1",
       23, 0, 0, 0},
      {"c2 on c4: 15 + 7", "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1", 0, 22, 0, 0},
      {"their pawn in front closes c2 (15); Black: c7 15 + 7, c3 backward 1",
       "rnbqkbnr/pp1ppppp/8/8/8/2p5/PP1PPPPP/RNBQKBNR w KQkq - 0 1", 0, 15, 0, 23},
      {"Black without f7: 12 + 6", "rnbqkbnr/ppppp1pp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 18,
       0},
      {"no pawns (stage 1): every square", "rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w KQkq - 0 1", 55, 49, 55, 49},
      {"stage 3: the pawn's own faults only", "4k3/8/8/8/8/8/5P2/4K3 w - - 0 1", 1, 0, 0, 0},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    const i32 score = r::eval_pawns(pos);
    EXPECT_EQ(gap(white, king_side), rw.wk) << rw.what;
    EXPECT_EQ(gap(white, queen_side), rw.wq) << rw.what;
    EXPECT_EQ(gap(black, king_side), rw.bk) << rw.what;
    EXPECT_EQ(gap(black, queen_side), rw.bq) << rw.what;
    // The pawn entry brings the counters back.
    r::pawn_info = core::pawn_info_record{};
    EXPECT_EQ(r::eval_pawns(pos), score) << rw.what;
    EXPECT_EQ(gap(white, king_side), rw.wk) << rw.what << " (from the entry)";
    EXPECT_EQ(gap(black, queen_side), rw.bq) << rw.what << " (from the entry)";
  }
  // Without pawns: 0, every file open.
  set("rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(r::eval_pawns(pos), 0);
  EXPECT_EQ(r::pawn_info.open_files, 0xFF);
}

TEST_F(R173Eval, KingSafetyPaysTheCounters) {
  const auto king_term = [this](const char* fen) {
    set(fen);
    r::eval_pawns(pos);
    return r::eval_king_safety(pos);
  };
  // A king counted as castled (a side set up without rights) on g1.
  const i32 castled = king_term("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w kq - 0 1");
  EXPECT_EQ(castled - king_term("rnbqkbnr/pppppppp/8/8/8/6P1/PPPPPP1P/RNBQ1RK1 w kq - 0 1"), 16);
  EXPECT_EQ(castled - king_term("rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/RNBQ1RK1 w kq - 0 1"), 0)
      << "the queen side's holes do not touch a king castled on the king side";
  // An uncastled king feels both wings.
  const i32 home = king_term(core::start_fen);
  EXPECT_EQ(home - king_term("rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 1"), 12);
  EXPECT_EQ(home - king_term("rnbqkbnr/pppppppp/8/8/8/6P1/PPPPPP1P/RNBQKBNR w KQkq - 0 1"), 16);

  // Not castled and no right left in stage 0: king_castled three times.
  set(core::start_fen);
  vesk::r161_194a::move_stack stack(vesk::r161_194a::engine_stack_capacity);
  for (const char* text : {"e2e4", "e7e5", "e1e2"}) {
    const int n = r::gen_all(&stack, &pos, static_cast<int>(pos.side), 0);
    bool made = false;
    for (int i = 0; i < n && !made; ++i) {
      const r::move_word m = stack.moves[i].move;
      if (std::string(core::square_names[r::move_from(m)]) + core::square_names[r::move_to(m)] == text)
        made = pos.make_move(m);
    }
    ASSERT_TRUE(made) << text;
  }
  r::set_stage(pos);
  ASSERT_EQ(r::eval_stage.stage, 0);
  r::eval_pawns(pos);
  const i32 walked = r::eval_king_safety(pos);
  EXPECT_EQ(king_term(pos.fen().c_str()) - walked, 30) << "the set-up counts the rightless king as castled";

  // Stages 2 and 3: the kings' tables alone.
  set("3qk2r/pppppppp/8/8/8/8/PPP2PPP/3QK2R w K - 0 1");
  ASSERT_EQ(r::eval_stage.stage, 2);
  r::eval_pawns(pos);
  EXPECT_EQ(r::eval_king_safety(pos), r::eval_stage.white_pst[vesk::r161_185::kind_king][sq("e1")] -
                                          r::eval_stage.black_pst[vesk::r161_185::kind_king][sq("e8")]);
}

TEST_F(R173Eval, BishopPairWithoutThePawnCount) {
  set("4k3/pppp4/8/8/8/8/4PPPP/2B1KB2 w - - 0 1");
  r::eval_pawns(pos);
  const i32 counted = core::eval_pieces_with(pos, r::pawn_info,
                                             vesk::r161_177::piece_params(r::eval_stage, r::weights, true));
  EXPECT_EQ(r::eval_pieces(pos) - counted, 8) << "1.77's pair pays the 8 pawns on the board";
}

// The lazy exit: more than the stage's margin (250, 250, 400, 1000) outside
// the window answers the bound; at the margin the whole score comes back.
TEST_F(R173Eval, LazyExitByStage) {
  struct row {
    const char* fen;
    int stage;
    i32 margin;
  };
  const row rows[] = {
      {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1", 0, 250},
      {"r1bqkb1r/pppppppp/8/8/8/3B4/PPPPPPPP/R1BQK2R b KQkq - 0 1", 1, 250},
      {"3qk2r/pppppppp/8/8/8/3Q4/PPP2PPP/4K2R w K - 0 1", 2, 400},
      {"4k3/pppppppp/8/8/8/8/PPPPPPP1/R3K1N1 b - - 0 1", 3, 1000},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.fen);
    set(rw.fen);
    ASSERT_EQ(r::eval_stage.stage, rw.stage);
    const i32 quick = pos.side == 1 ? r::quick_score(pos) : -r::quick_score(pos);
    const i32 full = r::evaluate(pos, -30000, 30000);
    ASSERT_NE(full, quick) << "the pieces count here";
    EXPECT_EQ(r::evaluate(pos, quick + rw.margin + 1, 30000), quick + rw.margin + 1);
    EXPECT_EQ(r::evaluate(pos, quick + rw.margin, 30000), full);
    EXPECT_EQ(r::evaluate(pos, -30000, quick - rw.margin - 1), quick - rw.margin - 1);
    EXPECT_EQ(r::evaluate(pos, -30000, quick - rw.margin), full);
  }
  // Stage 3: 900 below alpha is within the margin, 1,001 below is not.
  set(rows[3].fen);
  const i32 quick = -r::quick_score(pos);
  EXPECT_EQ(r::evaluate(pos, quick + 900, 30000), r::evaluate(pos, -30000, 30000));
  EXPECT_EQ(r::evaluate(pos, quick + 1001, 30000), quick + 1001);
}

TEST_F(R173Eval, EndgamePassersInEveryStage) {
  // A passer on b6 in stage 0 already adds the endgame term.
  set("rnbqkbnr/3ppppp/1P6/8/8/8/P1PPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_EQ(r::eval_stage.stage, 0);
  r::eval_pawns(pos);
  const i32 passers = r::eval_passers_endgame(pos);
  EXPECT_NE(passers, 0);
  EXPECT_EQ(r::quick_score(pos),
            pos.material_evaluation[1] - pos.material_evaluation[0] + r::eval_pawns(pos) +
                r::eval_king_safety(pos) + passers);
}

TEST_F(R173Eval, EvalCommandPrintsStageAndScore) {
  set(core::start_fen);
  vesk::platform::output_capture cap;
  r::eval_command(pos);
  EXPECT_EQ(cap.out, "stage = 0\n0\n");
}

// ---------------------------------------------------------------- the colour mirror

// The twins agree term by term and in every window, except where one of the
// asymmetries the release has can act: two queens of a colour (the king
// attack's lowest queen), three rooks (rook_connected's order), a lone bishop
// beside a lone passer or a bare king facing passers (the endgame passer
// term, which 1.73 adds in every stage).
class R173EvalMirror : public R173Eval {
 protected:
  struct terms {
    i32 score, pawns, king, pieces, passers, windowed[3];
    int stage;
    bool queens2, rooks3, passer_rules;
  };
  terms terms_of(const std::string& fen, bool castled) {
    terms t{};
    set(fen);
    pos.has_castled[0] = pos.has_castled[1] = castled ? 1 : 0;
    t.stage = r::eval_stage.stage;
    t.score = r::evaluate(pos, -50000, 50000);
    EXPECT_EQ(r::evaluate(pos, -50000, 50000), t.score) << "from the pawn entry";
    const i32 windows[3][2] = {{-20, 20}, {600, 601}, {-900, -899}};
    for (int i = 0; i < 3; ++i) t.windowed[i] = r::evaluate(pos, windows[i][0], windows[i][1]);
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
  bool check_twins(const std::string& fen, bool castled) {
    const std::string twin = mirror_fen(fen);
    SCOPED_TRACE(fen + "\n  " + twin + (castled ? " (castled)" : ""));
    const terms a = terms_of(fen, castled), b = terms_of(twin, castled);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.pawns, -b.pawns);
    if (!a.queens2) {
      EXPECT_EQ(a.king, -b.king);
    }
    if (!a.rooks3) {
      EXPECT_EQ(a.pieces, -b.pieces);
    }
    const bool passer_rules = a.passer_rules || b.passer_rules;
    if (!passer_rules) {
      EXPECT_EQ(a.passers, -b.passers);
    }
    const bool symmetric = !a.queens2 && !a.rooks3 && !passer_rules;
    if (symmetric) {
      EXPECT_EQ(a.score, b.score);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(a.windowed[i], b.windowed[i]) << i;
    }
    return symmetric;
  }
};

TEST_F(R173EvalMirror, FixturesAndRandomGames) {
  int positions = 0, symmetric = 0;
  for (const char* fen : vesk::testing::mirror_fixtures)
    for (bool castled : {false, true}) {
      symmetric += check_twins(fen, castled) ? 1 : 0;
      ++positions;
    }
  EXPECT_TRUE(vesk::testing::walk_random_games(20240918, vesk::testing::mirror_starts(), 100, 40,
                                               [&](const std::string& fen, int ply) {
                                                 symmetric += check_twins(fen, (ply & 1) != 0) ? 1 : 0;
                                                 ++positions;
                                                 return !HasFailure();
                                               }));
  EXPECT_GT(symmetric, positions * 3 / 4) << positions << " positions";
}

}  // namespace
