// Shell state, clock record and millisecond clock of releases 1.73 to 1.85.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "releases/r185/search.h"
#include "temp_dir.h"

namespace r161_185 = vesk::r161_185;

namespace r185 = vesk::r185;
namespace vp = vesk::platform;

namespace {

// The start values are not all zero: force mode, the book, and the pending hash resize and book
// load begin at 1. A reset that merely cleared the record would fail here.
void expect_program_start(const r161_185::shell_state& s) {
  EXPECT_EQ(s.uci_mode, 0);
  EXPECT_EQ(s.xboard_mode, 0);
  EXPECT_EQ(s.post_mode, 0);
  EXPECT_EQ(s.ponder_mode, 0);
  EXPECT_EQ(s.force_mode, 1);
  EXPECT_EQ(s.game_over, 0);
  EXPECT_EQ(s.engine_state, r161_185::state_waiting);
  EXPECT_EQ(s.quit_requested, 0);
  EXPECT_EQ(s.pending_pong, 0);
  EXPECT_EQ(s.display_mode, 0);
  EXPECT_EQ(s.book_in_use, 1);
  EXPECT_EQ(s.hash_resize_pending, 1);
  EXPECT_EQ(s.book_load_pending, 1);
  EXPECT_EQ(s.game_move_count, 0);
  EXPECT_EQ(s.no_time_stop, 0);
  EXPECT_EQ(s.analysis_mode, 0);
  EXPECT_EQ(s.log_open, 0);
  EXPECT_EQ(s.log_thinking, 0);
  EXPECT_FALSE(s.log_file.is_open());
}

TEST(R185ShellState, StartsAndResetsToTheProgramStartValues) {
  auto s = std::make_unique<r161_185::shell_state>();
  expect_program_start(*s);

  // From here to the opened log, every field that expect_program_start checks is moved off its
  // start value, so a field that reset() forgets shows up.
  s->uci_mode = s->xboard_mode = s->post_mode = s->ponder_mode = 1;
  s->force_mode = 0;
  s->game_over = s->quit_requested = s->display_mode = 1;
  s->engine_state = r161_185::state_pondering;
  s->pending_pong = 17;
  s->book_in_use = s->hash_resize_pending = s->book_load_pending = 0;
  s->no_time_stop = s->analysis_mode = s->log_thinking = 1;
  ASSERT_TRUE(s->add_game_move(0x09100934));
  vesk::testing::temp_dir tmp("vesk-r185-log");
  s->log_file.open(tmp.file("log"));
  s->log_open = 1;
  // Without a log that is really open, the later check that reset() closed it would prove nothing.
  ASSERT_TRUE(s->log_file.is_open());

  s->reset();
  expect_program_start(*s);
  // The stored move itself is cleared, not only the count.
  EXPECT_EQ(s->game_moves[0], 0u);

  // The release's own instance resets the same way.
  r185::session.force_mode = 0;
  r185::session.reset();
  expect_program_start(r185::session);
}

TEST(R185ShellState, GameRecordRefusesMovesBeforeItIsFull) {
  auto s = std::make_unique<r161_185::shell_state>();
  // Stores i + 1, so no entry is zero and the last accepted one equals the limit.
  for (int i = 0; i < r161_185::game_moves_limit; ++i) ASSERT_TRUE(s->add_game_move(i + 1)) << i;
  EXPECT_FALSE(s->add_game_move(99));
  EXPECT_EQ(s->game_move_count, r161_185::game_moves_limit);
  // The array is longer than the limit, so the entry read at index game_moves_limit below exists;
  // it is still zero because the refused move was not written.
  EXPECT_LT(r161_185::game_moves_limit, r161_185::game_moves_capacity);
  EXPECT_EQ(s->game_moves[r161_185::game_moves_limit - 1], static_cast<r185::u32>(r161_185::game_moves_limit));
  EXPECT_EQ(s->game_moves[r161_185::game_moves_limit], 0u);
}

TEST(R185ShellState, ClockRecordStartsZeroedInClockMode) {
  r161_185::time_control tc;
  EXPECT_EQ(tc.mode, r161_185::mode_clock);
  // Walks the record as 13 consecutive 32-bit fields, which needs mode to come first. The size
  // check stops the build when a field is added, and both loops then need the new count. They
  // start at 1 because mode is compared by name.
  const r185::i32* fields = &tc.mode;
  static_assert(sizeof(r161_185::time_control) == 13 * sizeof(r185::i32));
  for (int i = 1; i < 13; ++i) EXPECT_EQ(fields[i], 0) << i;

  tc.mode = r161_185::mode_depth;
  tc.moves_per_control = 40;
  tc.time_left[0] = tc.time_left[1] = 300000;
  tc.increment[1] = 2000;
  tc.start_time = 12;
  tc.reset();
  EXPECT_EQ(tc.mode, r161_185::mode_clock);
  for (int i = 1; i < 13; ++i) EXPECT_EQ(fields[i], 0) << i;
}

// The millisecond clock runs on the platform's replaceable clock and wraps
// at 32 bits; elapsed times stay right across the wrap.
TEST(R185ShellState, MillisecondClockWrapsAndMeasuresAcrossTheWrap) {
  vp::fake_clock clock;
  vp::set_clock_source(&clock);
  // The fake clock counts in seconds: 12.345 reads as 12345 milliseconds, and 1.5 more gives
  // 13845, which is 1500 after the start.
  clock.wall = 12.345;
  EXPECT_EQ(r161_185::get_time_ms(), 12345);
  clock.advance(1.5);
  EXPECT_EQ(r161_185::ms_since(12345), 1500);

  clock.wall = 4294967.286;  // 2^32 - 10 milliseconds
  const r185::i32 start = r161_185::get_time_ms();
  // 4294967286 taken as a signed 32-bit value is -10. After 25 more milliseconds the count passes
  // 2^32 and reads 15, and 15 - (-10) is again 25.
  EXPECT_EQ(start, -10);
  clock.advance(0.025);
  EXPECT_EQ(r161_185::get_time_ms(), 15);
  EXPECT_EQ(r161_185::ms_since(start), 25);
  // The source is a pointer to a local object, so it must be withdrawn before the test returns.
  // The checks above are EXPECTs, which let a failing test still get here.
  vp::set_clock_source(nullptr);
}

}  // namespace
