// The time a search of release 1.61 may take: a table of clock readings
// and what the driver makes of them.
#include <gtest/gtest.h>

#include "releases/r161/clock.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;

struct clock_case {
  const char* what;
  r::clock_reading in;
  i32 allotted;
  i32 moves_to_go;  // 0: none computed
  i32 moves_per_control;
  i32 max_depth;
  bool time_stop;
  bool out_of_time;
};

r::clock_reading console(i32 mpc, i32 time, i32 inc, i32 ply) {
  r::clock_reading c;
  c.moves_per_control = mpc;
  c.time_left = time;
  c.increment = inc;
  c.ply = ply;
  c.max_depth = 9999;
  return c;
}

r::clock_reading uci(i32 mpc, i32 time, i32 inc) {
  r::clock_reading c = console(mpc, time, inc, 0);
  c.uci = true;
  return c;
}

TEST(R161Clock, Allotments) {
  r::clock_reading uci_depth = uci(0, 0, 0);
  uci_depth.depth_mode = true;
  uci_depth.max_depth = 5;
  r::clock_reading uci_movetime = uci(0, 2500, 0);
  uci_movetime.move_time_mode = true;
  uci_movetime.max_depth = 99999;
  r::clock_reading uci_ponder = uci(0, 60000, 0);
  uci_ponder.pondering = true;
  r::clock_reading st = console(0, 5000, 0, 10);
  st.move_time_mode = true;
  r::clock_reading sd = console(0, 0, 0, 10);
  sd.depth_mode = true;
  sd.max_depth = 7;
  r::clock_reading ponder = console(40, 300000, 0, 10);
  ponder.pondering = true;

  const clock_case cases[] = {
      // level 40 5 0 at move 1: 41 moves to go, 9/10 of 300000 / 41.
      {"level 40 5 0", console(40, 300000, 0, 0), 6585, 41, 40, 64, true, false},
      // At move 40 of the control two moves are left.
      {"move 40 of 40", console(40, 10000, 0, 78), 4500, 2, 40, 64, true, false},
      // The increment is added to the share, or replaces a smaller one.
      {"with increment", console(40, 300000, 2000, 0), 8585, 41, 40, 64, true, false},
      {"share below increment", console(40, 100, 3000, 0), 3000, 41, 40, 64, true, false},
      // Without moves per control: 8/10 of a 120th, and the control becomes 120.
      {"level 0 5 0", console(0, 300000, 0, 0), 2000, 120, 120, 64, true, false},
      {"sudden death later", console(120, 300000, 0, 2), 2250, 120, 120, 64, true, false},
      // UCI: wtime alone, movestogo, increment.
      {"uci wtime 60000", uci(0, 60000, 0), 400, 120, 120, 64, true, false},
      {"uci movestogo 10", uci(10, 60000, 1000), 6400, 10, 10, 64, true, false},
      {"uci go ponder", uci_ponder, 400, 120, 120, 64, true, false},
      // "go depth" and "go movetime" keep their limits.
      {"uci go depth", uci_depth, 9999999, 0, 0, 5, false, false},
      {"uci go movetime", uci_movetime, 2500, 0, 0, 99999, true, false},
      // "st", "sd", pondering on the console.
      {"st 5", st, 5000, 0, 0, 64, true, false},
      {"sd 7", sd, 9999999, 0, 0, 7, false, false},
      {"pondering", ponder, 9999999, 0, 40, 9999, true, false},
      // A clock at 0 has fallen; a nearly empty one has not (1 ms at least);
      // under UCI nothing falls.
      {"clock at 0", console(40, 0, 0, 20), 1, 31, 40, 64, true, true},
      {"clock below 0", console(0, -300, 0, 20), 1, 120, 120, 64, true, true},
      {"50 ms left", console(40, 50, 0, 0), 1, 41, 40, 64, true, false},
      {"uci wtime 0", uci(0, 0, 0), 1, 120, 120, 64, true, false},
  };
  for (const clock_case& c : cases) {
    const r::clock_allotment a = r::allot_time(c.in);
    EXPECT_EQ(a.allotted, c.allotted) << c.what;
    EXPECT_EQ(a.moves_to_go, c.moves_to_go) << c.what;
    EXPECT_EQ(a.moves_per_control, c.moves_per_control) << c.what;
    EXPECT_EQ(a.max_depth, c.max_depth) << c.what;
    EXPECT_EQ(a.time_stop, c.time_stop) << c.what;
    EXPECT_EQ(a.out_of_time, c.out_of_time) << c.what;
    EXPECT_EQ(a.node_interval, a.allotted <= 1500 ? 512 : 8192) << c.what;
  }
}

TEST(R161Clock, WideClocksDoNotOverflow) {
  const r::clock_allotment a = r::allot_time(console(1, INT32_MAX, INT32_MAX, 0));
  EXPECT_EQ(a.allotted, INT32_MAX);
  EXPECT_EQ(a.moves_to_go, 2);
}

// A ponder hit: the allotment of the move now on the engine's clock, less
// the time pondered, and the poll interval that follows from it.
TEST(R161Clock, PonderHitAllotments) {
  struct hit_case {
    const char* what;
    i32 mpc, stored_to_go, ply, time_left, increment, used;
    r::hit_allotment want;
  };
  const hit_case cases[] = {
      // 40 moves: 36 to go at move 6; 36000 / 36 x 9 / 10 = 900, less 100.
      {"control", 40, 0, 10, 36000, 0, 100, {800, 36, 40, 512}},
      // Raised to the increment when below it.
      {"increment", 40, 0, 10, 36000, 2000, 0, {2000, 36, 40, 8192}},
      // No control: it becomes 120, the moves to go as the clock held them.
      {"sudden death", 0, 30, 10, 30000, 0, 0, {800, 30, 120, 512}},
      {"nothing held", 0, 0, 10, 120000, 0, 0, {800, 120, 120, 512}},
      // Pondered longer than the allotment: 1 ms, not less.
      {"overrun", 0, 0, 10, 120000, 0, 900, {1, 120, 120, 512}},
  };
  for (const hit_case& c : cases) {
    const r::hit_allotment h =
        r::ponder_hit_allotment(c.mpc, c.stored_to_go, c.ply, c.time_left, c.increment, c.used);
    EXPECT_EQ(h.allotted, c.want.allotted) << c.what;
    EXPECT_EQ(h.moves_to_go, c.want.moves_to_go) << c.what;
    EXPECT_EQ(h.moves_per_control, c.want.moves_per_control) << c.what;
    EXPECT_EQ(h.node_interval, c.want.node_interval) << c.what;
  }
}

}  // namespace
