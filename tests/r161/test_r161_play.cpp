// Release 1.61's game end, new games and the expected reply its driver
// hands to pondering: the draws it claims (and those it must not), the
// repetition over its game-key list, a resignation ending the game without
// a line of its own, the resets of "new" and "ucinewgame", and a reply that
// is always a legal answer to the move given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/fen.h"
#include "r161_engine.h"
#include "releases/r161/play.h"
#include "releases/r161_185/notation.h"

namespace {

namespace r = vesk::r161;
namespace core = vesk::core;
using vesk::core::u32;
using vesk::testing::r161_engine;

// A search without a time stop, stopped at the given poll (an input that
// stays open and says nothing).
u32 search_stopped_at_poll(r161_engine& t, int polls) {
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  vesk::platform::set_input_fd(fds[0]);
  r::search_vars.read_input = 1;
  int seen = 0;
  r::search_vars.before_poll = [&] {
    if (++seen >= polls) t.e->stop_flag = 1;
  };
  const u32 m = t.search_depth(30);
  r::search_vars.before_poll = nullptr;
  vesk::platform::reset_input();
  ::close(fds[0]);
  ::close(fds[1]);
  return m;
}

// What check_game_end prints for the position, the game ending or not.
std::string end_line(r161_engine& t) {
  t.take_out();
  t.e->check_game_end(r::session);
  return t.take_out();
}

TEST(R161GameEnd, ClaimsOnlyWhatTheRulesGive) {
  struct game_case {
    const char* fen;
    int fifty;
    const char* line;  // "" when the game goes on
  };
  const game_case cases[] = {
      // The fifty-move rule at 100 half-moves, not 99.
      {"7k/8/8/8/8/8/r7/1K6 b - - 0 1", 99, ""},
      {"7k/8/8/8/8/8/r7/1K6 b - - 0 1", 100, "1/2-1/2 {draw by fifty-move-rule}\n"},
      // Bare kings and a lone minor piece are drawn; with one minor piece
      // each a mate can still happen: no claim.
      {"7k/8/8/8/8/8/8/K7 w - - 0 1", 0, "1/2-1/2 {Vesk claims a draw: insufficient material}\n"},
      {"7k/8/8/8/8/8/8/KN6 w - - 0 1", 0, "1/2-1/2 {Vesk claims a draw: insufficient material}\n"},
      {"7k/8/8/8/8/8/8/KN4b1 w - - 0 1", 0, ""},
      {"7k/8/8/8/8/8/8/KB5n w - - 0 1", 0, ""},
      // Mate and stalemate, by the side to move.
      {"R6k/8/6K1/8/8/8/8/8 b - - 0 1", 0, "1-0 {White mates}\n"},
      {"8/8/8/8/8/6k1/8/r5K1 w - - 0 1", 0, "0-1 {Black mates}\n"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, "1/2-1/2 {Stalemate}\n"},
  };
  for (const game_case& c : cases) {
    r161_engine t;
    ASSERT_TRUE(r::new_game(*t.e, c.fen)) << c.fen;
    t.e->pos->fifty = c.fifty;
    EXPECT_EQ(end_line(t), c.line) << c.fen << " fifty " << c.fifty;
    EXPECT_EQ(r::session.game_over, c.line[0] ? 1 : 0) << c.fen;
  }
}

TEST(R161GameEnd, RepetitionIsCountedOverTheGameKeys) {
  r161_engine t;
  ASSERT_TRUE(r::new_game(*t.e, core::start_fen));
  const char* const dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string said;
  for (int round = 0; round < 2; ++round) {
    for (const char* m : dance) {
      ASSERT_EQ(said, "") << m;
      ASSERT_NE(t.e->play(m), 0u) << m;
      said = end_line(t);
    }
  }
  // The start position for the third time, White to move.
  EXPECT_EQ(said, "1/2-1/2 {draw by repetition claims by White}\n");
  EXPECT_EQ(r::session.game_result, core::game_result_draw);
}

TEST(R161GameEnd, AResignationEndsTheGameSilentlyAndANewGameForgetsIt) {
  r161_engine t;
  ASSERT_TRUE(r::new_game(*t.e, core::start_fen));
  r::game_end_flags.white_resigned = 1;
  EXPECT_EQ(end_line(t), "");
  EXPECT_EQ(r::session.game_over, 1);
  EXPECT_EQ(r::session.game_result, core::game_result_black);

  ASSERT_TRUE(r::new_game(*t.e, core::start_fen));
  EXPECT_EQ(r::game_end_flags.white_resigned, 0);
  EXPECT_EQ(r::session.game_over, 0);
  EXPECT_EQ(end_line(t), "");

  r::game_end_flags.black_resigned = 1;
  EXPECT_EQ(end_line(t), "");
  EXPECT_EQ(r::session.game_result, core::game_result_white);
  r::uci_new_game(*t.e);
  EXPECT_EQ(r::game_end_flags.black_resigned, 0);
  EXPECT_EQ(r::session.game_over, 0);
}

TEST(R161NewGame, KeepsPonderingAndBookAndRefusesNonPositions) {
  r161_engine t;
  r::session.ponder_mode = 1;
  r::session.book_in_use = 1;
  ASSERT_TRUE(r::new_game(*t.e, "4k3/8/8/8/8/8/8/4K2R b K - 7 30"));
  EXPECT_EQ(r::session.ponder_mode, 1);
  EXPECT_EQ(r::session.book_in_use, 1);
  EXPECT_EQ(r::session.force_mode, 0);
  EXPECT_EQ(r::session.engine_state, vesk::r161_185::state_waiting);
  EXPECT_EQ(t.e->computer_side, core::black);  // the side to move
  EXPECT_EQ(t.e->opponent_side, core::white);
  t.take_out();
  for (const char* bad : {"8/8/8/8/8/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/4K2P w - - 0 1"}) {
    EXPECT_FALSE(r::new_game(*t.e, bad)) << bad;
    EXPECT_NE(t.take_out().find("illegal position"), std::string::npos) << bad;
  }
}

// Whatever stops the search, the expected reply the driver leaves is a
// legal answer to the move it gives, or none.
TEST(R161Driver, TheExpectedReplyAnswersTheMoveGiven) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  };
  for (const char* fen : fens) {
    // After 1. e4 the move changes in the unfinished iteration of the 41st
    // to 50th poll.
    for (int polls : {1, 5, 44, 48}) {
      r161_engine t;
      ASSERT_TRUE(r::new_game(*t.e, fen));
      const u32 best = search_stopped_at_poll(t, polls);
      ASSERT_NE(best, 0u) << fen;
      const u32 reply = t.e->predicted_reply;
      if (!reply) continue;
      r::position& p = *t.e->pos;
      ASSERT_TRUE(p.make_move(best));
      EXPECT_NE(
          vesk::r161_185::text_detail::generated_legal_move(
              p, vesk::r161_173::flags_word::from(reply), vesk::r161_173::flags_word::to(reply),
              vesk::r161_173::flags_word::promotion(reply)),
          0u)
          << fen << " " << polls;
      p.unmake_move();
    }
  }
}

}  // namespace
