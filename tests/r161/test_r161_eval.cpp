// The evaluation of release 1.61: the stage by pawn and piece counts, the
// pawn term with its cache, the king term, the endgame passers, the piece
// terms, the rook mating term and the lazy exit with its margin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/fen.h"
#include "core/tables.h"
#include "eval_mirror.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/position.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::core::u64;

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }
constexpr i32 wide = 100000;

class R161Eval : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override {
    r::reset_piece_values();
    r::reset_eval_state();
    r::reset_lazy_margin();
    r::reset_hash_tables();
    ASSERT_TRUE(r::set_hash_size(8));
  }
  void TearDown() override {
    r::reset_hash_tables();
    r::reset_eval_state();
  }

  r::position& set(const std::string& fen, int stage = -1) {
    EXPECT_TRUE(pos->set_board(fen.c_str())) << fen;
    if (stage < 0)
      r::set_stage(*pos);
    else
      r::eval_vars.stage.load(stage, r::pst_by_stage);
    return *pos;
  }

  std::unique_ptr<r::position> pos = std::make_unique<r::position>();
};

TEST_F(R161Eval, StageByPawnsAndPieces) {
  struct row {
    const char* fen;
    int stage;
  };
  const row rows[] = {
      {vesk::core::start_fen, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPP3/RNBQKBNR w KQkq - 0 1", 1},   // 13 pawns
      {"rnbqkbnr/pp6/8/8/8/8/PPPP4/RNBQKBNR w KQkq - 0 1", 3},         // 6 pawns, every piece
      {"rnbqkbnr/ppppp3/8/8/8/8/PPPP4/RNBQK3 w Qkq - 0 1", 1},         // 9 pawns, 12 pieces
      {"rnbqk3/pppp4/8/8/8/8/PPP5/RNBQK3 w Qq - 0 1", 2},              // 7 pawns, 7 pieces
      {"rn2k3/pppp4/8/8/8/8/PPP5/RNBQK3 w Qq - 0 1", 3},               // 7 pawns, 6 pieces
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 3},              // no pieces at all
  };
  for (const row& rw : rows) {
    set(rw.fen);
    EXPECT_EQ(r::stage(), rw.stage) << rw.fen;
  }
  // The tables: 1.61's own stage-3 pawn and king tables, the others as
  // the newer releases have them; Black reads the mirrored square.
  namespace k = vesk::r161_185;
  struct entry {
    int stage, kind;
    const char* square;
    i32 value;
  };
  const entry entries[] = {
      {3, k::kind_pawn, "c7", 100}, {3, k::kind_pawn, "h6", 55},   {3, k::kind_pawn, "a5", 25},
      {3, k::kind_pawn, "e4", 15},  {3, k::kind_pawn, "c3", 0},    {3, k::kind_king, "e4", 7},
      {3, k::kind_king, "d5", 7},   {3, k::kind_king, "b2", 3},    {3, k::kind_king, "a1", -25},
      {3, k::kind_king, "h8", -25}, {2, k::kind_pawn, "h6", 25},   {0, k::kind_king, "g1", 10},
      {3, k::kind_knight, "g1", -7}, {3, k::kind_bishop, "b7", 5},
  };
  for (const entry& e : entries)
    EXPECT_EQ(r::pst_by_stage[e.stage][e.kind][sq(e.square)], e.value) << e.stage << " " << e.square;
  for (int st = 0; st < 3; ++st) EXPECT_EQ(r::pst_by_stage[st], k::pst_by_stage[st]);
  set("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(r::eval_vars.stage.black_pst[k::kind_pawn][sq("c2")], 100);
  EXPECT_EQ(r::eval_vars.stage.white_pst[k::kind_king][sq("e4")], 7);
}

TEST_F(R161Eval, StartPositionIsLevel) {
  set(vesk::core::start_fen);
  EXPECT_EQ(r::eval_pawn_structure(*pos), 0);
  const r::pawn_results& res = r::eval_vars.pawns;
  EXPECT_EQ(res.shelter_white_kingside + res.shelter_white_queenside, 0);
  EXPECT_EQ(res.shelter_black_kingside + res.shelter_black_queenside, 0);
  EXPECT_EQ(res.open_files, 0);
  EXPECT_EQ(r::evaluate(*pos, -wide, wide), 0);
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(r::evaluate(*pos, -wide, wide), 0);
}

// The pawn term by hand, position by position (stage as given).
TEST_F(R161Eval, PawnStructure) {
  struct row {
    const char* what;
    const char* fen;
    int stage;
    i32 score;
  };
  const row rows[] = {
      // table 15, isolated 10, candidate 8, backward 4, passed 11 x 2 x 3.
      {"a lone e4 pawn", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 3, 15 - 22 + 66},
      // e2 pays the doubled 3 (and its own isolated, candidate and backward
      // 22; passed on rank 2: 0), e4 as above.
      {"e2 and e4", "4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", 3, 59 - 25},
      {"b7 and c7 in the endgame: the pair once", "4k3/1PP5/8/8/8/8/8/4K3 w - - 0 1", 3,
       (100 + 2 + 165) + (100 + 165 + 400)},
      {"b7 and c7 in the middlegame: no pair", "4k3/1PP5/8/8/8/8/8/4K3 w - - 0 1", 1, 2 + 55 + 55},
      // b6: passed 44, protected 88; c5: candidate and backward 12, passed 33.
      {"b6 protected by c5", "4k3/8/1P6/2P5/8/8/8/4K3 w - - 0 1", 1, 132 + 21},
      // Black b6 passed -33; c7 candidate and backward +12, passed 0.
      {"black b6 and c7", "4k3/2p5/1p6/8/8/8/8/4K3 w - - 0 1", 3, -33 + 12},
      {"no pawns", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, 0},
  };
  for (const row& rw : rows) {
    set(rw.fen, rw.stage);
    r::hash_tables.clear_pawn_hash();  // the cache is not keyed by the stage
    EXPECT_EQ(r::eval_pawn_structure(*pos), rw.score) << rw.what;
    EXPECT_EQ(r::eval_pawns(*pos), rw.score) << rw.what;
  }

  // A board without pawns: every file open, the shelter of an empty structure.
  set("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1);
  EXPECT_EQ(r::eval_pawns(*pos), 0);
  const r::pawn_results& res = r::eval_vars.pawns;
  EXPECT_EQ(res.open_files, 0xFF);
  EXPECT_EQ(res.no_white_pawn_files, 0xFF);
  EXPECT_EQ(res.no_black_pawn_files, 0xFF);
  EXPECT_EQ(res.shelter_white_kingside, 48);
  EXPECT_EQ(res.shelter_white_queenside, 42);
  EXPECT_EQ(res.shelter_black_kingside, 48);
  set("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 3);
  EXPECT_EQ(r::eval_pawns(*pos), 0);
  EXPECT_EQ(res.shelter_white_kingside, 0);
}

// Stage 1, White pawns a2-f2, g3, h2: h2 is backward behind g3 (8 + 4);
// the kingside counter holds 10 for g2 (g3 stands in front) and 2 from h2.
TEST_F(R161Eval, ShelterAndKingSafety) {
  const std::string pawns = "6k1/pppppppp/8/8/8/6P1/PPPPPP1P/6K1";
  set(pawns + " w - - 0 1", 1);
  r::eval_pawns(*pos);
  const r::pawn_results& res = r::eval_vars.pawns;
  EXPECT_EQ(res.shelter_white_kingside, 12);
  EXPECT_EQ(res.shelter_white_queenside, 0);
  EXPECT_EQ(res.backward_pawns, vesk::core::set_mask[sq("h2")]);
  // Castled (no rights: counted as castled) on g1: the kingside 12 only.
  EXPECT_EQ(r::eval_king_safety(*pos), -12);
  // Not castled: 10 more and the queenside counter too (0).
  set(pawns + " w K - 0 1", 1);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_king_safety(*pos), -22);
  // In stage 0 a side without rights that has not castled pays 20 more.
  pos->has_castled[1] = 0;
  pos->castle_rights = 0;
  r::eval_vars.stage.load(0, r::pst_by_stage);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_king_safety(*pos), -42);

  // In stages 2 and 3 only the king tables count.
  set(pawns + " w K - 0 1", 2);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_king_safety(*pos), 0);
  set("8/8/8/3k4/4K3/8/8/8 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_king_safety(*pos), 0);  // e4 and d5 both 7
  set("k7/8/8/8/4K3/8/8/8 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_king_safety(*pos), 7 + 25);
}

// A black rook on the open g-file and a knight on e3 against the white
// king on g1 (stage 1): three attacks on f1 and g2 cost 45.
TEST_F(R161Eval, AttackOnTheKing) {
  struct row {
    const char* fen;
    i32 score;
  };
  // Both castled: White pays its kingside 21 (f2 and h2 isolated, g2 and g3
  // missing), Black, castled on a8, gets its queenside 42.
  const row rows[] = {
      {"k5r1/8/8/8/8/4n3/5P1P/6K1 w - - 0 1", -21 + 42 - 45},
      {"k7/8/8/8/8/4n3/5P1P/6K1 w - - 0 1", -21 + 42},         // no rook: no threat
      // A queen on g2: two attacks on f1, one on each of h1, f2, g2 and h2.
      {"k7/8/8/8/8/4n3/5PqP/6K1 w - - 0 1", -21 + 42 - 90},
      // g7 closes the file (and counts on Black's kingside, which its king
      // castled on a8 does not pay).
      {"k5r1/6p1/8/8/8/4n3/5P1P/6K1 w - - 0 1", -21 + 42},
  };
  for (const row& rw : rows) {
    set(rw.fen, 1);
    r::eval_pawns(*pos);
    EXPECT_EQ(r::eval_king_safety(*pos), rw.score) << rw.fen;
  }
}

TEST_F(R161Eval, EndgameTermsAndTotals) {
  struct row {
    const char* what;
    const char* fen;
    i32 score;  // for White
  };
  const row rows[] = {
      // Material 550, kings f7 (5) and h8 (-25): 30, rook on an open file
      // 10, the mating term 30 x (8 - 2).
      {"a rook against the bare king on h8", "7k/5K2/8/8/8/8/8/R7 w - - 0 1", 550 + 30 + 10 + 180},
      {"the bare king on e5 is not on the edge", "8/5K2/8/4k3/8/8/8/R7 w - - 0 1",
       550 + (5 - 7) + 10},
      {"a black rook against the bare white king", "r7/8/8/8/8/8/5k2/7K w - - 0 1",
       -(550 + 30 + 10 + 180)},
      // a6: 55 - 22 + 132 in the pawn term; seven files from the king 66;
      // the king cannot catch it 264.
      {"an a6 passer against the bare king on h8", "7k/8/P7/8/8/8/8/K7 w - - 0 1",
       100 + 165 + 66 + 264},
      // Ba7 shut in by b6 and c7: 130 material, -21 pawns, -230, mobility 1.
      {"a trapped bishop", "4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", 130 - 21 - 230 + 1},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    EXPECT_EQ(r::stage(), 3) << rw.what;
    EXPECT_EQ(r::evaluate(*pos, -wide, wide), rw.score) << rw.what;
  }
  // From Black's side the score turns round.
  set("7k/5K2/8/8/8/8/8/R7 b - - 0 1");
  EXPECT_EQ(r::evaluate(*pos, -wide, wide), -770);
  // The rook's value is the .ini's.
  r::piece_value[4] = 500;
  set("7k/5K2/8/8/8/8/8/R7 w - - 0 1");
  EXPECT_EQ(r::evaluate(*pos, -wide, wide), 500 + 30 + 10 + 180);
}

TEST_F(R161Eval, PieceTerms) {
  // A rook h1 boxed in by the king on g1 costs 40 in stage 1, nothing in stage 3.
  set("6k1/8/8/8/8/8/8/6KR w - - 0 1", 1);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_rooks(*pos), 10 - 40);
  set("6k1/8/8/8/8/8/8/6KR w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_rooks(*pos), 10);
  // Doubled rooks: on an open file 10 + 10 more; on a half-open one 5 + 7.
  set("4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_rooks(*pos), 20);
  set("4k3/8/8/8/8/R7/8/R3K3 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_rooks(*pos), 30);
  set("4k3/p7/8/8/8/R7/8/R3K3 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_rooks(*pos), 17);

  // A bishop on a1 with only b2 free before its pawn on c3: mobility 1, adds 0.
  set("4k3/8/8/8/8/2P5/8/B3K3 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_bishops(*pos), 0);
  // Two bishops: 7 squares each (3 apiece) and 40 for the pair; Black's the same.
  set("4k3/8/8/8/8/8/8/B3KB2 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_bishops(*pos), 3 + 3 + 40);
  set("b3kb2/8/8/8/8/8/8/4K3 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_bishops(*pos), -(3 + 3 + 40));

  // A knight on d5 in front of Black's isolated d6 pawn (stage 1): its table
  // value 8 and twice the d-file's outpost value 4.
  set("4k3/8/3p4/3N4/8/8/8/4K3 w - - 0 1", 1);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_vars.pawns.white_outposts, vesk::core::set_mask[sq("d5")]);
  EXPECT_EQ(r::eval_knights(*pos), 8 + 8);
  set("4k3/8/3p4/3N4/8/8/8/4K3 w - - 0 1", 3);
  r::eval_pawns(*pos);
  EXPECT_EQ(r::eval_knights(*pos), 8);
}

// Colour-mirrored positions score alike for the side to move, but where
// the release's terms are not colour-symmetric.
TEST_F(R161Eval, MirroredPositions) {
  struct row {
    const char* fen;
    i32 asymmetry;  // evaluate(position) - evaluate(mirrored)
  };
  const row rows[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 0},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 0},
      {"rnbqkb1r/pp3ppp/4pn2/2pp4/3P1B2/2P1PN2/PP3PPP/RN1QKB1R b KQkq - 0 5", 0},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 0},
      {"6k1/5ppp/8/1P6/8/8/5PPP/6K1 w - - 0 1", 0},
      {"4k3/1PP5/8/8/8/8/8/4K3 w - - 0 1", 0},
      {"2k5/8/8/8/8/8/7P/4KB2 w - - 0 1", 0},  // the wrong bishop: both pay 330
      {"7k/5K2/8/8/8/8/8/R7 w - - 0 1", 0},
      // White's a5 is not tested for doubling; Black's a4 is.
      {"4k3/8/P7/P7/8/8/8/4K3 w - - 0 1", 3},
      // A rook-pawn passer with the right lone bishop: only Black pays 300.
      {"4k3/8/8/8/8/8/7P/4KB1B w - - 0 1", 0},
      {"4k3/8/8/8/8/8/7P/4K1B1 w - - 0 1", 300},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    const i32 here = r::evaluate(*pos, -wide, wide);
    const std::string mirrored = vesk::testing::mirror_fen(rw.fen);
    set(mirrored);
    EXPECT_EQ(here - r::evaluate(*pos, -wide, wide), rw.asymmetry) << rw.fen << " / " << mirrored;
  }
}

TEST_F(R161Eval, PawnCacheKeepsWhatTheTermPublishes) {
  const char* const fen = "r3k2r/p1p2pb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  set(fen, 1);
  const i32 fresh = r::eval_pawns(*pos);
  const r::pawn_results first = r::eval_vars.pawns;
  EXPECT_EQ(fresh, r::eval_pawn_structure(*pos));
  // A hit restores every published result.
  r::eval_vars.pawns = r::pawn_results{};
  EXPECT_EQ(r::eval_pawns(*pos), fresh);
  const r::pawn_results& hit = r::eval_vars.pawns;
  EXPECT_EQ(hit.open_files, first.open_files);
  EXPECT_EQ(hit.no_white_pawn_files, first.no_white_pawn_files);
  EXPECT_EQ(hit.no_black_pawn_files, first.no_black_pawn_files);
  EXPECT_EQ(hit.white_passed, first.white_passed);
  EXPECT_EQ(hit.black_passed, first.black_passed);
  EXPECT_EQ(hit.white_outposts, first.white_outposts);
  EXPECT_EQ(hit.black_outposts, first.black_outposts);
  EXPECT_EQ(hit.shelter_white_kingside, first.shelter_white_kingside);
  EXPECT_EQ(hit.shelter_black_queenside, first.shelter_black_queenside);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(hit.white_rearmost_row[f], first.white_rearmost_row[f]);
    EXPECT_EQ(hit.black_rearmost_row[f], first.black_rearmost_row[f]);
  }
  // The cache is not keyed by the stage: a hit in another stage answers
  // the stored score.  The table of the other side to move is another cell.
  r::eval_vars.stage.load(3, r::pst_by_stage);
  EXPECT_EQ(r::eval_pawns(*pos), fresh);
  EXPECT_NE(r::eval_pawn_structure(*pos), fresh);
  pos->side = 0;
  EXPECT_NE(r::eval_pawns(*pos), fresh);
  // Without tables the term is computed every time.
  r::reset_hash_tables();
  pos->side = 1;
  EXPECT_EQ(r::eval_pawns(*pos), r::eval_pawn_structure(*pos));
}

TEST_F(R161Eval, LazyExitAndItsMargin) {
  // Stage 1, no passers or trapped bishops: the cheap part is material,
  // pawns and king safety.
  set("r3k2r/ppp2ppp/2n1bn2/3p4/3P4/2N1BN2/PPP2PPP/R3K2R w KQkq - 0 1", 1);
  EXPECT_EQ(r::stage(), 1);
  const i32 cheap = pos->material_evaluation[1] - pos->material_evaluation[0] + r::eval_pawns(*pos) +
                    r::eval_king_safety(*pos);
  const i32 pieces = r::eval_knights(*pos) + r::eval_bishops(*pos) + r::eval_rooks(*pos) +
                     r::eval_queens(*pos);
  ASSERT_LT(std::abs(pieces), 200);
  r::eval_vars.lazy_margin = 200;
  EXPECT_EQ(r::evaluate(*pos, cheap + 250, cheap + 400), cheap + 250);
  EXPECT_EQ(r::evaluate(*pos, cheap + 200, cheap + 400), cheap + 200);
  EXPECT_EQ(r::evaluate(*pos, cheap + 199, cheap + 400), cheap + pieces);
  EXPECT_EQ(r::evaluate(*pos, cheap - 400, cheap - 200), cheap - 200);
  EXPECT_EQ(r::evaluate(*pos, cheap - 400, cheap - 199), cheap + pieces);
  EXPECT_EQ(r::eval_vars.lazy_margin, 200);  // the pieces moved it less

  // Pieces that move the score by more raise the margin to what they moved:
  // fifteen rooks on open files, eight of them on the seventh rank.
  set("8/RRRRRRRR/RRRRRRR1/8/8/8/8/K6k w - - 0 1", 1);
  const i32 cheap2 = pos->material_evaluation[1] - pos->material_evaluation[0] +
                     r::eval_pawns(*pos) + r::eval_king_safety(*pos);
  const i32 moved = r::eval_knights(*pos) + r::eval_bishops(*pos) + r::eval_rooks(*pos) +
                    r::eval_queens(*pos);
  EXPECT_EQ(moved, 8 * (10 + 10) + 7 * 10);
  EXPECT_EQ(r::evaluate(*pos, -wide, wide), cheap2 + moved);
  EXPECT_EQ(r::eval_vars.lazy_margin, moved);

  // Each search starts with three quarters of it, never below 200.
  r::eval_vars.lazy_margin = 350;
  r::decay_lazy_margin();
  EXPECT_EQ(r::eval_vars.lazy_margin, 262);
  r::decay_lazy_margin();
  EXPECT_EQ(r::eval_vars.lazy_margin, 200);
  r::reset_eval_state();
  EXPECT_EQ(r::eval_vars.lazy_margin, 0);
  r::reset_lazy_margin();
  EXPECT_EQ(r::eval_vars.lazy_margin, 200);
}

}  // namespace
