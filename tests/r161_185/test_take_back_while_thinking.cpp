// "remove" and "undo" while 1.85 and 1.77 think or ponder, through the play
// state machine: the line ends the search, the engine plays nothing more,
// a predicted move goes back, and then the moves of the game are taken
// back, so the engine's board is the interface's again.  (xboard sends
// "remove" while the user is on move, which is when the engine ponders.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "r185_search_fixture.h"
#include "releases/r161_185/play.h"

namespace r161_185 = vesk::r161_185;

namespace vesk::testing {
namespace {

// The position after the moves (coordinate text) from the start.
template <class P>
std::string fen_after(const std::vector<std::string>& moves) {
  P p;
  EXPECT_TRUE(p.set_board(core::start_fen));
  for (const std::string& m : moves) {
    const auto word = r161_185::uci_detail::legal_move_of_text(p, m.c_str());
    EXPECT_TRUE(word != 0 && p.make_move(word)) << m;
  }
  return p.fen();
}

template <class Release>
class TakeBack : public ReleaseEngine<Release> {
 protected:
  using R = typename ReleaseEngine<Release>::R;

  // xboard clock play, pondering on, the engine Black to answer the last
  // of the game's moves.
  void start(const std::vector<std::string>& moves) {
    this->new_game(core::start_fen);
    auto& e = *this->e;
    shell_state().xboard_mode = 1;
    shell_state().ponder_mode = 1;
    e.depth_mode = 0;
    e.move_time_mode = 0;
    e.max_depth = 64;
    e.clock.mode = r161_185::mode_clock;
    e.clock.time_left[0] = e.clock.time_left[1] = 600000;
    for (const std::string& m : moves) {
      ASSERT_NE(e.play(m.c_str()), 0u) << m;
      shell_state().add_game_move(e.pos->last_move);
    }
    r161_185::take_sides(e, R::vars(), core::black);
    shell_state().engine_state = r161_185::state_calculating;
  }
  r161_185::shell_state& shell_state() { return R::shell(); }

  // The moves the engine printed ("move ...").
  std::vector<std::string> moves_played() const {
    std::vector<std::string> moves;
    for (std::size_t at = this->out.find("move "); at != std::string::npos;
         at = this->out.find("move ", at + 1))
      if (at == 0 || this->out[at - 1] == '\n')
        moves.push_back(this->out.substr(at + 5, this->out.find('\n', at) - at - 5));
    return moves;
  }
};

using both_releases = ::testing::Types<release_185_state, release_177_state>;
TYPED_TEST_SUITE(TakeBack, both_releases);

// The line arrives once the search has accepted its second iteration; the
// engine's own search, when it is not the one the line is for, ends on the
// clock at that point (the fake clock jumps), so the engine plays a move
// with a predicted reply and ponders on it.  After a hit the predicted move
// is the opponent's and part of the game that "remove" takes back from.
TYPED_TEST(TakeBack, TableOfLinesWhileThinkingAndPondering) {
  using R = typename TestFixture::R;
  using P = typename R::position;
  enum when { thinking, pondering, after_a_hit };
  const struct {
    const char* what;
    std::vector<std::string> moves;  // of the game before the engine's search
    when at;
    const char* line;
    std::size_t taken_back;  // moves of the game as the line finds it
  } cases[] = {
      {"remove while pondering", {"e2e4"}, pondering, "remove", 2},
      {"undo while pondering", {"e2e4"}, pondering, "undo", 1},
      {"remove after a ponder hit", {"e2e4"}, after_a_hit, "remove", 2},
      {"remove while thinking", {"e2e4", "e7e5", "g1f3"}, thinking, "remove", 2},
      {"undo while thinking", {"e2e4"}, thinking, "undo", 1},
      {"remove with one move played", {"e2e4"}, thinking, "remove", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    this->start(c.moves);
    auto& e = *this->e;
    auto& v = R::vars();
    bool sent = false, hit_sent = false;
    int polls_after = 0;
    std::string predicted;
    this->at_poll([&] {
      // A search that goes on after the line has dropped it: "force" ends it.
      if (sent && ++polls_after == 100) this->send("force");
      if (sent || v.accepted_depth < 40) return;
      const bool own_search = v.searched_pondering == 0;
      if (own_search && c.at != thinking) {
        this->clock.advance(100.0);
      } else if (c.at == after_a_hit && !hit_sent) {
        hit_sent = true;
        predicted = e.ponder_move_text;
        this->send("usermove " + predicted);
      } else {
        sent = true;
        this->send(c.line);
      }
    });
    this->out.clear();
    r161_185::play_state_machine(e);
    ASSERT_TRUE(sent) << this->out;
    EXPECT_LT(polls_after, 100) << "the search went on after the line";
    const std::vector<std::string> played = this->moves_played();
    EXPECT_EQ(played.size(), c.at == thinking ? 0u : 1u) << this->out;
    std::vector<std::string> game = c.moves;
    game.insert(game.end(), played.begin(), played.end());
    if (c.at == after_a_hit) game.push_back(predicted);
    game.resize(game.size() - c.taken_back);
    EXPECT_EQ(e.pos->fen(), fen_after<P>(game));
    EXPECT_EQ(this->shell_state().game_move_count, static_cast<int>(game.size()));
    EXPECT_EQ(this->shell_state().engine_state, r161_185::state_waiting);
    EXPECT_EQ(v.deferred, r161_185::deferred_command::none);
    EXPECT_EQ(v.pondering, 0);
  }
}

// Under UCI they are no commands: a search goes on.
TYPED_TEST(TakeBack, NoCommandsUnderUci) {
  using R = typename TestFixture::R;
  this->new_game(core::start_fen);
  R::shell().uci_mode = 1;
  for (const char* line : {"remove", "undo"}) {
    int stop = 1;
    r161_185::check_command(*this->e, line, &stop);
    EXPECT_EQ(stop, 0) << line;
    EXPECT_EQ(R::vars().deferred, r161_185::deferred_command::none) << line;
  }
}

}  // namespace
}  // namespace vesk::testing
