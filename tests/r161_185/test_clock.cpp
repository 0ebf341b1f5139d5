// The clock of 1.85 and 1.77: the allotment of a search and of a ponder
// hit as arithmetic (a table of cases run with each release's rules), and
// the moves per control that the driver keeps from one search to the next,
// under UCI line by line and in xboard clock play.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "r185_search_fixture.h"
#include "releases/r161_185/uci.h"

namespace r161_185 = vesk::r161_185;

namespace vesk::testing {
namespace {

using core::i32;
using core::u32;

struct named_rules {
  const char* release;
  const r161_185::search_rules& rules;
};

const named_rules both[] = {
    {"1.85", r161_185::binding<r185::position>::search},
    {"1.77", r161_185::binding<r177::position>::search},
};

r161_185::clock_situation clock_play(i32 mpc, i32 time, i32 inc, u32 ply) {
  r161_185::clock_situation c;
  c.moves_per_control = mpc;
  c.time_left = time;
  c.increment = inc;
  c.ply = ply;
  c.max_depth = 9999;
  return c;
}

r161_185::clock_situation uci(i32 mpc, i32 time, i32 inc, i32 movestogo = 0) {
  r161_185::clock_situation c = clock_play(mpc, time, inc, 0);
  c.uci = true;
  c.given_moves_to_go = movestogo;
  return c;
}

// Sudden death: the first search divides by 50 (UCI) or 60 (clock play)
// without the increment and keeps that count; later searches divide by the
// moves to go and add the increment.  A UCI "movestogo" counts for its own
// search and leaves the count as it was.
TEST(ShellClock, AllotmentTable) {
  r161_185::clock_situation sd;
  sd.depth_mode = true;
  sd.max_depth = 7;
  r161_185::clock_situation st;
  st.move_time_mode = true;
  st.time_left = 5000;
  r161_185::clock_situation ponder;
  ponder.pondering = true;
  r161_185::clock_situation xb_ponder = clock_play(0, 60000, 2000, 20);
  xb_ponder.pondering = true;
  r161_185::clock_situation uci_depth = uci(0, 60000, 0);
  uci_depth.mode = r161_185::mode_depth;
  uci_depth.max_depth = 5;
  r161_185::clock_situation uci_movetime = uci(0, 2500, 0);
  uci_movetime.move_time_mode = true;
  uci_movetime.mode = r161_185::mode_per_move;
  struct Case {
    const char* what;
    r161_185::clock_situation c;
    i32 allotted, moves_to_go, moves_per_control_after, max_depth;
    bool depth_limited;
  };
  const Case cases[] = {
      // UCI, a "go" without movestogo.
      {"UCI first search", uci(0, 10000, 0), 200, 0, 50, 64, false},
      {"UCI first search: no increment", uci(0, 10000, 3000), 200, 0, 50, 64, false},
      {"UCI later search: a fiftieth + increment", uci(50, 100000, 1000), 3000, 50, 50, 64, false},
      {"UCI later search without increment", uci(50, 10000, 0), 200, 50, 50, 64, false},
      // 10,000 / 50 is below the increment: the increment alone.
      {"UCI later search, share below the increment", uci(50, 10000, 3000), 3000, 50, 50, 64,
       false},
      {"UCI increment above 32,767 ms", uci(50, 4000000, 40000), 120000, 50, 50, 64, false},
      {"UCI increment above the time left", uci(50, 800, 1000), 800, 50, 50, 64, false},
      // UCI, "movestogo" for this search only.
      {"UCI movestogo, first search", uci(0, 60000, 1000, 20), 4000, 20, 0, 64, false},
      {"UCI movestogo, later search", uci(50, 60000, 1000, 20), 4000, 20, 50, 64, false},
      {"UCI movestogo 1", uci(50, 60000, 0, 1), 60000, 1, 50, 64, false},
      // UCI, no clock.
      {"UCI go depth", uci_depth, 999999, 0, 0, 5, true},
      {"UCI go movetime", uci_movetime, 2500, 0, 0, 64, false},
      // Clock play (xboard, console).
      {"clock play first search", clock_play(0, 60000, 0, 0), 1000, 0, 60, 64, false},
      {"clock play first search: no increment", clock_play(0, 60000, 2000, 20), 1000, 0, 60, 64,
       false},
      {"clock play later search, half-move 20", clock_play(60, 60000, 500, 20), 1676, 51, 60, 64,
       false},
      {"clock play later search, half-move 0", clock_play(60, 61000, 0, 0), 1000, 61, 60, 64,
       false},
      {"clock play later search, move 60", clock_play(60, 6000, 100, 118), 3100, 2, 60, 64, false},
      {"negative moves per control", clock_play(-5, 60000, 0, 20), 1000, 0, 60, 64, false},
      {"40 moves, half-move 20", clock_play(40, 300000, 0, 20), 9677, 31, 40, 64, false},
      {"40 moves with an increment", clock_play(40, 300000, 2000, 20), 11677, 31, 40, 64, false},
      {"increment above the share", clock_play(40, 30000, 5000, 20), 5000, 31, 40, 64, false},
      {"increment above the time left", clock_play(40, 10000, 60000, 20), 10000, 31, 40, 64, false},
      {"last move of the control", clock_play(40, 3000, 0, 78), 1500, 2, 40, 64, false},
      {"no time left", clock_play(40, 0, 0, 20), 1, 31, 40, 64, false},
      {"a few ms", clock_play(40, 30, 0, 20), 1, 31, 40, 64, false},
      {"whole range", clock_play(1, INT32_MAX, INT32_MAX, 4000000000u), INT32_MAX, 2, 1, 64, false},
      // No clock: the count is left alone.
      {"pondering", xb_ponder, 999999, 0, 0, 64, false},
      {"sd", sd, 999999, 0, 0, 7, true},
      {"st", st, 5000, 0, 0, 64, false},
      {"pondering, nothing set", ponder, 999999, 0, 0, 64, false},
  };
  for (const named_rules& r : both) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.release) + ": " + c.what);
      const r161_185::time_allotment a = r161_185::allot_time_for(r.rules, c.c);
      EXPECT_EQ(a.allotted, c.allotted);
      EXPECT_GT(a.allotted, 0);
      EXPECT_EQ(a.moves_to_go, c.moves_to_go);
      EXPECT_EQ(a.moves_per_control, c.moves_per_control_after);
      EXPECT_EQ(a.max_depth, c.max_depth);
      EXPECT_EQ(a.depth_limited, c.depth_limited);
      EXPECT_FALSE(a.out_of_time);
      EXPECT_EQ(a.node_interval, a.allotted <= 1500 ? 512 : 8192);
    }
    // The poll interval changes above 1,500 ms.
    EXPECT_EQ(r161_185::allot_time_for(r.rules, clock_play(0, 90000, 0, 0)).node_interval, 512);
    EXPECT_EQ(r161_185::allot_time_for(r.rules, clock_play(0, 90060, 0, 0)).node_interval, 8192);
    // Only a clock below zero in clock play is a fallen flag.
    EXPECT_TRUE(r161_185::allot_time_for(r.rules, clock_play(40, -10, 0, 20)).out_of_time);
    EXPECT_EQ(r161_185::allot_time_for(r.rules, clock_play(40, -10, 0, 20)).allotted, 1);
    EXPECT_FALSE(r161_185::allot_time_for(r.rules, uci(40, -10, 0)).out_of_time);
  }
}

// A ponder hit: 0.8 of the time left over the moves to go, less the time
// pondered; without moves per control 60 moves, which the clock keeps.
TEST(ShellClock, PonderHitAllotmentTable) {
  const struct {
    const char* what;
    i32 mpc;
    u32 ply;
    i32 time_left, used;
    i32 allotted, moves_to_go, moves_per_control_after;
  } cases[] = {
      {"40 moves, half-move 11", 40, 11, 20000, 0, 444, 36, 40},
      {"less the time pondered", 40, 11, 20000, 100, 344, 36, 40},
      {"100 or less becomes 1,000", 40, 11, 20000, 344, 1000, 36, 40},
      {"without moves per control: 60 moves", 0, 11, 60000, 0, 800, 60, 60},
      {"sudden death after the first search", 60, 11, 60000, 0, 857, 56, 60},
      {"never above the time left", 40, 11, 500, 3000, 500, 36, 40},
      {"no time left", 0, 0, 0, 0, 1000, 60, 60},
      {"whole range", 1, 0, INT32_MAX, 0, 858993458, 2, 1},
  };
  for (const named_rules& r : both) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.release) + ": " + c.what);
      const r161_185::hit_allotment h =
          r161_185::ponder_hit_allotment(r.rules, c.mpc, c.ply, c.time_left, c.used);
      EXPECT_EQ(h.allotted, c.allotted);
      EXPECT_EQ(h.moves_to_go, c.moves_to_go);
      EXPECT_EQ(h.moves_per_control, c.moves_per_control_after);
      EXPECT_GT(h.allotted, 0);
    }
  }
}

// The count the driver keeps: searches one after another, each ended by the
// clock at its first poll (a fake clock that jumps a minute a poll).
template <class Release>
class ClockSequence : public ReleaseEngine<Release> {
 protected:
  using R = typename ReleaseEngine<Release>::R;

  void SetUp() override {
    ReleaseEngine<Release>::SetUp();
    this->new_game(core::start_fen);
    this->at_poll([this] { this->clock.advance(60.0); });
  }
  // One UCI line; the allotment and the moves per control it leaves.
  std::pair<i32, i32> uci_line(const char* line) {
    R::shell().uci_mode = 1;
    this->e->clock.allotted = -1;
    r161_185::UCI_command(*this->e, line);
    return {this->e->clock.allotted, this->e->clock.moves_per_control};
  }
};

using both_releases = ::testing::Types<release_185_state, release_177_state>;
TYPED_TEST_SUITE(ClockSequence, both_releases);

// Under UCI the first "go" without movestogo takes a fiftieth of the clock
// and leaves 50 moves per control; every later one a fiftieth plus the
// increment.  "movestogo" counts for its line only; "movetime" and
// "ucinewgame" start sudden death again.
TYPED_TEST(ClockSequence, UciLineByLine) {
  // 10,000 / 50 is below the 3,000 ms increment: later searches take the
  // increment alone.
  const std::string short_go = "go wtime 10000 btime 10000 winc 3000 binc 3000";
  const std::string go = "go wtime 100000 btime 100000 winc 1000 binc 1000";
  const std::string uneven = "go wtime 100000 btime 50000 winc 1000 binc 500";
  const struct {
    std::string line;
    i32 allotted, moves_per_control;
  } lines[] = {
      {"position startpos", -1, 0},
      {short_go, 200, 50},
      {"position startpos moves e2e4 e7e5", -1, 50},
      {short_go, 3000, 50},
      {go, 3000, 50},                     // 2,000 + 1,000
      {go + " movestogo 10", 11000, 50},  // 10,000 + 1,000
      {go, 3000, 50},
      {uneven, 3000, 50},  // White to move
      {"position startpos moves e2e4", -1, 50},
      {uneven, 1500, 50},  // Black to move: 1,000 + 500
      {"go movetime 700", 700, 0},
      {go, 2000, 50},
      {"ucinewgame", -1, 0},
      {"position startpos", -1, 0},
      {go + " movestogo 10", 11000, 0},
      {go, 2000, 50},
      {go, 3000, 50},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    const auto [allotted, mpc] = this->uci_line(l.line.c_str());
    EXPECT_EQ(allotted, l.allotted);
    EXPECT_EQ(mpc, l.moves_per_control);
  }
}

// xboard clock play on a minute with half a second a move: the first
// search takes a sixtieth and leaves 60 moves per control; later searches
// divide by the moves to go in those 60 moves and add the increment.
TYPED_TEST(ClockSequence, XboardClockPlay) {
  using R = typename TestFixture::R;
  auto& e = *this->e;
  R::shell().xboard_mode = 1;
  e.depth_mode = 0;
  e.move_time_mode = 0;
  e.max_depth = 9999;
  e.clock.mode = r161_185::mode_clock;
  e.clock.moves_per_control = 0;
  e.clock.increment[0] = e.clock.increment[1] = 500;
  r161_185::take_sides(e, R::vars(), core::white);
  const struct {
    u32 ply;
    i32 time_left, allotted, moves_to_go;
  } searches[] = {
      {0, 60000, 1000, 0},     // the first: 60,000 / 60
      {2, 59000, 1483, 60},    // 59,000 / (60 - 1 + 1) + 500
      {20, 60000, 1676, 51},   // 60,000 / 51 + 500
      {118, 6000, 3500, 2},    // 6,000 / 2 + 500
      {120, 61000, 1500, 61},  // a new round of 60 moves
      {122, 3000, 500, 60},    // 50 is below the increment: the increment
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.ply);
    e.pos->ply = s.ply;
    e.clock.time_left[core::white] = s.time_left;
    const r161_185::time_allotment a = r161_185::allot_time(e);
    EXPECT_EQ(a.allotted, s.allotted);
    EXPECT_EQ(e.clock.allotted, s.allotted);
    EXPECT_EQ(a.moves_to_go, s.moves_to_go);
    EXPECT_EQ(e.clock.moves_per_control, 60);
  }
}

}  // namespace
}  // namespace vesk::testing
