// The position of releases 1.73 and 1.77 (the 1.85 record with the combined
// rook-or-queen and bishop-or-queen sets) and the 1.77 engine object.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/fen.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r177/binding.h"
#include "releases/r177/config.h"
#include "releases/r177/position.h"
#include "releases/r185/config.h"

namespace {

namespace r = vesk::r177;
using vesk::core::set_mask;
using vesk::core::u64;

// Turns a name such as "a1" into a square index, reading exactly two characters. Squares count
// from a8 = 0 along each rank down to h1 = 63, so "a1" is 56.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

// In these three positions both sides have a queen, rooks and bishops, so none of the four
// combined sets is empty.
const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

// True when E has a success_count that can be indexed three levels deep. The expression is only
// checked for validity and never evaluated, so no engine object is needed.
template <class E>
concept counts_successes = requires(E& e) { e.success_count[1][7][63]; };

// Gives each test a new position, with the piece values of both releases at their defaults.
class R177Position : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The tests read set_mask themselves, so it must
  // be filled before any of their bodies run.
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override {
    r::set_ini_defaults();
    vesk::r185::set_ini_defaults();
  }
  // Piece values are globals, and the material test overwrites those of both releases; without
  // this reset they would leak into later tests.
  void TearDown() override {
    r::set_ini_defaults();
    vesk::r185::set_ini_defaults();
  }

  r::position& pos() { return *pos_; }
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }
  // check_board reports by printing, so an empty string means that it found no inconsistency.
  std::string check_output() {
    vesk::platform::output_capture cap;
    pos().check_board();
    return cap.out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
};

TEST_F(R177Position, StartPositionCombinedSets) {
  set(vesk::core::start_fen);
  // Bit 0 is a8 and bit 56 is a1, so the top byte is the first rank. There 0x89 has bits 0, 3 and
  // 7 (files a, d, h) and 0x2C has bits 2, 3 and 5 (files c, d, f). The queen's file d is in both.
  EXPECT_EQ(pos().white_rooks_queens, 0x8900000000000000ULL);    // a1, d1, h1
  EXPECT_EQ(pos().white_bishops_queens, 0x2C00000000000000ULL);  // c1, d1, f1
  EXPECT_EQ(pos().black_rooks_queens, 0x89ULL);                  // a8, d8, h8
  EXPECT_EQ(pos().black_bishops_queens, 0x2CULL);                // c8, d8, f8
  EXPECT_EQ(check_output(), "");
}

TEST_F(R177Position, CombinedSetsFollowEverySetUp) {
  const char* const fens[] = {
      "4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1",  // a promoted second queen
      kiwipete,
      position4,
      position5,
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
  };
  // One position object takes all the texts in turn, so squares left over from the previous one
  // would show; the last text has bare kings and must empty all four sets.
  for (const char* fen : fens) {
    set(fen);
    const r::position& p = pos();
    EXPECT_EQ(p.white_rooks_queens, p.white_rooks | p.white_queens) << fen;
    EXPECT_EQ(p.white_bishops_queens, p.white_bishops | p.white_queens) << fen;
    EXPECT_EQ(p.black_rooks_queens, p.black_rooks | p.black_queens) << fen;
    EXPECT_EQ(p.black_bishops_queens, p.black_bishops | p.black_queens) << fen;
    EXPECT_EQ(check_output(), "") << fen;
  }
  set("4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1");
  // With queens as the only sliding pieces, both sets hold the same two squares.
  EXPECT_EQ(pos().white_rooks_queens, set_mask[sq("a1")] | set_mask[sq("d1")]);
  EXPECT_EQ(pos().white_bishops_queens, set_mask[sq("a1")] | set_mask[sq("d1")]);

  // A refused text leaves the position, combined sets included, as it was.
  EXPECT_FALSE(pos().set_board("8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_EQ(pos().white_rooks_queens, set_mask[sq("a1")] | set_mask[sq("d1")]);
}

TEST_F(R177Position, CheckBoardReportsBrokenCombinedSets) {
  struct Case {
    const char* what;
    std::function<void(r::position&)> spoil;
    const char* out;
  };
  // Each change touches derived sets only and leaves the plain piece sets alone, so check_board
  // has something correct to compare with.
  const Case cases[] = {
      {"a rook missing from rooks_queens", [](r::position& p) { p.white_rooks_queens &= ~set_mask[sq("h1")]; },
       "ERROR rooks_queens is bad!\n"},
      {"a queen missing from rooks_queens", [](r::position& p) { p.black_rooks_queens &= ~set_mask[sq("d8")]; },
       "ERROR rooks_queens is bad!\n"},
      {"a stray square in rooks_queens", [](r::position& p) { p.black_rooks_queens |= set_mask[sq("e4")]; },
       "ERROR rooks_queens is bad!\n"},
      {"a bishop missing from bishops_queens",
       [](r::position& p) { p.black_bishops_queens &= ~set_mask[sq("f8")]; }, "ERROR bishops_queens is bad!\n"},
      {"a queen missing from bishops_queens",
       [](r::position& p) { p.white_bishops_queens &= ~set_mask[sq("d1")]; }, "ERROR bishops_queens is bad!\n"},
      {"both sets, after the rotated occupancies",
       [](r::position& p) {
         // The expected lines follow the order of check_board's own tests, not the order of the
         // damage: bishops_queens is reported before rooks_queens although it is spoiled last.
         p.occupied_rr45 ^= 1;
         p.white_rooks_queens = 0;
         p.white_bishops_queens = 0;
       },
       "ERROR occupied squares (rotated right 45) is bad!\n"
       "ERROR bishops_queens is bad!\n"
       "ERROR rooks_queens is bad!\n"},
      // The union of both colours is compared: a piece under the wrong colour passes.
      {"a rook under the other colour's set",
       [](r::position& p) {
         // Square a1 moves from one colour's set to the other's, so the union of the two is
         // unchanged.
         p.white_rooks_queens &= ~set_mask[sq("a1")];
         p.black_rooks_queens |= set_mask[sq("a1")];
       },
       ""},
  };
  // Every case starts from a fresh set-up, which keeps the damage of one from reaching the next.
  for (const Case& c : cases) {
    set(vesk::core::start_fen);
    c.spoil(pos());
    EXPECT_EQ(check_output(), c.out) << c.what;
  }
}

// Material is counted, and checked, with 1.77's piece values, not 1.85's.
TEST_F(R177Position, MaterialUsesThisReleasesPieceValues) {
  r::piece_value[2] = 300;
  // A value of 1 makes a mix-up obvious: counting knights with 1.85's table would add 2 where 600
  // is expected.
  vesk::r185::piece_value[2] = 1;
  set(vesk::core::start_fen);
  // This comes to 4025. The king's 10000 is not part of the material.
  EXPECT_EQ(pos().material_evaluation[1], 800 + 2 * 300 + 2 * 325 + 2 * 500 + 975);
  set("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
  EXPECT_EQ(pos().material_evaluation[1], 300);
  EXPECT_EQ(check_output(), "");
  // The total is stored at set-up and not refreshed when a piece value changes. The check recounts
  // the knight as 325 against the stored 300, so a position has to be set up again after the
  // values change.
  r::piece_value[2] = 325;
  EXPECT_EQ(check_output(), "ERROR  material_evaluation is wrong, good=325, bad=300\n");
}

TEST_F(R177Position, EngineObjectStartsZeroed) {
  auto e = std::make_unique<r::chess>();
  ASSERT_NE(e->pos, nullptr);
  ASSERT_NE(e->stack, nullptr);
  EXPECT_EQ(e->stack->top, 0);
  // The bound is inclusive because list_idx has an entry at capacity() too. ASSERT stops at the
  // first bad entry instead of reporting every one.
  for (int i = 0; i <= e->stack->capacity(); ++i) ASSERT_EQ(e->stack->list_idx[i], 0) << i;
  EXPECT_EQ(e->book_records, nullptr);
  EXPECT_EQ(e->clock.mode, vesk::r161_185::mode_clock);
  EXPECT_EQ(e->clock.moves_to_go, 0);
  EXPECT_EQ(e->clock.time_left[1], 0);
  EXPECT_EQ(e->clock.start_time, 0);

  // Looking at raw bytes serves arrays of any element type and shape. The sizes passed below rely
  // on the members being real arrays; for a pointer, sizeof would cover only the pointer itself.
  const auto all_zero = [](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
      if (b[i]) return false;
    return true;
  };
  EXPECT_TRUE(all_zero(e->success_count, sizeof e->success_count));
  EXPECT_TRUE(all_zero(e->history, sizeof e->history));
  EXPECT_TRUE(all_zero(e->pv, sizeof e->pv));
  EXPECT_TRUE(all_zero(e->pv_length, sizeof e->pv_length));
  EXPECT_TRUE(all_zero(e->killer1, sizeof e->killer1));
  EXPECT_TRUE(all_zero(e->killer2, sizeof e->killer2));
  EXPECT_TRUE(all_zero(e->hash_moves, sizeof e->hash_moves));
  EXPECT_EQ(e->iteration_count, 0);
  EXPECT_EQ(e->stop_flag, 0);

  // The ray along the first rank from a1.
  u64 rank1 = 0;
  for (const char* s : {"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1"}) rank1 |= set_mask[sq(s)];
  // The ray includes its starting square: a1 is in the expected set along with b1 to h1.
  EXPECT_EQ(e->ray[2][sq("a1")], rank1);

  // Its position is the one with the combined sets.
  ASSERT_TRUE(e->pos->set_board(vesk::core::start_fen));
  EXPECT_EQ(e->pos->white_rooks_queens, 0x8900000000000000ULL);

  // 1.73 builds the shared engine object over the same position, without success_count.
  using engine_173 = vesk::r161_185::shell_engine<r::position>;
  // Both assertions are settled at compile time, so a success_count appearing in the shared
  // engine, or vanishing from 1.77's, stops the build.
  static_assert(!counts_successes<engine_173>);
  static_assert(counts_successes<r::chess>);
  auto e173 = std::make_unique<engine_173>();
  EXPECT_EQ(e173->stack->top, 0);
}

}  // namespace
