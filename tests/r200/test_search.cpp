// Search, driver, thinking output and polling of release 2.00.
#include <gtest/gtest.h>

#include <cmath>

#include "board_test_util.h"
#include "core/fen.h"
#include "release_search.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "core/hash_table.h"
#include "core/material.h"
#include "core/polling.h"
#include "releases/r200/search.h"
#include "core/search_state.h"
#include "protocol/thinking.h"
#include "releases/r200/chess.h"
#include "protocol/line_io.h"

using namespace vesk::r200;
using vesk::testing::sq;

namespace {

// A fresh engine with small tables, quiet output and no opening database.
class Search : public ::testing::Test {
 protected:
  void set(const char* fen) { ASSERT_TRUE(set_position(engine, fen)) << fen; }
  // Members are initialised in the order declared, so rel has to come before the two references,
  // which bind to objects reached through it.
  vesk::testing::release_200 rel;
  chess& engine = *rel.engine;
  std::string& out = rel.out;
};

// A mate score is 30000 less the plies to mate, and the result is in moves: 29997 is 3 plies, (3 +
// 1) / 2 = 2, while -29996 is 4 plies for the mated side, 4 / 2 = 2, given as -2. Beyond 255
// plies, as at 29744, the result is 0.
TEST(Thinking, MateDistance) {
  struct row {
    int score, moves;
  } rows[] = {{29997, 2}, {29999, 1}, {-29998, -1}, {-29996, -2}, {29744, 0},
              {29745, 128}, {-29744, 0}, {-29745, -127}, {0, 0}};
  for (const auto& r : rows) EXPECT_EQ(vesk::protocol::mate_distance(r.score), r.moves) << r.score;
}

TEST(Thinking, PvText) {
  vesk::testing::init_board_tables();
  move_word pv[64] = {encode_move(52, 36, 0, 0, pawn), encode_move(12, 28, 0, 0, pawn),
                      encode_move(sq("b7"), sq("a8"), rook, queen, pawn), 0};
  // The text has only 15 characters, yet 100 bytes are refused, so the size asked for does not
  // follow the actual line. A full pv of 64 moves at up to 6 characters each takes 384, which 512
  // covers.
  char small[100], buf[512];
  EXPECT_FALSE(pv_to_string(pv, small, sizeof small));
  ASSERT_TRUE(pv_to_string(pv, buf, sizeof buf));
  EXPECT_STREQ(buf, "e2e4 e7e5 b7a8q");
  pv[0] = 0;
  ASSERT_TRUE(pv_to_string(pv, buf, sizeof buf));
  EXPECT_STREQ(buf, "");
}

TEST_F(Search, ThinkingLinesForBothProtocols) {
  search_vars.result = {encode_move(52, 36, 0, 0, pawn), 29997, 5, result_exact};
  search_vars.seldepth = 9;
  search_vars.nodes = 5000000000ULL;  // beyond 32 bits
  engine.pv[0] = search_vars.result.best_move;
  engine.pv[1] = 0;
  out.clear();
  print_pv(engine);
  EXPECT_EQ(out, "info depth 5 seldepth 9 score mate 2 time 0 nodes 5000000000 pv e2e4\n");
  out.clear();
  search_vars.result.score = -35;
  search_vars.result.bound = result_upper;
  print_pv(engine);
  EXPECT_EQ(out, "info depth 5 seldepth 9 score cp -35 upperbound time 0 nodes 5000000000 pv e2e4\n");
  out.clear();
  search_vars.result.bound = result_none;
  print_pv(engine);
  EXPECT_EQ(out, "");
  // The bound is still result_none, which kept the UCI form silent, but the plain form prints the
  // line all the same.
  search_vars.report = vesk::core::report_mode::plain;
  print_pv(engine);
  EXPECT_EQ(out, "   5    -35        0   5000000000 e2e4\n");
  // No current-move line in the first second.
  out.clear();
  search_vars.report = vesk::core::report_mode::uci;
  print_currmove();
  EXPECT_EQ(out, "");
}

TEST_F(Search, RepetitionScoresInBothSearches) {
  set(vesk::core::start_fen);
  ASSERT_TRUE(vesk::testing::play_moves(*engine.pos, {"g1f3", "g8f6", "f3g1", "f6g8"}));
  move_word pv[64];
  // One earlier occurrence is enough for the search to score a draw, although the game itself ends
  // only at the third.
  EXPECT_EQ(search(engine, engine.pos, 120, 1, -30000, 30000, 0, pv), 0);
  // In the quiescence search the side ahead in material avoids it (-1), the one behind seeks it.
  set("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1");
  ASSERT_TRUE(vesk::testing::play_moves(*engine.pos, {"f1f2", "e8d8", "f2f1", "d8e8"}));
  EXPECT_EQ(qsearch(engine, engine.pos, -30000, 30000, 0, 1), -1);
}

TEST_F(Search, QuiescenceMatedInCheck) {
  set("7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1");
  // The last argument is the ply. White is in check with no reply, so the result is the mated
  // score for that ply, 3 - 30000 = -29997, and not a count of the material.
  EXPECT_EQ(qsearch(engine, engine.pos, -30000, 30000, 0, 3), 3 - 30000);
  move_word pv[64];
  EXPECT_EQ(search(engine, engine.pos, 59, 3, -30000, 30000, 0, pv), 3 - 30000);
}

TEST_F(Search, PvMovesBecomeHashMoves) {
  set(vesk::core::start_fen);
  engine.pv[0] = encode_move(sq("e2"), sq("e4"), 0, 0, pawn);
  engine.pv[1] = encode_move(sq("e7"), sq("e5"), 0, 0, pawn);
  engine.pv[2] = encode_move(sq("g1"), sq("f3"), 0, 0, knight);
  engine.pv[3] = 0;
  const u64 root_key = engine.pos->hash_key;
  // pv_to_hash stores a move for each position down the line and has to leave the board at the
  // root, which the key shows.
  pv_to_hash(engine, engine.pos);
  EXPECT_EQ(engine.pos->hash_key, root_key);
  position& p = *engine.pos;
  for (int i = 0; i < 3; ++i) {
    i32 score;
    // Starting from 0 makes a missing entry fail the comparison. Each probe uses the key before
    // move i, and make_move then leads to the next one.
    u32 move = 0;
    hash_tables.probe_hash(p.hash_key, 0, 60, -30000, 30000, &score, &move);
    EXPECT_EQ(move, engine.pv[i]) << i;
    undo_record u;
    ASSERT_TRUE(p.make_move(engine.pv[i], &u));
  }
}

TEST_F(Search, FullWindowRootGivesEveryMoveItsScore) {
  set("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
  // The root list is shared with the search: it is filled, then prepared, and after search_root
  // read back with the best move in front.
  gen_all(engine.pos, &root_moves());
  prepare_root(engine);
  search_root(engine, engine.pos, 150, -30000, 30000, true);
  const move_list& r = root_moves();
  ASSERT_GT(r.count, 2);
  EXPECT_EQ(move_text(r.move[0]), "d2d5");  // taking the queen is best
  // Exact scores are spread out, not cut to the window.
  EXPECT_GT(r.score[0], r.score[1]);
  EXPECT_GT(r.score[0], 500);
}

TEST_F(Search, FirstIterationIsNeverStoppedAndNoStopWaitsForStop) {
  search_vars.limits.time_limited = 1;
  search_vars.limits.hard_limit = 0;
  // Zero limits mean the time is up from the start, so only iteration_done = 0 holds the search
  // back from stopping.
  search_vars.limits.soft_limit = 0;
  search_vars.iteration_done = 0;
  EXPECT_FALSE(check_input(engine));
  search_vars.iteration_done = 1;
  // With no_stop set, a spent limit is noted in limit_reached but does not stop the search; a stop
  // request still does.
  search_vars.limits.no_stop = 1;
  EXPECT_FALSE(check_input(engine));
  EXPECT_EQ(search_vars.limit_reached, 1);
  search_vars.stop_requested = 1;
  EXPECT_TRUE(check_input(engine));
  search_vars.stop_requested = 0;
  search_vars.limits.no_stop = 0;
  EXPECT_TRUE(check_input(engine));
  EXPECT_EQ(search_vars.stop_requested, 1);
}

TEST_F(Search, PeriodicInfoOncePerSecondUnderUciOnly) {
  vesk::platform::fake_clock clock;
  vesk::platform::set_clock_source(&clock);
  // The watch is started after the fake clock is installed, so its times come from there: 0.5 s
  // gives no line, 1.1 s gives one, and 1.3 s is only 0.2 s after that line.
  stopwatch_reset(&search_vars.search_watch);
  stopwatch_start(&search_vars.search_watch);
  search_vars.nodes = 1234;
  out.clear();
  clock.advance(0.5);
  uci_periodic_info();
  EXPECT_EQ(out, "");
  clock.advance(0.6);
  uci_periodic_info();
  EXPECT_EQ(out.rfind("info time 1100 nodes 1234 nps ", 0), 0u) << out;
  out.clear();
  clock.advance(0.2);
  uci_periodic_info();
  EXPECT_EQ(out, "");
  search_vars.report = vesk::core::report_mode::plain;
  clock.advance(5);
  uci_periodic_info();
  EXPECT_EQ(out, "");
  // The clock source is global and points at a local object, so it must be put back before the
  // test returns.
  vesk::platform::set_clock_source(nullptr);
}

TEST(Stopwatch, WallProcessorAndLoad) {
  vesk::platform::fake_clock clock;
  vesk::platform::set_clock_source(&clock);
  clock.wall = 100;
  clock.cpu = 10;
  stopwatch w;
  stopwatch_reset(&w);
  EXPECT_EQ(stopwatch_wall(&w), 0);
  EXPECT_EQ(stopwatch_load(&w), 0);
  stopwatch_start(&w);
  clock.wall += 2;
  clock.cpu += 1;
  EXPECT_DOUBLE_EQ(stopwatch_wall(&w), 2);
  EXPECT_DOUBLE_EQ(stopwatch_cpu(&w), 1);
  // Load is processor time over wall time, 1 / 2 = 0.5. Eleven seconds in two would be 5.5 and is
  // cut to 1.
  EXPECT_DOUBLE_EQ(stopwatch_load(&w), 0.5);
  clock.cpu += 10;
  EXPECT_DOUBLE_EQ(stopwatch_load(&w), 1);
  clock.wall = 50;  // a clock that went back never gives a negative time
  EXPECT_EQ(stopwatch_wall(&w), 0);
  vesk::platform::set_clock_source(nullptr);
}

TEST(Killers, UpdateAndClear) {
  vesk::testing::init_board_tables();
  chess engine;
  update_killers(engine, 3, 111);
  update_killers(engine, 3, 222);
  // A killer already in the first slot is not entered again, otherwise 222 would fill both slots
  // and push 111 out.
  update_killers(engine, 3, 222);
  EXPECT_EQ(engine.killers[3][0], 222u);
  EXPECT_EQ(engine.killers[3][1], 111u);
  update_killers(engine, 3, 0);
  EXPECT_EQ(engine.killers[3][0], 222u);
  clear_killers(engine);
  EXPECT_EQ(engine.killers[3][0], 0u);
}

TEST(SearchState, ResetKeepsXboardLimitsAndClearsUciLimits) {
  vesk::testing::init_board_tables();
  chess engine;
  std::string sink;
  // The sink is a local string, so the capture has to be undone before it goes, as the last line
  // does.
  vesk::platform::set_output_capture(&sink, &sink);
  for (bool uci_side : {false, true}) {
    search_vars.report = uci_side ? vesk::core::report_mode::uci : vesk::core::report_mode::plain;
    search_vars.limits.fixed_depth = 1;
    search_vars.limits.depth_limit = 6;
    search_vars.limits.time_limited = 1;
    search_vars.limits.soft_limit = 3;
    search_vars.limits.analyse = 1;
    search_vars.nodes = 99;
    reset_search_state(engine);
    EXPECT_EQ(search_vars.limits.fixed_depth, uci_side ? 0 : 1);
    EXPECT_EQ(search_vars.limits.depth_limit, uci_side ? 0 : 6);
    EXPECT_EQ(search_vars.limits.soft_limit, uci_side ? 0 : 3);
    EXPECT_EQ(search_vars.limits.analyse, 0);
    EXPECT_EQ(search_vars.nodes, 0u);
  }
  // search_vars outlives this test, and the loop ends in UCI mode.
  search_vars.report = vesk::core::report_mode::plain;
  vesk::platform::set_output_capture(nullptr, nullptr);
}

}  // namespace
