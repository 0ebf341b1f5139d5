// Release 1.61's searches and driver: perft as the console prints it, the
// thinking lines of each iteration, mates, the move given when a search is
// stopped or ended by a command, resignation and the loss on time, the
// UCI answer, the quiescence and node rules, and the repetition lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "platform/input.h"
#include "r161_engine.h"
#include "releases/r161/search.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::r161_engine;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string text(u32 m) { return vesk::r161_173::flags_word::text(m); }

TEST(R161Perft, CountsFromTheEnginePositionWithoutAHeading) {
  r161_engine t;
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  ASSERT_TRUE(t.e->perft(3));
  EXPECT_EQ(t.take_out(), "perft(1): 20\nperft(2): 400\nperft(3): 8902\n");
  ASSERT_TRUE(t.e->perft(3));
  EXPECT_EQ(t.take_out(), "perft(1): 20\nperft(2): 400\nperft(3): 8902\n");
  // After a move the position's search ply is 1; the counts start at 1 all the same.
  ASSERT_NE(t.e->play("e2e4"), 0u);
  ASSERT_TRUE(t.e->perft(3));
  EXPECT_EQ(t.take_out(), "perft(1): 20\nperft(2): 600\nperft(3): 13160\n");
  for (int depth : {0, 8}) {
    EXPECT_FALSE(t.e->perft(depth));
    EXPECT_NE(t.take_out().find("from 1 to 7"), std::string::npos) << depth;
  }
}

// Depth 5 searches 90, 150, 210, 270 and 330 sixtieths: a thinking line
// each, two for an iteration whose window failed; then the move.
TEST(R161Driver, OneThinkingLineAnIteration) {
  r161_engine t;
  vesk::r161::session.post_mode = 1;
  ASSERT_TRUE(t.set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
  const u32 m = t.search_depth(5);
  ASSERT_NE(m, 0u);
  const std::vector<std::string> lines = lines_of(t.take_out());
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines.front(), "Depth Score   Time     Nodes  PV");
  EXPECT_EQ(lines.back(), "1." + text(m));
  std::vector<int> count(7, 0);
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const int depth = std::stoi(lines[i].substr(0, 3));
    ASSERT_TRUE(depth >= 1 && depth <= 5) << lines[i];
    ++count[depth];
  }
  for (int d = 1; d <= 5; ++d) EXPECT_TRUE(count[d] == 1 || count[d] == 2) << d;
  EXPECT_EQ(t.e->iteration_count, 5);

  // Under xboard the same lines in the protocol's form, "move" and then the
  // console's line.
  vesk::r161::session.xboard_mode = 1;
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  const u32 x = t.search_depth(2);
  const std::vector<std::string> xl = lines_of(t.take_out());
  ASSERT_GE(xl.size(), 4u);
  EXPECT_EQ(xl[1].rfind("1 ", 0), 0u) << xl[1];
  EXPECT_EQ(xl[xl.size() - 2], "move " + text(x));
  EXPECT_EQ(xl.back(), "1." + text(x));
}

TEST(R161Driver, MatesAreReported) {
  struct mate_case {
    const char* fen;
    int plies;
    const char* console_line;
    const char* uci_score;
  };
  const mate_case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 3, "Checkmate", " score mate 1 "},
      {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 4, "Mate in 1 moves", " score mate 2 "},
  };
  for (const mate_case& c : cases) {
    r161_engine t;
    vesk::r161::session.ponder_mode = 1;
    ASSERT_TRUE(t.set(c.fen));
    ASSERT_NE(t.search_depth(c.plies), 0u);
    const std::string out = t.take_out();
    EXPECT_NE(out.find(std::string("\n") + c.console_line + "\n"), std::string::npos) << out;
    EXPECT_EQ(vesk::r161::session.ponder_mode, 0) << c.fen;

    vesk::r161::session.uci_mode = 1;
    ASSERT_TRUE(t.set(c.fen));
    t.e->clock.mode = vesk::r161_185::mode_depth;
    t.e->max_depth = c.plies;
    r::best_move(*t.e);
    const std::string uci = t.take_out();
    EXPECT_NE(uci.find(c.uci_score), std::string::npos) << uci;
  }
}

TEST(R161Driver, UciAnswersOnceWithMoveOrNone) {
  struct uci_case {
    const char* fen;
    const char* bestmove;  // nullptr: any move
  };
  const uci_case cases[] = {
      {"7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", "bestmove 0000"},  // mated
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "bestmove 0000"},     // stalemated
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "bestmove a1a8"},
      {vesk::core::start_fen, nullptr},
  };
  for (const uci_case& c : cases) {
    r161_engine t;
    vesk::r161::session.uci_mode = 1;
    ASSERT_TRUE(t.set(c.fen));
    // A refused FEN leaves nothing to search.
    vesk::r161::search_vars.no_position = 1;
    EXPECT_EQ(r::best_move(*t.e), 0u);
    EXPECT_EQ(t.take_out(), "bestmove 0000\n");
    vesk::r161::search_vars.no_position = 0;
    t.e->clock.mode = vesk::r161_185::mode_depth;
    t.e->max_depth = 3;
    r::best_move(*t.e);
    const std::string out = t.take_out();
    int answers = 0;
    std::string answer;
    for (const std::string& l : lines_of(out))
      if (l.rfind("bestmove ", 0) == 0) {
        ++answers;
        answer = l;
      }
    EXPECT_EQ(answers, 1) << out;
    if (c.bestmove) {
      EXPECT_EQ(answer, c.bestmove) << c.fen;
    } else {
      // With an expected reply: "ponder" and an empty line after it.
      EXPECT_NE(answer.find(" ponder "), std::string::npos) << out;
      EXPECT_NE(out.find(answer + "\n\n"), std::string::npos) << out;
      EXPECT_EQ(answer.substr(9, 4), text(t.e->pv[0][0]));
      EXPECT_EQ(answer.substr(answer.size() - 4), text(t.e->pv[0][1]));
    }
  }
}

// A "stop" read at the first poll of the first iteration: the first of the
// ordered root moves is the answer.
TEST(R161Driver, StoppedFirstIterationGivesTheFirstRootMove) {
  r161_engine t;
  vesk::r161::session.uci_mode = 1;
  t.input("stop\n");
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  t.e->clock.mode = vesk::r161_185::mode_depth;
  // "go depth" with the largest number: no limit but the passes.
  t.e->max_depth = INT32_MAX;
  const u32 m = r::best_move(*t.e);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(m, t.e->stack->moves[0].move);
  EXPECT_EQ(vesk::r161::search_vars.first_root_move_given, 1);
  EXPECT_EQ(t.take_out(), "bestmove " + text(m) + "\n");
}

// "force", "quit", "result" or "new" during a search: no move is printed.
TEST(R161Driver, SearchEndedByACommandPrintsNoMove) {
  for (const char* command : {"force\n", "quit\n", "result 1-0\n", "new\n", "resign\n"}) {
    r161_engine t;
    vesk::r161::session.force_mode = 0;
    vesk::r161::session.xboard_mode = 1;
    t.e->computer_side = 1;
    t.input(command);
    ASSERT_TRUE(t.set(vesk::core::start_fen));
    t.search_depth(10);
    EXPECT_EQ(t.take_out().find("move "), std::string::npos) << command;
  }
  // "stop" is no such command.
  r161_engine t;
  vesk::r161::session.force_mode = 0;
  vesk::r161::session.xboard_mode = 1;
  t.input("stop\n");
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  t.search_depth(10);
  EXPECT_NE(t.take_out().find("move "), std::string::npos);
}

// Under xboard a ponder search prints no move, unless a ponder hit or
// "stop" made it the engine's own before it ended.
TEST(R161Driver, PonderSearchPrintsItsMoveOnlyOnceItIsTheEngines) {
  for (const bool stopped : {false, true}) {
    r161_engine t;
    vesk::r161::session.xboard_mode = 1;
    vesk::r161::session.force_mode = 0;
    vesk::r161::search_vars.pondering = 1;
    if (stopped) t.input("stop\n");
    ASSERT_TRUE(t.set(vesk::core::start_fen));
    const u32 m = t.search_depth(3);
    ASSERT_NE(m, 0u);
    const std::string out = t.take_out();
    EXPECT_EQ(out.find("move " + text(m)) != std::string::npos, stopped) << out;
  }
}

TEST(R161Driver, HopelessGameIsResigned) {
  r161_engine t;
  ASSERT_TRUE(t.set("r3k3/8/8/8/2K5/8/P7/4q3 w - - 0 1"));
  t.e->pos->ply = 30;
  t.e->pos->fifty = 5;
  const u32 m = t.search_depth(3);
  ASSERT_NE(m, 0u);
  const std::string out = t.take_out();
  // The resignation, and the move all the same.
  EXPECT_NE(out.find("0-1 {White resigns}\n15." + text(m) + "\n"), std::string::npos) << out;
  EXPECT_EQ(vesk::r161::game_end_flags.white_resigned, 1);
  // The next search: the game is over.
  EXPECT_EQ(t.search_depth(3), 0u);
  EXPECT_EQ(t.take_out(), "best_move: game over\n0-1 {White resigns}\n");
  EXPECT_EQ(vesk::r161::session.game_over, 1);
  // Not under UCI, nor before the 21st half-move.
  r161_engine u;
  ASSERT_TRUE(u.set("r3k3/8/8/8/2K5/8/P7/4q3 w - - 0 1"));
  u.e->pos->fifty = 5;
  u.search_depth(3);
  EXPECT_EQ(vesk::r161::game_end_flags.white_resigned, 0);
}

TEST(R161Driver, LostOnTimeOnlyWithAnEmptyClock) {
  r161_engine t;
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  t.e->computer_side = 1;
  t.e->depth_mode = 0;
  t.e->clock.moves_per_control = 40;
  t.e->clock.time_left[1] = 0;
  EXPECT_EQ(r::best_move(*t.e), 0u);
  EXPECT_EQ(t.take_out(), "0-1 {White lost on time}\n");
  EXPECT_EQ(vesk::r161::session.game_over, 1);
  EXPECT_EQ(vesk::r161::game_end_flags.white_lost_on_time, 1);
  // 50 ms is little, but time: a move comes.
  r161_engine u;
  ASSERT_TRUE(u.set(vesk::core::start_fen));
  u.e->computer_side = 1;
  u.e->clock.moves_per_control = 40;
  u.e->clock.time_left[1] = 50;
  EXPECT_NE(r::best_move(*u.e), 0u);
  EXPECT_EQ(u.e->clock.allotted, 1);
  EXPECT_EQ(vesk::r161::session.game_over, 0);
  // Under UCI a clock at 0 loses nothing.
  r161_engine w;
  vesk::r161::session.uci_mode = 1;
  ASSERT_TRUE(w.set(vesk::core::start_fen));
  EXPECT_NE(r::best_move(*w.e), 0u);
  EXPECT_EQ(vesk::r161::session.game_over, 0);
}

// The allotment reaches the clock record: "level 40 5 0" and "level 0 5 0"
// at move 1 on the console, "go wtime 60000" under UCI (a "stop" read at
// the first poll ends each search at once).
TEST(R161Driver, AllotmentsOfTheClock) {
  struct clock_case {
    bool uci;
    vesk::core::i32 moves_per_control, time_left, allotted, control_after;
  };
  const clock_case cases[] = {
      {false, 40, 300000, 6585, 40}, {false, 0, 300000, 2000, 120}, {true, 0, 60000, 400, 120}};
  for (const clock_case& c : cases) {
    r161_engine t;
    vesk::r161::session.uci_mode = c.uci ? 1 : 0;
    ASSERT_TRUE(t.set(vesk::core::start_fen));
    t.e->computer_side = 1;
    t.e->clock.moves_per_control = c.moves_per_control;
    t.e->clock.time_left[0] = t.e->clock.time_left[1] = c.time_left;
    t.input("stop\n");
    EXPECT_NE(r::best_move(*t.e), 0u);
    EXPECT_EQ(t.e->clock.allotted, c.allotted) << c.time_left;
    EXPECT_EQ(t.e->clock.moves_per_control, c.control_after) << c.time_left;
    EXPECT_EQ(t.e->max_depth, 64);
  }
}

// A search on the clock stops at its allotment; a ponder search runs past
// it until "ponderhit" (a clock the test moves at every poll).
TEST(R161Driver, TimeStopAndPonderHit) {
  vesk::platform::fake_clock clock;
  {
    r161_engine t;
    vesk::platform::set_clock_source(&clock);
    ASSERT_TRUE(t.set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    t.e->computer_side = 1;
    t.e->clock.moves_per_control = 40;
    t.e->clock.time_left[1] = 20000;  // 20000 / 41 x 9 / 10 = 438 ms
    t.input("");
    vesk::r161::search_vars.before_poll = [&clock] { clock.advance(0.05); };
    const double start = clock.wall;
    EXPECT_NE(r::best_move(*t.e), 0u);
    EXPECT_EQ(t.e->clock.allotted, 438);
    EXPECT_EQ(t.e->stop_flag, 1);
    EXPECT_GE(clock.wall - start, 0.438);
    EXPECT_LT(clock.wall - start, 0.5);
  }
  {
    r161_engine t;
    vesk::platform::set_clock_source(&clock);
    vesk::r161::session.uci_mode = 1;
    ASSERT_TRUE(t.set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    t.e->clock.time_left[1] = 60000;  // 400 ms once the ponder search is the engine's
    vesk::r161::search_vars.pondering = 1;
    // An input that stays open (its end would stop a ponder search).
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    vesk::platform::set_input_fd(fds[0]);
    vesk::r161::search_vars.read_input = 1;
    const double start = clock.wall;
    vesk::r161::search_vars.before_poll = [&clock, start, fds] {
      clock.advance(0.05);
      if (clock.wall - start >= 2.0 && vesk::r161::search_vars.pondering) {
        EXPECT_EQ(::write(fds[1], "ponderhit\n", 10), 10);
      }
    };
    EXPECT_NE(r::best_move(*t.e), 0u);
    vesk::platform::reset_input();
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(vesk::r161::search_vars.pondering, 0);
    EXPECT_GE(clock.wall - start, 2.0);
    EXPECT_LT(clock.wall - start, 2.2);
    EXPECT_NE(t.take_out().find("bestmove "), std::string::npos);
  }
}

// chess::play with 1.61's texts.
TEST(R161Text, PlayingCoordinateText) {
  struct play_case {
    const char* fen;
    const char* text;
    const char* played;  // "" for none
    const char* said;
  };
  const play_case cases[] = {
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e7e8q", ""},
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", "", "chess:play: error in updating promotion\n"},
      {vesk::core::start_fen, "e2e4x", "", "chess::play: illegal promotion\n"},
      {vesk::core::start_fen, "e2e4q", "e2e4", ""},
      {vesk::core::start_fen, "e2e9", "", "chess::play: square outside limits 0-63\nmove = e2e9\n"},
      {vesk::core::start_fen, "e2e5", "", "chess::play: illegal move\n"},
  };
  for (const play_case& c : cases) {
    r161_engine t;
    ASSERT_TRUE(t.set(c.fen));
    const u32 m = t.e->play(c.text);
    EXPECT_EQ(m ? text(m) : std::string(), c.played) << c.text;
    EXPECT_EQ(t.take_out(), c.said) << c.text;
  }
  // SAN reads the generated moves: e4 is the double push.
  r161_engine t;
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  const u32 e4 = t.e->san_to_move(t.e->pos, "e4");
  EXPECT_EQ(text(e4), "e2e4");
  EXPECT_EQ(vesk::r161_173::move_flags(e4), vesk::r161_173::flag_double_push);
}

TEST(R161Search, QuiescenceNeverBelowAlphaOrTheStaticScore) {
  r161_engine t;
  const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                        "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"};
  for (const char* fen : fens) {
    ASSERT_TRUE(t.set(fen));
    r::set_stage(*t.e->pos);
    const i32 stand = r::evaluate(*t.e->pos, -r::full_window, r::full_window);
    for (i32 alpha : {-5000, -100, 0, 300}) {
      const i32 s = r::qsearch(*t.e, alpha, alpha + 2000, 1);
      EXPECT_GE(s, std::max(alpha, std::min(stand, alpha + 2000))) << fen << " " << alpha;
    }
  }
  // A queen down, the pawn takes the undefended queen: a pawn up.
  ASSERT_TRUE(t.set("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1"));
  EXPECT_LT(r::evaluate(*t.e->pos, -r::full_window, r::full_window), -800);
  EXPECT_GT(r::qsearch(*t.e, -r::full_window, r::full_window, 1), 100);
}

TEST(R161Search, NodeRules) {
  r161_engine t;
  vesk::r161::search_vars.depth_limited = 1;
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  // From ply 63 on: beta.
  EXPECT_EQ(r::search(*t.e, 300, -50, 77, 63, 1), 77);
  // Bare minor pieces in the endgame: the draw score of the side to move.
  ASSERT_TRUE(t.set("8/8/4k3/8/8/3BK3/8/8 w - - 0 1"));
  r::set_stage(*t.e->pos);
  t.e->draw_score[1] = 1;
  t.e->draw_score[0] = -1;
  EXPECT_EQ(r::search(*t.e, 300, -500, 500, 1, 1), 1);
  // Fifty moves: a draw too.
  ASSERT_TRUE(t.set("8/8/4k3/8/8/3RK3/8/8 w - - 0 1"));
  r::set_stage(*t.e->pos);
  t.e->pos->fifty = 100;
  EXPECT_EQ(r::search(*t.e, 300, -500, 500, 1, 1), 1);
}

TEST(R161Search, RepetitionLists) {
  r161_engine t;
  ASSERT_TRUE(t.set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  r::chess& e = *t.e;
  // The game-key list: the third occurrence of a position.
  EXPECT_EQ(r::record_repetition(e, *e.pos), 0);
  const char* moves[] = {"a1a2", "e8d8", "a2a1", "d8e8", "a1a2", "e8d8", "a2a1", "d8e8"};
  std::vector<int> third;
  for (const char* m : moves) {
    ASSERT_NE(e.play(m), 0u) << m;
    third.push_back(r::record_repetition(e, *e.pos));
  }
  EXPECT_EQ(third, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
  // The root-key list: a position met as a root, four half-moves back.
  ASSERT_TRUE(t.set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
  e.root_keys[0] = r::repetition_key(*e.pos);
  for (int i = 0; i < 4; ++i) ASSERT_NE(e.play(moves[i]), 0u);
  EXPECT_EQ(r::tree_repetition(e, *e.pos), 1);
  ASSERT_NE(e.play("a1b1"), 0u);
  EXPECT_EQ(r::tree_repetition(e, *e.pos), 0);
  // The lists hold every value the counter reaches.
  e.pos->fifty = r::key_list_size - 1;
  EXPECT_EQ(r::record_repetition(e, *e.pos), 0);
  EXPECT_EQ(e.game_keys[r::key_list_size - 1], r::repetition_key(*e.pos));
}

}  // namespace
