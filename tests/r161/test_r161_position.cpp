// The position of release 1.61: its record of integer squares, the set-up
// from FEN with its refusals, keys, the consistency check, the FEN writers
// and the board diagram.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/fen.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "platform/output.h"
#include "releases/r161/position.h"
#include "releases/r177/config.h"
#include "releases/r177/position.h"
#include "releases/r161_194a/keys.h"

namespace {

namespace r = vesk::r161;
using vesk::core::u64;

// Squares count from a8 = 0 along each rank down to h1 = 63, so "e8" is 4 and "e1" is 60. Only the
// first two characters are read.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

// Also compared with what fen() writes back, so its counters have to stay "0 1": the writer gives
// those whatever the text said.
const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// googletest builds a new fixture, and with it a new position, for each test, but the attack
// tables and the piece values are shared by the whole process.
class R161Position : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the tables are then only read.
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  // The piece values are global and one test changes the queen's, so each test begins by putting
  // them back. The 1.77 defaults are set for the newer record that the comparison test builds.
  void SetUp() override {
    r::reset_piece_values();
    vesk::r177::set_ini_defaults();
  }
  // Resets again afterwards, so that a changed value such as the 900 queen does not reach other
  // suites in the same program.
  void TearDown() override { r::reset_piece_values(); }

  r::position& pos() { return *pos_; }
  // A fatal assertion leaves only this helper, not the test that called it; the text is printed to
  // tell which position was refused.
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }
  // Takes any of the argument-less const printers as a member pointer. The text is copied out
  // before the capture ends with the scope.
  std::string printed(void (r::position::*print)() const) {
    vesk::platform::output_capture cap;
    (pos().*print)();
    return cap.out;
  }
  // An empty result means that the consistency check found nothing to report.
  std::string check_output() {
    vesk::platform::output_capture cap;
    pos().check_board();
    return cap.out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
};

TEST_F(R161Position, StartPosition) {
  set(vesk::core::start_fen);
  const r::position& p = pos();
  // The expected key is rebuilt by hand: the constant for all four rights, then one constant for
  // each man. White to move and no en passant square add nothing to it.
  u64 key = vesk::r161_194a::castle_key(15);
  for (int s = 0; s < 64; ++s) {
    // Squares 16 to 47 are ranks 6 to 3, empty at the start.
    if (s >= 16 && s < 48) {
      EXPECT_EQ(p.board[s], 0) << s;
      // An empty square needs -1 as its colour, since 0 is Black.
      EXPECT_EQ(p.color[s], -1) << s;
    } else {
      key ^= vesk::core::piece_key(p.board[s], p.color[s], s);
    }
  }
  EXPECT_EQ(p.hash_key, key);
  EXPECT_EQ(p.has_castled[0], 0);
  EXPECT_EQ(p.has_castled[1], 0);
  EXPECT_EQ(p.material_evaluation[0], 4220);  // 8 x 100 + 4 x 330 + 2 x 550 + 1000
  EXPECT_EQ(p.material_evaluation[1], 4220);
  // Two knights, two bishops, two rooks and the queen; pawns and king are not counted.
  EXPECT_EQ(p.white_pieces, 7);
  EXPECT_EQ(p.pawn_count[1], 8);
  EXPECT_EQ(p.king_square[0], sq("e8"));
  EXPECT_EQ(p.king_square[1], sq("e1"));
  // Bit s stands for square s, so rank 1 is the top byte: 0x89 has bits 0, 3 and 7, the files a, d
  // and h.
  EXPECT_EQ(p.white_rooks_queens, 0x8900000000000000ULL);    // a1, d1, h1
  EXPECT_EQ(p.white_bishops_queens, 0x2C00000000000000ULL);  // c1, d1, f1
  EXPECT_EQ(p.black_rooks_queens, 0x89ULL);
  EXPECT_EQ(p.black_bishops_queens, 0x2CULL);
  EXPECT_EQ(p.side, 1);
  EXPECT_EQ(p.ep_square, -1);
  EXPECT_EQ(p.in_check, 0);
  EXPECT_EQ(check_output(), "");

  // Without castling rights both sides count as castled, and no constant is keyed.
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
  EXPECT_EQ(pos().has_castled[0], 1);
  EXPECT_EQ(pos().has_castled[1], 1);
  // XOR undoes itself, so applying the castling constant a second time takes it out and leaves the
  // men alone.
  EXPECT_EQ(pos().hash_key, key ^ vesk::r161_194a::castle_key(15));
}

// The record's keys, sets, castled flags and check are those of the 1.77
// set-up of the same text; only the material follows the piece values.
TEST_F(R161Position, SetUpAgreesWithTheNewerRecord) {
  const char* const fens[] = {
      kiwipete,
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
      "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",
      "4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1",
      "4k3/4r3/8/8/8/8/8/4K3 w Kq - 0 1",  // rights without rooks, and in check
  };
  auto newer = std::make_unique<vesk::r177::position>();
  for (const char* fen : fens) {
    set(fen);
    ASSERT_TRUE(newer->set_board(fen));
    const r::position& p = pos();
    const vesk::r177::position& q = *newer;
    EXPECT_EQ(p.hash_key, q.hash_key) << fen;
    EXPECT_EQ(p.pawn_key, q.pawn_key) << fen;
    // The key stored by the set-up must equal one computed afresh from the finished record.
    EXPECT_EQ(p.hash_key, p.compute_hash_key()) << fen;
    EXPECT_EQ(p.occupied, q.occupied) << fen;
    EXPECT_EQ(p.occupied_rl45, q.occupied_rl45) << fen;
    EXPECT_EQ(p.occupied_rr45, q.occupied_rr45) << fen;
    EXPECT_EQ(p.occupied_rl90, q.occupied_rl90) << fen;
    EXPECT_EQ(p.white_occupied, q.white_occupied) << fen;
    EXPECT_EQ(p.black_rooks_queens, q.black_rooks_queens) << fen;
    EXPECT_EQ(p.white_bishops_queens, q.white_bishops_queens) << fen;
    EXPECT_EQ(p.in_check, static_cast<int>(q.in_check)) << fen;
    EXPECT_EQ(p.has_castled[0], static_cast<int>(q.has_castled[0])) << fen;
    EXPECT_EQ(p.has_castled[1], static_cast<int>(q.has_castled[1])) << fen;
    EXPECT_EQ(p.ep_square, q.ep_square) << fen;
    EXPECT_EQ(p.castle_rights, q.castle_rights) << fen;
    EXPECT_EQ(p.fen(), q.fen()) << fen;
    EXPECT_EQ(p.mirror_fen(), q.mirror_fen()) << fen;
    EXPECT_EQ(check_output(), "") << fen;
  }
  // A queen of 1.61 is worth 1000 until Vesk.ini says otherwise.
  set("4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1");
  EXPECT_EQ(pos().material_evaluation[1], 2000);
  // The material is summed during set-up, so the position is set again after the change: 2 x 900 =
  // 1800.
  r::piece_value[5] = 900;
  set("4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1");
  EXPECT_EQ(pos().material_evaluation[1], 1800);
  EXPECT_EQ(check_output(), "");
}

TEST_F(R161Position, TextsThatAreNoPositionAreRefused) {
  const char* const refused[] = {
      "8/8/8/8/8/8/8/8 b - - 0 1",                                  // no king at all
      "4k3/8/8/8/8/8/8/8 w - - 0 1",                                // no White king
      "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",                             // two White kings
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                             // a pawn on the last rank
      "4k3/8/8/8/8/8/8/p3K3 b - - 0 1",                             // a pawn on the first rank
      "4k3/8/8/8/PPPPPPPP/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1",        // 25 men a side
      "",
      "garbage",
  };
  set(kiwipete);
  // A refused text must leave the earlier position whole, so its key and its FEN are compared
  // after each refusal.
  const u64 key = pos().hash_key;
  for (const char* fen : refused) {
    EXPECT_FALSE(pos().set_board(fen)) << fen;
    EXPECT_EQ(pos().hash_key, key) << fen;
    EXPECT_EQ(pos().fen(), kiwipete) << fen;
  }
  // The tools' form takes anything and never writes outside the board.
  EXPECT_EQ(pos().set_board_unchecked("8/8/8/8/8/8/8/8 b - - 0 1"), 0);
  EXPECT_EQ(pos().occupied, 0u);
  EXPECT_EQ(pos().side, 0);
  // With no slashes, the first eight kings fill squares 0 to 7 and the rest are dropped, so square
  // 8 stays empty. Repeated castling letters still give 15, and "abc" names no square.
  pos().set_board_unchecked("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk w KQkqKQkq abc");
  EXPECT_EQ(pos().board[7], vesk::core::king);
  EXPECT_EQ(pos().board[8], 0);
  EXPECT_EQ(pos().castle_rights, 15u);
  EXPECT_EQ(pos().ep_square, -1);
}

TEST_F(R161Position, FenTexts) {
  // The half-move clock and move number of the text are not used.
  set("4k3/8/8/8/8/8/4P3/4K3 w - - 12 30");
  EXPECT_EQ(printed(&r::position::print_fen), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n");
  EXPECT_EQ(pos().fifty, 0);
  EXPECT_EQ(pos().ply, 0);

  struct row {
    const char* fen;
    const char* mirrored;
  };
  // Mirroring swaps the colours and turns the ranks over, so e3 becomes e6. The castling letters
  // change case where they stand, hence "kqKQ" and not the usual order.
  const row rows[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
       "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w kqKQ e6 0 1"},
      {vesk::core::start_fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b kqKQ - 0 1"},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1"},
      {"r3k3/8/8/8/8/8/8/4K3 w q - 0 1", "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
  };
  // The loop variable hides the namespace alias of the same name, but a name before "::" is looked
  // up among namespaces and types only, so r::position still works.
  for (const row& r : rows) {
    set(r.fen);
    EXPECT_EQ(printed(&r::position::print_mirror_fen), std::string(r.mirrored) + "\n") << r.fen;
    EXPECT_EQ(printed(&r::position::print_fen), std::string(r.fen) + "\n") << r.fen;
  }
  // The free writer takes the arrays and counters as given.
  vesk::platform::output_capture cap;
  // Side 0 is Black, the bits 2 and 4 of 6 give "Qk", and square 44 = 5 x 8 + 4 is e3. Ply 59
  // gives move 59 / 2 + 1 = 30.
  r::print_fen(pos().board, pos().color, 0, 6, 44, 7, 59);
  EXPECT_EQ(cap.out, "4k3/8/8/8/8/8/8/4K3 b Qk e3 7 30\n");
}

TEST_F(R161Position, BoardDiagram) {
  set("r3k3/8/8/8/8/8/8/4K2R w - - 0 1");
  const std::string rule = "       +---+---+---+---+---+---+---+---+\n";
  // Black men stand in brackets and White men between dashes; a dot marks an empty light square,
  // and an empty dark one is blank.
  const std::string want = "\n" + rule +
                           "    8  |(R)|   | . |   |(K)|   | . |   |\n" + rule +
                           "    7  |   | . |   | . |   | . |   | . |\n" + rule +
                           "    6  | . |   | . |   | . |   | . |   |\n" + rule +
                           "    5  |   | . |   | . |   | . |   | . |\n" + rule +
                           "    4  | . |   | . |   | . |   | . |   |\n" + rule +
                           "    3  |   | . |   | . |   | . |   | . |\n" + rule +
                           "    2  | . |   | . |   | . |   | . |   |\n" + rule +
                           "    1  |   | . |   | . |-K-| . |   |-R-|\n" + rule +
                           "         a   b   c   d   e   f   g   h\n\n";
  EXPECT_EQ(printed(&r::position::print_board), want);
  set("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // The first diagram has a rook on a8, so the empty corner is looked at here. The offset skips
  // the leading newline, the first rule and the seven characters of the rank label.
  EXPECT_EQ(printed(&r::position::print_board).substr(rule.size() + 1 + 7, 4), "| . ");  // empty a8
}

TEST_F(R161Position, CheckBoardReportsEachFault) {
  struct row {
    const char* what;
    // Lambdas that capture nothing convert to this plain function pointer.
    void (*spoil)(r::position&);
    const char* output;
  };
  // Each row damages one field and leaves the others, and the output is compared whole, so a
  // second report would fail too. The material line shows White minus Black: 4220 - 4220 = 0
  // against 4225 - 4220 = 5.
  const row rows[] = {
      {"a rook left out of rooks_queens",
       [](r::position& p) { p.white_rooks_queens &= ~vesk::core::set_mask[63]; },
       "ERROR rooks_queens is bad!\n"},
      {"a bishop left out of bishops_queens",
       [](r::position& p) { p.black_bishops_queens = 0; }, "ERROR bishops_queens is bad!\n"},
      {"the material", [](r::position& p) { p.material_evaluation[1] += 5; },
       "ERROR  material_evaluation is wrong, good=0, bad=5\n"},
      {"a square of the array",
       [](r::position& p) { p.board[63] = vesk::core::queen; },
       "ERROR!  board[63]=5, should be 4\n"},
  };
  for (const row& r : rows) {
    set(vesk::core::start_fen);
    r.spoil(pos());
    EXPECT_EQ(check_output(), r.output) << r.what;
  }
}

}  // namespace
