// Input while 1.85 thinks or ponders, from a scripted input source (a pipe
// that the test writes into when the search has reached a chosen point):
// lines that end the search and lines that do not, a depth-limited search
// reading them all the same, "new" and "setboard" held back until the
// search has returned, a ponder hit and a miss, the clocks of "time" and
// "otim" and the time stop.  The clock arithmetic: r161_185/test_clock.cpp.
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "r185_search_fixture.h"

namespace r161_185 = vesk::r161_185;

namespace {

using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::kiwipete;
using vesk::testing::R185Engine;
namespace r185 = vesk::r185;
namespace r194a = vesk::r194a;
namespace r161_194a = vesk::r161_194a;

std::string text(u32 m) { return r161_194a::move_text(m); }

using R185Input = R185Engine;

// The move a depth-limited search of `plies` gives from a new game.
u32 reference_move(r185::chess& e, const char* fen, int plies) {
  r161_185::shared_new_game(e, fen);
  r185::session.book_in_use = 0;
  e.depth_mode = 1;
  e.max_depth = plies;
  return r161_185::iterate(e);
}

// ------------------------------------------------------------ lines during a search

// "?" ends the search with the move of its last accepted iteration.
TEST_F(R185Input, QuestionMarkEndsTheSearchWithItsBestMove) {
  const u32 depth3 = reference_move(*e, kiwipete, 3);
  new_game(kiwipete);  // depth limit 64: only input ends this search
  send_after_depth("?", 16 * 3 + 8);
  out.clear();
  const u32 m = r161_185::iterate(*e);
  EXPECT_EQ(m, depth3);
  EXPECT_EQ(r185::search_vars.reply_m, depth3);
  EXPECT_EQ(r185::search_vars.accepted_depth, 16 * 3 + 8);
  EXPECT_EQ(e->stop_flag, 1);
  EXPECT_EQ(e->search_done, 1);
  EXPECT_EQ(out.find("pv_score is bad"), std::string::npos) << out;
  EXPECT_NE(out.find("1." + text(depth3) + "\n"), std::string::npos) << out;
}

// A depth-limited search (the depth a new game leaves, "sd") reads every
// line; those that end a search end it, the others take effect and the
// search goes on to its depth.
TEST_F(R185Input, DepthLimitedSearchReadsInput) {
  const struct {
    const char* line;
    bool ends;
    const char* printed;  // "" for nothing in particular
  } cases[] = {
      {"?", true, ""},
      {"stop", true, ""},
      {"quit", true, ""},
      {"force", true, ""},
      {"new", true, "check_command: new\n"},
      {"result 1-0 {White mates}", true, ""},
      {"resign", true, ""},
      {"exit", true, ""},
      {"go", true, ""},
      {"isready", false, "readyok\n"},
      {"ping 7", false, "pong 7\n"},
      {"ponderhit", false, ""},
      {"post", false, ""},
      {"hard", false, ""},
      {"undo", true, ""},
      {"remove", true, ""},
      {"e2e4", false, ""},  // a bare move while not pondering is dropped
      {"unknown words", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    new_game(kiwipete);
    r185::search_vars.deferred = r161_185::deferred_command::none;
    r185::session.xboard_mode = 1;
    if (std::string(c.line) == "exit") e->analyse_flag = 1;
    const int plies = c.ends ? 64 : 4;
    depth_limit(plies);
    send_after_depth(c.line, 16 * 1 + 8);
    out.clear();
    r161_185::iterate(*e);
    EXPECT_EQ(r185::search_vars.accepted_depth >= 24, true);
    if (c.ends) {
      EXPECT_EQ(e->stop_flag, 1);
      EXPECT_LT(e->iteration_count, 20);
    } else {
      EXPECT_EQ(e->stop_flag, 0);
      EXPECT_EQ(r185::search_vars.accepted_depth, 16 * plies + 8);
    }
    if (*c.printed) {
      EXPECT_EQ(r185::search_vars.accepted_depth > 0, true);
      EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    }
    const std::string word = c.line;
    if (word == "quit") {
      EXPECT_EQ(r185::session.quit_requested, 1);
      EXPECT_EQ(r185::session.game_over, 1);
    }
    if (word == "force") {
      EXPECT_EQ(r185::session.force_mode, 1);
      EXPECT_EQ(e->computer_side, -1);
    }
    if (word.rfind("result", 0) == 0 || word == "resign") {
      EXPECT_EQ(r185::session.game_over, 1);
      EXPECT_EQ(e->computer_side, -1);
    }
    if (word == "exit") {
      EXPECT_EQ(e->analyse_flag, 0);
    }
    if (word == "undo" || word == "remove") {  // carried out once the search has returned
      EXPECT_EQ(r185::search_vars.deferred, word == "undo" ? r161_185::deferred_command::undo
                                                           : r161_185::deferred_command::remove);
      EXPECT_EQ(r185::session.force_mode, 0);
      EXPECT_EQ(r185::session.game_over, 0);
    }
    if (word == "post") {
      EXPECT_EQ(r185::session.post_mode, 1);
    }
    if (word == "hard") {
      EXPECT_EQ(r185::session.ponder_mode, 1);
    }
    r185::session.quit_requested = 0;
  }
}

// "new" and "setboard" during a search stop it; the search returns on the
// position it was walking, which is replaced only when the held command is
// carried out.  "force" stops it and the engine plays no side.
TEST_F(R185Input, NewAndSetboardWaitForTheSearchToReturn) {
  const char* other = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
  const struct {
    std::string line;
    r161_185::deferred_command held;
    std::string fen_after;  // "" : the searched position stays
  } cases[] = {
      {"new", r161_185::deferred_command::new_game, vesk::core::start_fen},
      {std::string("setboard ") + other, r161_185::deferred_command::set_board, other},
      {std::string("sb ") + other, r161_185::deferred_command::set_board, other},
      {"force", r161_185::deferred_command::none, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    new_game(kiwipete);
    ASSERT_NE(e->play("e1g1"), 0u);
    const vesk::core::u64 key = e->pos->hash_key;
    const u32 ply = e->pos->ply;
    const std::string fen = e->pos->fen();
    u32 keys_changed = 0;
    at_poll([&, sent = false]() mutable {
      // At every poll the search stands somewhere in its tree; after the
      // line the position may only be the searched one.
      if (sent && e->pos->ply < ply) ++keys_changed;
      if (!sent && r185::search_vars.accepted_depth >= 40) {
        sent = true;
        send(c.line);
      }
    });
    r161_185::iterate(*e);
    EXPECT_EQ(e->stop_flag, 1);
    EXPECT_EQ(keys_changed, 0u);
    EXPECT_EQ(e->pos->hash_key, key);
    EXPECT_EQ(e->pos->ply, ply);
    EXPECT_EQ(e->pos->fen(), fen);
    EXPECT_EQ(r185::search_vars.deferred, c.held);
    EXPECT_EQ(r185::session.force_mode, 1);
    EXPECT_EQ(r185::session.ponder_mode, 0);
    if (c.held == r161_185::deferred_command::none) {
      EXPECT_EQ(e->computer_side, -1);
      EXPECT_FALSE(r161_185::carry_out_deferred(*e));
      EXPECT_EQ(e->pos->fen(), fen);
      continue;
    }
    EXPECT_EQ(r185::session.game_over, 1);  // the stopped search's move is not played
    EXPECT_TRUE(r161_185::carry_out_deferred(*e));
    EXPECT_EQ(r185::search_vars.deferred, r161_185::deferred_command::none);
    r185::position expected;
    ASSERT_TRUE(expected.set_board(c.fen_after.c_str()));
    EXPECT_EQ(e->pos->hash_key, expected.hash_key);
    EXPECT_EQ(r185::session.game_over, 0);
    EXPECT_EQ(r185::session.force_mode, 0);
    EXPECT_EQ(r185::session.engine_state, r161_185::state_waiting);
    EXPECT_EQ(r185::session.game_start_fen,
              c.held == r161_185::deferred_command::set_board ? c.fen_after : "");
  }
}

// While pondering on the predicted move e7e5, the opponent's e7e5 is a hit:
// the ponder search goes on as the engine's search under the allotment of
// a hit and ends on the clock; d7d5 is a miss and ends it at once.
TEST_F(R185Input, PonderHitAndMiss) {
  const char* after_e5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
  for (const bool hit : {true, false}) {
    SCOPED_TRACE(hit ? "hit" : "miss");
    new_game(after_e5);
    r185::session.xboard_mode = 1;
    r185::session.ponder_mode = 1;
    e->depth_mode = 0;
    e->max_depth = 64;
    e->clock.moves_per_control = 40;
    e->clock.time_left[0] = e->clock.time_left[1] = 300000;
    std::strcpy(e->ponder_move_text, "e7e5");
    r185::search_vars.pondering = 1;
    i32 allotted_at_hit = 0;
    u32 reply_at_hit = 1;
    at_poll([&, sent = false, polls_after = 0]() mutable {
      if (!sent && r185::search_vars.accepted_depth >= 40) {
        sent = true;
        send(hit ? "usermove e7e5" : "usermove d7d5");
        return;
      }
      if (sent && ++polls_after == 1) {
        allotted_at_hit = e->clock.allotted;
        reply_at_hit = r185::search_vars.reply_m;
      }
      if (sent) clock.advance(1.0);  // a second a poll: the clock ends a hit search
    });
    out.clear();
    r161_185::iterate(*e);
    EXPECT_EQ(e->stop_flag, 1);
    EXPECT_EQ(r185::session.no_time_stop, hit ? 0 : 1);
    if (hit) {
      EXPECT_NE(out.find("check_command -- Pondering move is ok\n"), std::string::npos) << out;
      EXPECT_EQ(r185::search_vars.ponder_hit, 1);
      // 300,000 ms x 0.8 over 41 moves to go (half-move 0 of a 40-move control).
      EXPECT_EQ(allotted_at_hit, 300000 * 8 / 10 / 41);
      EXPECT_EQ(e->clock.moves_to_go, 41);
      EXPECT_NE(r185::search_vars.ponder_r, 0u);
      // reply_m holds the ponder search's best move at the hit.
      EXPECT_NE(reply_at_hit, 0u);
      EXPECT_EQ(r185::search_vars.reply_m, reply_at_hit);
    } else {
      EXPECT_NE(out.find("Pondering move is not ok\n"), std::string::npos) << out;
      EXPECT_EQ(r185::search_vars.ponder_hit, 0);
      EXPECT_STREQ(e->user_move_text, "d7d5");
    }
    EXPECT_NE(out.find(hit ? "user 0 usermove e7e5\n" : "user 0 usermove d7d5\n"),
              std::string::npos)
        << out;
    // The next search starts without the opponent's old move: it is never
    // played later.
    r185::search_vars.pondering = 0;
    depth_limit(2);
    e->depth_mode = 1;
    r185::search_vars.before_poll = nullptr;
    r161_185::iterate(*e);
    EXPECT_STREQ(e->user_move_text, "");
  }
}

// A move while the engine thinks on its own move ends the search; a bare
// move while pondering counts as the opponent's move.
TEST_F(R185Input, MovesDuringASearch) {
  new_game(kiwipete);
  send_after_depth("usermove a7a6", 24);
  r161_185::iterate(*e);
  EXPECT_EQ(e->stop_flag, 1);
  EXPECT_STREQ(e->user_move_text, "a7a6");
  EXPECT_NE(r185::search_vars.reply_m, 0u);

  new_game(kiwipete);
  r185::session.xboard_mode = 1;
  std::strcpy(e->ponder_move_text, "a7a6");
  r185::search_vars.pondering = 1;
  send_after_depth("b7b6", 24);
  out.clear();
  r161_185::iterate(*e);
  EXPECT_EQ(e->stop_flag, 1);
  EXPECT_NE(out.find("Pondering move is not ok\n"), std::string::npos) << out;
  EXPECT_STREQ(e->user_move_text, "b7b6");
}

// A line beginning with "." prints the time used and the allotment and is
// no command.
TEST_F(R185Input, DotLineReportsTheClock) {
  new_game(kiwipete);
  depth_limit(4);
  send_after_depth(".quit", 24);
  out.clear();
  r161_185::iterate(*e);
  EXPECT_EQ(e->stop_flag, 0);
  EXPECT_EQ(r185::session.quit_requested, 0);
  EXPECT_NE(out.find(" check_input -- time_used / 10 0 seconds\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" check_input -- time limit 999999\n"), std::string::npos) << out;
}

// End of input during a search ends the process with exit code 0.
TEST_F(R185Input, EndOfInputEndsTheProcess) {
  EXPECT_EXIT(
      {
        new_game(kiwipete);
        // (The pipe's write end stays open in the parent: an input source
        // that ends takes its place.)
        at_poll([] { vesk::platform::set_input_string(""); });
        r161_185::iterate(*e);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

// ------------------------------------------------------------ clocks

// "time" and "otim" set the engine's and the opponent's clocks; while the
// engine plays no side they are held for the sides it takes next.
TEST_F(R185Input, TimeAndOtim) {
  new_game(vesk::core::start_fen);
  int stop = 1;
  r161_185::check_command(*e, "time 30000", &stop);
  EXPECT_EQ(stop, 0);
  r161_185::check_command(*e, "otim 25000", &stop);
  EXPECT_EQ(e->clock.time_left[1], 300000);  // the engine: White, the side to move
  EXPECT_EQ(e->clock.time_left[0], 250000);
  EXPECT_EQ(out, "ti 0 time 30000\noti 1 otim 25000\n");
  out.clear();
  r161_185::check_command(*e, "time 450", &stop);
  EXPECT_EQ(out, "ti 2 time 450\nTurning off pondering\n");
  EXPECT_EQ(r185::session.ponder_mode, 0);
  out.clear();
  r161_185::check_command(*e, "usermove e2e4", &stop);
  EXPECT_EQ(out, "user 3 usermove e2e4\n");
  EXPECT_EQ(r185::search_vars.check_counter, 0);

  // No side.
  r161_185::check_command(*e, "force", &stop);
  EXPECT_EQ(e->computer_side, -1);
  r161_185::check_command(*e, "time 1234", &stop);
  r161_185::check_command(*e, "otim 99999999999", &stop);  // cut to the field's range
  EXPECT_EQ(e->clock.time_left[1], 4500);
  EXPECT_EQ(e->clock.time_left[0], 250000);
  r161_185::take_sides(*e, r185::search_vars, 0);
  EXPECT_EQ(e->clock.time_left[0], 12340);
  EXPECT_EQ(e->clock.time_left[1], INT32_MAX);
  EXPECT_EQ(e->opponent_side, 1);
  // Applied once.
  r161_185::take_sides(*e, r185::search_vars, 1);
  EXPECT_EQ(e->clock.time_left[1], INT32_MAX);
}

// The clock ends a search in clock play at 0.9 of the allotment; a
// depth-limited search never stops on the clock.
TEST_F(R185Input, TimeStop) {
  new_game(kiwipete);
  e->depth_mode = 0;
  e->clock.moves_per_control = 40;
  e->clock.time_left[0] = e->clock.time_left[1] = 300000;
  const i32 allotted = 300000 / 41;
  at_poll([&] {
    if (r185::search_vars.accepted_depth >= 40) clock.advance(0.001 * (allotted * 9 / 10 - 1));
  });
  r161_185::iterate(*e);
  EXPECT_EQ(e->clock.allotted, allotted);
  EXPECT_EQ(e->node_interval, 8192);
  EXPECT_EQ(e->stop_flag, 1);
  EXPECT_NE(r185::search_vars.reply_m, 0u);

  new_game(kiwipete);
  depth_limit(4);
  at_poll([&] { clock.advance(1000.0); });
  r161_185::iterate(*e);
  EXPECT_EQ(e->stop_flag, 0);
  EXPECT_EQ(r185::search_vars.accepted_depth, 16 * 4 + 8);
}

// A stop before the first iteration was accepted: the first ordered root
// move is given, never no move.
TEST_F(R185Input, StopInTheFirstIterationGivesTheFirstRootMove) {
  // "st 1": a second a move, polled every 512 nodes; the clock stands still.
  new_game(kiwipete);
  e->depth_mode = 0;
  e->move_time_mode = 1;
  e->clock.time_left[0] = e->clock.time_left[1] = 1000;
  at_poll([&, sent = false]() mutable {
    if (!sent) {
      sent = true;
      send("?");
    }
  });
  out.clear();
  const u32 m = r161_185::iterate(*e);
  EXPECT_EQ(r185::search_vars.accepted_depth, 0);
  EXPECT_EQ(r185::search_vars.first_root_move_given, 1);
  EXPECT_NE(m, 0u);
  EXPECT_EQ(m, e->stack->moves[0].move);
  EXPECT_EQ(r185::search_vars.reply_m, m);
}

// UCI "go ponder": the allotment of the clock is set but not applied until
// "ponderhit"; then the clock ends the search.  "stop" ends a ponder search
// at once.
TEST_F(R185Input, UciPonderhitAndStop) {
  for (const char* line : {"ponderhit", "stop"}) {
    SCOPED_TRACE(line);
    new_game(kiwipete);
    r185::session.uci_mode = 1;
    e->depth_mode = 0;
    e->clock.mode = r161_185::mode_clock;
    e->clock.moves_per_control = 0;
    e->clock.time_left[0] = e->clock.time_left[1] = 60000;
    r185::search_vars.pondering = 1;
    at_poll([&, sent = false]() mutable {
      clock.advance(0.5);  // half a second a poll: far beyond the allotment
      if (!sent && r185::search_vars.accepted_depth >= 56) {
        sent = true;
        send(line);
      }
    });
    out.clear();
    r161_185::iterate(*e);
    EXPECT_EQ(e->clock.allotted, 60000 / 50);
    EXPECT_GE(r185::search_vars.accepted_depth, 56);  // the clock waited for the line
    EXPECT_EQ(e->stop_flag, 1);
    EXPECT_EQ(r185::search_vars.pondering, 0);
    EXPECT_EQ(r185::session.no_time_stop, 0);
    // Under UCI the results are the normal search's.
    EXPECT_NE(r185::search_vars.reply_m, 0u);
    EXPECT_EQ(r185::search_vars.ponder_r, 0u);
  }
}

}  // namespace
