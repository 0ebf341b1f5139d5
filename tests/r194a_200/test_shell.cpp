// The protocol shell of 2.00 and 1.94a: the xboard rows of both releases
// (which commands wait for a running search, which need a position), the UCI
// option table and "position", and the clock rules.
#include <gtest/gtest.h>

#include <string>

#include "board_test_util.h"
#include "platform/output.h"
#include "releases/r194a/shell.h"
#include "releases/r200/shell.h"

namespace {

using vesk::testing::sq;

// ------------------------------------------------------------ xboard rows

// How a release's xboard handler treats a line: held while a search runs,
// refused while there is no position, or not a command at all.
struct xboard_case {
  const char* line;
  const char* r200;  // "held", "position", "held+position", "run" or "none"
  const char* r194a;
};

template <class Protocol>
std::string treatment(const std::string& line) {
  const auto* row = Protocol::commands().find(line);
  if (!row) return "none";
  const bool held = Protocol::waits_for_search(line);
  const bool position = row->data.needs_position;
  if (held && position) return "held+position";
  if (held) return "held";
  return position ? "position" : "run";
}

TEST(XboardRows, WhatWaitsForTheSearchAndWhatNeedsAPosition) {
  const xboard_case cases[] = {
      {"new", "held", "held"},
      {"setboard 8/8/8/8/8/8/8/K6k w - - 0 1", "held", "held"},
      {"sb 8/8/8/8/8/8/8/K6k w - - 0 1", "held", "held"},
      {"analyze", "held", "held"},
      {"test 3", "held", "held"},
      {"undo", "held+position", "held+position"},
      {"go", "held+position", "held+position"},
      {"usermove e2e4", "held+position", "held+position"},
      {"e2e4", "held+position", "held+position"},
      {"e7e8q", "held+position", "held+position"},
      {"perft 4", "held+position", "run"},
      {"san Nf3", "run", "held+position"},
      {"eval", "run", "position"},
      {"fen", "position", "position"},
      {"display", "run", "run"},  // refuses by itself, after switching the board on
      {"time 3000", "run", "run"},
      {"otim 3000", "run", "run"},
      {"level 40 5 0", "run", "run"},
      {"st 5", "run", "run"},
      {"stop", "run", "run"},  // "st" catches it
      {"sd 4", "run", "run"},
      {"force", "run", "run"},
      {"exit", "run", "run"},
      {"result 1-0 {x}", "run", "run"},
      {"protover 2", "run", "run"},
      {"dir 0 63", "run", "run"},
      {"ping", "run", "run"},
      {"ping 7", "none", "run"},
      {"computer", "run", "run"},
      {"see", "run", "run"},
      {"hello", "none", "none"},
      {"e2e9", "none", "none"},
  };
  vesk::r200::reset_shell_state();
  vesk::r194a::reset_shell_state();
  for (const auto& c : cases) {
    EXPECT_EQ(treatment<vesk::r200::xboard_protocol>(c.line), c.r200) << "2.00: " << c.line;
    EXPECT_EQ(treatment<vesk::r194a::xboard_protocol>(c.line), c.r194a) << "1.94a: " << c.line;
  }
}

TEST(XboardRows, OpponentsMoveRunsAtOnceForThePonderSearchAndNotAfterTheGame) {
  using xb = vesk::r200::xboard_protocol;
  vesk::r200::reset_shell_state();
  EXPECT_TRUE(xb::waits_for_search("usermove e2e4"));
  xb::state().pondering = true;
  EXPECT_FALSE(xb::waits_for_search("usermove e2e4"));
  EXPECT_TRUE(xb::waits_for_search("e2e4"));  // a bare move is held all the same
  xb::state().pondering = false;
  xb::state().game_over = true;
  EXPECT_EQ(xb::commands().find("usermove e2e4"), nullptr);
  EXPECT_FALSE(xb::waits_for_search("usermove e2e4"));
  vesk::r200::reset_shell_state();
}

// ------------------------------------------------------------ UCI and clocks

TEST(TimeRules, UciGo) {
  using vesk::r194a_200::go_times;
  const double factor = vesk::r200::description.uci_hard_factor;
  bool limited;
  double soft, hard;
  go_times t;
  t.own_time = 60;
  vesk::r194a_200::go_time_limits(t, factor, &limited, &soft, &hard);
  EXPECT_TRUE(limited);
  EXPECT_NEAR(soft, 56.0 / 30, 1e-9);
  EXPECT_NEAR(hard, 14.0, 1e-9);
  t.ponder_option = true;
  vesk::r194a_200::go_time_limits(t, factor, &limited, &soft, &hard);
  EXPECT_NEAR(soft, 56.0 / 30 * 1.25, 1e-9);
  go_times m;
  m.movetime = 2.0;
  vesk::r194a_200::go_time_limits(m, factor, &limited, &soft, &hard);
  EXPECT_DOUBLE_EQ(soft, 10.0);
  EXPECT_DOUBLE_EQ(hard, 2.0);
  go_times none;
  vesk::r194a_200::go_time_limits(none, factor, &limited, &soft, &hard);
  EXPECT_FALSE(limited);
  go_times tiny;
  tiny.own_time = 0.5;  // less than the safety second
  vesk::r194a_200::go_time_limits(tiny, factor, &limited, &soft, &hard);
  EXPECT_EQ(soft, 0);
  EXPECT_EQ(hard, 0);
  // 1.94a's hard limit may take half of the total.
  go_times both;
  both.own_time = 60;
  vesk::r194a_200::go_time_limits(both, vesk::r194a::description.uci_hard_factor, &limited, &soft,
                              &hard);
  EXPECT_NEAR(soft, 56.0 / 30, 1e-4);
  EXPECT_NEAR(hard, 28.0, 1e-9);
}

TEST(TimeRules, XboardClock) {
  const double factor = vesk::r200::description.xboard_hard_factor;
  double soft, hard;
  vesk::r194a_200::xb_time_limits(300, 0, 40, 0, factor, &soft, &hard);
  EXPECT_NEAR(soft, 7.1, 1e-9);
  EXPECT_NEAR(hard, 71.0, 1e-9);
  // Before any "level": thirty moves per control.
  vesk::r194a_200::xb_time_limits(300, 0, 0, 0, factor, &soft, &hard);
  EXPECT_NEAR(soft, 284.0 / 30, 1e-9);
}

TEST(UciOptions, TableAndSetoption) {
  using uci = vesk::r200::uci_protocol;
  uci::reset();
  uci::options_reset();
  EXPECT_EQ(uci::option_int("Hash"), 32);
  EXPECT_FALSE(uci::option_bool("Ponder"));
  EXPECT_STREQ(uci::option_get("BookFile"), "Vesk198.bin");
  EXPECT_STREQ(vesk::r194a::uci_protocol::option_find("BookFile")->default_value, "Vesk193.bok");
  uci::setoption("setoption name Hash value 64");
  EXPECT_EQ(uci::option_int("Hash"), 64);
  uci::setoption("setoption name Ponder value true");
  EXPECT_TRUE(uci::option_bool("Ponder"));
  uci::setoption("setoption name BookFile value my book.bin");
  EXPECT_STREQ(uci::option_get("BookFile"), "my book.bin");
  uci::setoption("setoption name Nonsense value 1");
  uci::setoption("setoption value 5 name Hash");
  EXPECT_EQ(uci::option_int("Hash"), 64);
  EXPECT_EQ(uci::option_find("hash"), nullptr);  // names are case-sensitive
  uci::reset();
}

TEST(UciPosition, StartposAndMovesAgree) {
  using uci = vesk::r200::uci_protocol;
  using vesk::r200::chess;
  vesk::testing::init_board_tables();
  chess a, b;
  std::string sink;
  vesk::platform::set_output_capture(&sink, &sink);
  uci::position(a, "position startpos moves e2e4 e7e5");
  uci::position(b, "position moves e2e4   e7e5");
  EXPECT_EQ(a.pos->hash_key, b.pos->hash_key);
  uci::position(a, "position fen 4k3/4P3/8/8/8/8/8/4K3 w - - 0 1 moves e7e8n");
  EXPECT_EQ(a.pos->board[sq("e8")], vesk::core::king);  // the move is skipped
  uci::position(a, "position fen 7k/4P3/8/8/8/8/8/4K3 w - - 0 1 moves e7e8n h8g7 h8h7 xx e1e2");
  EXPECT_EQ(a.pos->board[sq("e8")], vesk::core::knight);
  EXPECT_EQ(a.pos->board[sq("h7")], vesk::core::king);  // h8g7 is illegal (the knight guards g7)
  EXPECT_EQ(a.pos->board[sq("e2")], vesk::core::king);
  // A placement that is no position: refused with its reason, nothing to search.
  uci::position(a, "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_NE(sink.find("info string illegal position ("), std::string::npos);
  EXPECT_TRUE(uci::state().no_position);
  uci::position(a, "position startpos");
  EXPECT_FALSE(uci::state().no_position);
  vesk::platform::set_output_capture(nullptr, nullptr);
  uci::reset();
}

}  // namespace
