// The play control of release 1.73 below the protocol: the lines it takes
// while thinking (what ends the search, what is held until the search has
// returned), a ponder hit ending the ponder search's freedom from the
// clock, the move read after "time" and "otim" when the ponder search ended
// by itself, its new-game reset and its loss on time.  The sessions over
// pipes are in tests/e2e/test_vesk173.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "r185_search_fixture.h"
#include "releases/r173/binding.h"

namespace r161_185 = vesk::r161_185;

namespace {

using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::R173Engine;
namespace r173 = vesk::r173;
using B = r161_185::binding<r173::position>;
using W = B::word;

class R173Play : public R173Engine {
 protected:
  // One line taken during a search: whether it stopped the search.
  bool take(const char* line) {
    int stop = 0;
    r161_185::check_command(*e, line, &stop);
    return stop != 0;
  }
};

TEST_F(R173Play, LinesTakenWhileThinking) {
  const struct {
    const char* line;
    bool uci;
    bool stops, interrupts, held;
    const char* printed;
  } cases[] = {
      {"new", false, true, true, true, "check_command: new\n"},
      {"setboard 7k/8/8/8/8/8/8/K6R w - - 0 1", false, true, true, true, ""},
      {"sb 7k/8/8/8/8/8/8/K6R w - - 0 1", false, true, true, true, ""},
      {"remove", false, true, true, true, ""},
      {"undo", false, true, true, true, ""},
      {"force", false, true, true, false, ""},
      {"result 1-0 {White mates}", false, true, true, false, ""},
      {"resign", false, true, true, false, ""},
      {"quit", false, true, true, false, ""},
      {"?", false, true, false, false, ""},
      {"e7e5", false, true, false, false, ""},  // the opponent's move: the search ends
      {"ping 3", false, false, false, false, "pong 3\n"},
      {"post", false, false, false, false, ""},
      {"new", true, false, false, false, "check_command: new\n"},  // no UCI command
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(e->pos->set_board(vesk::core::start_fen));
    r173::play.reset();
    R::shell().reset();
    R::shell().uci_mode = c.uci ? 1 : 0;
    out.clear();
    EXPECT_EQ(take(c.line), c.stops) << c.line;
    EXPECT_EQ(r173::play.interrupted != 0, c.interrupts) << c.line;
    EXPECT_EQ(r173::play.held_lines,
              c.held ? std::vector<std::string>{c.line} : std::vector<std::string>{})
        << c.line;
    EXPECT_EQ(out, c.printed) << c.line;
  }
}

// Held lines are carried out in order once the search has returned.
TEST_F(R173Play, HeldLinesAreCarriedOutInOrder) {
  new_game(vesk::core::start_fen);
  for (const char* m : {"e2e4", "e7e5", "g1f3"}) ASSERT_NE(e->play(m), 0u) << m;
  R::shell().game_move_count = 3;
  EXPECT_TRUE(take("undo"));
  EXPECT_TRUE(take("remove"));
  EXPECT_EQ(e->pos->fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
  r173::carry_out_held(*e);
  EXPECT_EQ(e->pos->fen(), vesk::core::start_fen);
  EXPECT_TRUE(r173::play.held_lines.empty());
}

// The opponent plays the predicted move: the search goes on, now under the
// clock; another move ends it.
TEST_F(R173Play, PonderHitAndMiss) {
  ASSERT_TRUE(e->pos->set_board(vesk::core::start_fen));
  e->computer_side = 1;
  e->clock.time_left[1] = 60000;
  std::strcpy(e->ponder_move_text, "e2e4");
  const struct {
    const char* line;
    bool stops, hit;
  } cases[] = {
      {"usermove e2e4", false, true},
      {"e2e4", false, true},
      {"usermove d2d4", true, false},
  };
  for (const auto& c : cases) {
    R::vars().pondering = 1;
    R::vars().ponder_hit = 0;
    EXPECT_EQ(take(c.line), c.stops) << c.line;
    EXPECT_EQ(R::vars().ponder_hit == 1, c.hit) << c.line;
    EXPECT_EQ(R::vars().pondering == 0, c.hit) << c.line;
  }
}

// A ponder search that ended by itself after "time" and "otim" came: the
// line waiting then is the opponent's move.
TEST_F(R173Play, MoveReadAfterTimeAndOtim) {
  new_game(vesk::core::start_fen);
  ASSERT_NE(e->play("e2e4"), 0u);
  ASSERT_NE(e->play("e7e5"), 0u);
  R::shell().game_move_count = 2;
  // The engine plays White, predicts g8f6 after g1f3, and ponders two
  // plies deep (the depth limit ends the ponder search by itself).
  r161_185::take_sides(*e, R::vars(), 1);
  e->depth_mode = 1;
  e->max_depth = 2;
  R::vars().read_input = 0;
  ASSERT_NE(e->play("g1f3"), 0u);
  e->predicted_reply = r161_185::uci_detail::legal_move_of_text(*e->pos, "g8f6");
  ASSERT_NE(e->predicted_reply, 0u);
  R::vars().check_counter = 2;  // "time" and "otim" came after the last move
  send("usermove b8c6");
  R::shell().ponder_mode = 0;
  R::shell().engine_state = r161_185::state_pondering;
  r173::state_machine(*e);
  EXPECT_NE(out.find("...buffer content: usermove b8c6\n"), std::string::npos) << out;
  EXPECT_NE(out.find("...reading the U.M.: b8c6\n"), std::string::npos) << out;
  // b8c6 was played, then the engine's answer.
  EXPECT_EQ(R::shell().game_move_count, 4);
  EXPECT_EQ(W::text(R::shell().game_moves[2]), "b8c6");
  EXPECT_EQ(R::shell().engine_state, r161_185::state_waiting);
}

TEST_F(R173Play, NewGameResets) {
  r173::play.lost_on_time = 2;
  r173::play.interrupted = 1;
  R::shell().game_over = 1;
  R::shell().force_mode = 1;
  R::shell().ponder_mode = 1;
  R::shell().game_move_count = 7;
  R::vars().book_misses = 3;
  r173::hash_tables.hash_age = 5;
  e->analyse_flag = 1;
  e->move_time_mode = 1;
  e->history[1][52][36] = 99;
  ASSERT_TRUE(r161_185::start_new_game(*e, "7k/8/8/8/8/8/8/K6R b - - 0 1"));
  EXPECT_EQ(r173::play.lost_on_time, 0);
  EXPECT_EQ(r173::play.interrupted, 0);
  EXPECT_EQ(R::shell().game_over, 0);
  EXPECT_EQ(R::shell().force_mode, 0);
  EXPECT_EQ(R::shell().ponder_mode, 1);  // "hard" outlives a new game
  EXPECT_EQ(R::shell().game_move_count, 0);
  EXPECT_EQ(R::shell().book_in_use, 1);
  EXPECT_EQ(R::vars().book_misses, 0);
  EXPECT_EQ(r173::hash_tables.hash_age, 0u);
  EXPECT_EQ(e->analyse_flag, 0);
  EXPECT_EQ(e->move_time_mode, 0);
  EXPECT_EQ(e->history[1][52][36], 0u);
  EXPECT_EQ(e->computer_side, 0);  // the side to move
  EXPECT_EQ(e->max_depth, 64);
  // The clock of a new game: five minutes each, no depth limit.
  EXPECT_EQ(e->depth_mode, 0);
  EXPECT_EQ(e->clock.time_left[0], 300000);
  EXPECT_EQ(R::shell().engine_state, r161_185::state_waiting);
  // A text that is no position: none to search until a valid one comes.
  EXPECT_FALSE(r161_185::start_new_game(*e, "8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_EQ(R::vars().no_position, 1);
}

// The driver's loss on time ends the game with its result, and no second
// result line.
TEST_F(R173Play, LossOnTime) {
  new_game(vesk::core::start_fen);
  e->clock.time_left[0] = e->clock.time_left[1] = 0;
  e->depth_mode = 0;
  EXPECT_EQ(B::hooks.iterate(*e), 0u);
  EXPECT_EQ(out, "0-1 {Black wins on time}\n");
  out.clear();
  e->check_game_end(R::shell());
  EXPECT_EQ(R::shell().game_over, 1);
  EXPECT_EQ(R::shell().game_result, vesk::core::game_result_black);
  EXPECT_EQ(out, "");
}

}  // namespace
