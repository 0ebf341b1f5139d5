// Repetition, game end and the "save" command of releases 1.85 and 1.77
// (the same routines over each release's engine object and position), and
// the game-end description that the older releases fill in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "releases/r200/gameend.h"
#include "core/tables.h"
#include "platform/output.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "console_engines.h"
#include "releases/r161_185/gameend.h"
#include "releases/r161_185/shell_state.h"
#include "temp_dir.h"

namespace r161_185 = vesk::r161_185;

namespace {

namespace fs = std::filesystem;
namespace r185 = vesk::r185;
namespace r177 = vesk::r177;
namespace core = vesk::core;
using vesk::core::u32;
using vesk::platform::output_capture;

const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Each test runs once per engine type E, on a fresh engine and shell state, because the framework
// builds a new fixture object for every test. The tests need E to offer pos, stack, computer_side,
// play, check_game_end and save_pgn.
template <class E>
class R185GameEnd : public ::testing::Test {
 protected:
  // Runs once per engine type, before its first test, so the shared tables exist before a position
  // is set up.
  static void SetUpTestSuite() {
    core::init_masks();
    core::build_attack_tables();
  }

  // Every test runs in a directory of its own, where "save" writes Vesk.pgn.
  void SetUp() override {
    tmp_.enter();
    s_->force_mode = 0;
    // Any value but -1 serves here: the repetition test expects -1 after the game ends, which then
    // must come from check_game_end.
    e_->computer_side = 1;
  }
  void TearDown() override {
  }

  // Changes the engine's board only; the moves and start FEN held in s_ stay. A failed ASSERT
  // leaves just this helper, so the test body goes on after a bad FEN.
  void set(const char* fen) { ASSERT_TRUE(e_->pos->set_board(fen)) << fen; }

  // Plays the coordinate moves as a user would, recording each in the game.
  void play(const std::vector<const char*>& moves) {
    for (const char* t : moves) {
      // The move is made on the board first, and the value returned is what gets recorded; 0 means
      // the move was not played. Board and recorded game must advance together, since save_pgn
      // works from the record.
      const u32 m = e_->play(t);
      ASSERT_NE(m, 0u) << t;
      ASSERT_TRUE(s_->add_game_move(m));
    }
  }

  // What check_game_end prints, and its answer.
  std::string end_line(int* answer = nullptr) {
    // The capture has to be alive before check_game_end prints, and its text is copied out before
    // it goes out of scope.
    output_capture cap;
    const int a = e_->check_game_end(*s_);
    if (answer) *answer = a;
    return cap.out;
  }

  // Binary mode keeps line ends exactly as written, so the comparisons see every newline. A
  // missing file reads as an empty string, which is why the test for an unwritten file asks
  // fs::exists instead.
  std::string saved() {
    std::ifstream in(dir_ / "Vesk.pgn", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::unique_ptr<E> e_ = std::make_unique<E>();
  std::unique_ptr<r161_185::shell_state> s_ = std::make_unique<r161_185::shell_state>();
  // Must stay declared above dir_, whose initialiser calls tmp_.path(); members are initialised in
  // declaration order.
  vesk::testing::temp_dir tmp_{"vesk-r185-pgn"};
  fs::path dir_ = tmp_.path();
};

TYPED_TEST_SUITE(R185GameEnd, vesk::testing::console_engines, vesk::testing::console_engine_names);

// --- repetition -------------------------------------------------------------

TYPED_TEST(R185GameEnd, KnightDanceEndsTheGameOnTheThirdOccurrence) {
  this->set(start);
  // Switched on so that the 0 expected at the end shows that ending the game clears it.
  this->s_->ponder_mode = 1;
  // Four half-moves bring both knights home with castling rights untouched, so the starting
  // position returns after half-move 4 and again after half-move 8.
  const std::vector<const char*> dance = {"g1f3", "g8f6", "f3g1", "f6g8",
                                          "g1f3", "g8f6", "f3g1", "f6g8"};
  for (std::size_t i = 0; i < dance.size(); ++i) {
    SCOPED_TRACE(dance[i]);
    this->play({dance[i]});
    if (i == 3) {
      // The count covers earlier occurrences and leaves out the one on the board: 1 after four
      // half-moves, 2 after eight, which is the third occurrence. The position as set up counts as
      // the first.
      EXPECT_EQ(r161_185::repetition_count(*this->e_->pos), 1);
    }
    int answer = -1;
    const std::string line = this->end_line(&answer);
    // The answer is 0 even for the call that ends the game; 1 comes only from a call that finds
    // the game already over.
    EXPECT_EQ(answer, 0);
    if (i + 1 < dance.size()) {
      EXPECT_EQ(line, "");
      EXPECT_EQ(this->s_->game_over, 0);
    } else {
      EXPECT_EQ(r161_185::repetition_count(*this->e_->pos), 2);
      EXPECT_EQ(line, "1/2-1/2 {Vesk: draw by 3-fold repetition}\n");
      EXPECT_EQ(this->s_->game_over, 1);
      EXPECT_EQ(this->s_->game_result, core::game_result_draw);
      EXPECT_EQ(this->s_->ponder_mode, 0);
      EXPECT_EQ(this->e_->computer_side, -1);
    }
  }
  // A game already over: 1, and nothing more is said.
  int answer = -1;
  EXPECT_EQ(this->end_line(&answer), "");
  EXPECT_EQ(answer, 1);
}

TYPED_TEST(R185GameEnd, APawnMoveStartsTheCountAgain) {
  this->set(start);
  // Nine half-moves: the position after e7e5 has come back once, after half-move 6, and the black
  // knight is still on f6, so nothing has yet occurred three times.
  this->play({"e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"});
  EXPECT_EQ(this->end_line(), "");
  // The position after 1...e5 stands for the third time.
  this->play({"f6g8"});
  EXPECT_EQ(this->end_line(), "1/2-1/2 {Vesk: draw by 3-fold repetition}\n");
}

// --- mate, stalemate, the fifty-move rule, material -------------------------

TYPED_TEST(R185GameEnd, MatesFromTheGame) {
  this->set(start);
  this->play({"f2f3", "e7e5", "g2g4", "d8h4"});
  EXPECT_EQ(this->end_line(), "0-1 {Black mates}\n");
  EXPECT_EQ(this->s_->game_result, core::game_result_black);
  // Finding the mate must leave nothing behind on the engine's stack.
  EXPECT_EQ(this->e_->stack->top, 0);

  // Without the reset game_over would still be 1, and the next end_line would return an empty
  // string whatever the position.
  this->s_->reset();
  this->set(start);
  this->play({"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"});
  EXPECT_EQ(this->end_line(), "1-0 {White mates}\n");
  EXPECT_EQ(this->s_->game_result, core::game_result_white);
}

TYPED_TEST(R185GameEnd, EndsOfSetUpPositions) {
  const char* const material = "1/2-1/2 {Vesk: insufficient material}\n";
  const struct {
    const char* fen;
    const char* line;  // "" the game goes on
  } cases[] = {
      {start, ""},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "1/2-1/2 {Stalemate}\n"},
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "1-0 {White mates}\n"},
      {"8/8/8/8/8/5k2/4q3/4K3 w - - 0 1", "0-1 {Black mates}\n"},
      // Only where no sequence of legal moves can mate.
      {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", material},
      {"8/8/4k3/8/8/3K4/5N2/8 w - - 0 1", material},
      {"8/8/4k3/8/8/3K4/8/5b2 b - - 0 1", material},
      // Bishops on dark squares only (c5, f2), of both sides.
      {"8/8/4k3/2b5/8/3K4/5B2/8 w - - 0 1", material},
      // Bishops on both colours (c5 dark, e2 light), two knights, knight
      // against bishop, a rook, a pawn: a mate can still be reached.
      {"8/8/4k3/2b5/8/3K4/4B3/8 w - - 0 1", ""},
      {"8/8/4k3/8/8/3K4/4NN2/8 w - - 0 1", ""},
      {"8/8/4k3/8/2n5/3K4/4B3/8 w - - 0 1", ""},
      {"8/8/4k3/8/8/3K4/4R3/8 w - - 0 1", ""},
      {"8/8/4k3/8/8/3K4/4P3/8 w - - 0 1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    this->s_->reset();
    this->set(c.fen);
    // Taken before the call, to show that looking for the end of the game leaves the position as
    // it was, counters included.
    const std::string fen = this->e_->pos->fen();
    EXPECT_EQ(this->end_line(), c.line);
    // An empty expected line starts with the terminating zero, so it asks for game_over 0; any
    // text asks for 1.
    EXPECT_EQ(this->s_->game_over, *c.line ? 1 : 0);
    EXPECT_EQ(this->e_->pos->fen(), fen);
    EXPECT_EQ(this->e_->stack->top, 0);
  }
}

TYPED_TEST(R185GameEnd, TheFiftyMoveRuleComesBeforeMate) {
  this->set("8/8/4k3/8/8/3K4/3R4/8 w - - 0 1");
  // Set after set_board, as the FEN brings its own counter of 0. It counts half-moves: the rook
  // move makes 99 and the game goes on, the king move makes 100 and it is drawn.
  this->e_->pos->fifty = 98;
  this->play({"d2d1"});
  EXPECT_EQ(this->end_line(), "");
  this->play({"e6e5"});
  EXPECT_EQ(this->end_line(), "1/2-1/2 {Vesk: draw by fifty-move-rule}\n");

  // Ra8 mates on the hundredth half-move: the draw is what counts.
  this->s_->reset();
  this->set("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
  this->e_->pos->fifty = 99;
  this->play({"a1a8"});
  EXPECT_EQ(this->end_line(), "1/2-1/2 {Vesk: draw by fifty-move-rule}\n");
  EXPECT_EQ(this->s_->game_result, core::game_result_draw);
}

// The description the older releases fill in: 1.61 tests material first,
// draws at 99 half-moves and names the side that claims the repetition;
// 1.73 tests its loss on time after the draws.
TEST(R185GameEndRules, OlderReleasesChangeTextsAndOrder) {
  core::init_masks();
  core::build_attack_tables();
  // The first row is the order in which the draws are tested. Of the two repetition texts the
  // second is used with White to move, as the check on rep.text shows. The closing 99 is the
  // half-move count at which the fifty-move draw applies.
  const core::game_end_texts older = {
      {core::draw_test::material, core::draw_test::fifty_moves, core::draw_test::repetition},
      {"1/2-1/2 {draw by repetition claims by Black}\n",
       "1/2-1/2 {draw by repetition claims by White}\n"},
      "1/2-1/2 {draw by fifty-move-rule}\n",
      "1/2-1/2 {Vesk claims a draw: insufficient material}\n",
      "1/2-1/2 {Stalemate}\n",
      "1-0 {White mates}\n",
      "0-1 {Black mates}\n",
      99};
  r185::position p;
  ASSERT_TRUE(p.set_board("8/8/4k3/8/8/3K4/8/8 w - - 0 1"));
  // Bare kings with the counter at 100 satisfy both the material and the fifty-move test, so the
  // text returned tells which one comes first in each set of rules.
  p.fifty = 100;
  // Records whether the callback was called at all. It answers false, meaning a legal move exists,
  // so neither mate nor stalemate can result.
  bool looked_for_moves = false;
  const auto no_legal_move = [&] {
    looked_for_moves = true;
    return false;
  };
  // A default game_end decides nothing, so the tests that follow it still run.
  const auto go_on = [] { return core::game_end{}; };
  EXPECT_EQ(core::game_end_of(p, 0, no_legal_move, r161_185::rules_177_185.game_end, go_on).text,
            "1/2-1/2 {Vesk: draw by fifty-move-rule}\n");
  EXPECT_EQ(core::game_end_of(p, 0, no_legal_move, older, go_on).text,
            "1/2-1/2 {Vesk claims a draw: insufficient material}\n");

  ASSERT_TRUE(p.set_board(start));
  // With 99 half-moves and two earlier occurrences, the older rules reach their limit and test it
  // before repetition. The 1.77 and 1.85 rules draw only at 100, so they pass on to the
  // repetition.
  p.fifty = 99;
  EXPECT_EQ(core::game_end_of(p, 2, no_legal_move, older, go_on).text,
            "1/2-1/2 {draw by fifty-move-rule}\n");
  EXPECT_EQ(core::game_end_of(p, 2, no_legal_move, r161_185::rules_177_185.game_end, go_on).text,
            "1/2-1/2 {Vesk: draw by 3-fold repetition}\n");
  // Well below either limit, which leaves repetition as the only draw that applies.
  p.fifty = 4;
  const core::game_end rep = core::game_end_of(p, 2, no_legal_move, older, go_on);
  EXPECT_EQ(rep.text, "1/2-1/2 {draw by repetition claims by White}\n");
  EXPECT_EQ(rep.result, core::game_result_draw);
  EXPECT_FALSE(looked_for_moves);

  // A loss on time (no line of its own) before the moves are looked at.
  const core::game_end lost = core::game_end_of(p, 0, no_legal_move, older, [] {
    return core::game_end{"", core::game_result_black};
  });
  EXPECT_EQ(lost.result, core::game_result_black);
  EXPECT_EQ(lost.text, "");
  EXPECT_FALSE(looked_for_moves);
  // Only when neither a draw nor the callback has ended the game are the legal moves asked for.
  EXPECT_EQ(core::game_end_of(p, 0, no_legal_move, older, go_on).result, core::game_result_none);
  EXPECT_TRUE(looked_for_moves);
}

// --- save -------------------------------------------------------------------

const char* const tags =
    "[Event \"Chess game\"]\n"
    "[Site \"My computer\"]\n"
    "[Date \"2004.01.31\"]\n"
    "[Round \"1\"]\n"
    "[White \"Vesk\"]\n"
    "[Black \"Vesk\"]\n";

// Thirteen half-moves: six full moves fill one line of the file and a single White move starts the
// next. Castling is entered as the king's move e1g1 and saved as O-O.
const std::vector<const char*> ruy_lopez = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5",
                                            "a7a6", "b5a4", "g8f6", "e1g1", "f8e7",
                                            "f1e1", "b7b5", "a4b3"};

TYPED_TEST(R185GameEnd, SaveWritesSixMovesALine) {
  this->set(start);
  this->play(ruy_lopez);
  const std::string final_fen = this->e_->pos->fen();
  // The engine's position is somewhere else when "save" comes.
  this->set("8/8/4k3/8/8/3K4/8/8 w - - 0 1");
  this->e_->save_pgn(*this->s_);
  EXPECT_EQ(this->saved(), std::string(tags) +
                               "[Result \"*\"]\n"
                               "\n"
                               "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 \n"
                               "7. Bb3 *\n");
  // Replayed: the position is the game's last one.
  EXPECT_EQ(this->e_->pos->fen(), final_fen);
  // One ply for each of the thirteen moves replayed.
  EXPECT_EQ(this->e_->pos->ply, 13u);

  // Twelve half-moves: the result follows the line end, with no newline.
  this->s_->game_move_count = 12;
  // The second save replaces the file instead of adding to it, and writes only the first
  // game_move_count moves.
  this->e_->save_pgn(*this->s_);
  EXPECT_EQ(this->saved(), std::string(tags) +
                               "[Result \"*\"]\n"
                               "\n"
                               "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 \n"
                               "*");
}

TYPED_TEST(R185GameEnd, SaveWritesTheResultAndMarks) {
  this->set(start);
  this->play({"f2f3", "e7e5", "g2g4", "d8h4"});
  output_capture cap;
  // Has to come before save_pgn: it sets the game_result from which the Result tag and the closing
  // result are written.
  this->e_->check_game_end(*this->s_);
  this->e_->save_pgn(*this->s_);
  // Four half-moves end without a newline, while the seven of the next game end with one.
  EXPECT_EQ(this->saved(), std::string(tags) + "[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1");

  this->s_->reset();
  this->set(start);
  this->play({"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"});
  this->e_->check_game_end(*this->s_);
  this->e_->save_pgn(*this->s_);
  EXPECT_EQ(this->saved(), std::string(tags) +
                               "[Result \"1-0\"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n");
}

TYPED_TEST(R185GameEnd, SaveWithoutMovesWritesNothing) {
  this->set(start);
  this->e_->save_pgn(*this->s_);
  EXPECT_FALSE(fs::exists(this->dir_ / "Vesk.pgn"));
}

TYPED_TEST(R185GameEnd, SaveAfterSetboardReplaysFromThatPosition) {
  const char* const fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 3 20";
  this->set(fen);
  // Set by hand because set() does not touch the shell state; save_pgn needs it to replay from
  // here and to write the SetUp and FEN tags.
  this->s_->game_start_fen = fen;
  this->play({"e8d7", "e2e4", "d7c6"});
  const std::string final_fen = this->e_->pos->fen();
  this->set(start);
  this->e_->save_pgn(*this->s_);
  // Black moves first at move 20, hence "20..." before Kd7, and White's reply opens move 21. Three
  // recorded moves end with a newline although Black moved last, so the number of moves matters
  // here, not the side.
  EXPECT_EQ(this->saved(), std::string(tags) +
                               "[Result \"*\"]\n"
                               "[SetUp \"1\"]\n"
                               "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 20\"]\n"
                               "\n"
                               "20... Kd7 21. e4 Kc6 *\n");
  EXPECT_EQ(this->e_->pos->fen(), final_fen);

  // A FEN given without its move counters.
  this->s_->reset();
  this->set("4k3/8/8/8/8/8/4P3/4K3 w - -");
  // The FEN tag is expected with "0 1" added, so it is not a plain copy of this string, and move
  // numbering starts at 1.
  this->s_->game_start_fen = "4k3/8/8/8/8/8/4P3/4K3 w - -";
  this->play({"e2e4"});
  this->e_->save_pgn(*this->s_);
  EXPECT_EQ(this->saved(), std::string(tags) +
                               "[Result \"*\"]\n"
                               "[SetUp \"1\"]\n"
                               "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n"
                               "\n"
                               "1. e4 *\n");
}

}  // namespace
