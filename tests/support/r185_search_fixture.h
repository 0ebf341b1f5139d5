// An engine of release 1.85, 1.77 or 1.73 for the tests of its search, driver and
// input poll, driven below the protocol: small tables, no book file, output
// captured, a fake clock, and standard input fed from a pipe.  Lines reach
// the running search when the test wants them: `at_poll` runs before every
// poll of the input (the think state's before_poll), and `send` writes a
// line into the pipe, which the poll then finds waiting.
#pragma once
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/bits.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "release_search.h"

namespace r161_185 = vesk::r161_185;

namespace vesk::testing {

namespace r185 = vesk::r185;

// Release: release_185_state, release_177_state or release_173_state
// (release_search.h).
template <class Release>
class ReleaseEngine : public ::testing::Test {
 protected:
  using R = r161_185::binding_for<typename Release::engine>;

  void SetUp() override {
    core::init_masks();
    platform::set_output_capture(&out, &err);
    platform::set_clock_source(&clock);
    clock.wall = 1000.0;
    R::shell().reset();
    R::vars().reset();
    Release::reset();
    e = std::make_unique<typename Release::engine>();
    ASSERT_EQ(::pipe(pipe_), 0);
    platform::set_input_fd(pipe_[0]);
  }
  void TearDown() override {
    platform::reset_input();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
    platform::set_clock_source(nullptr);
    platform::set_output_capture(nullptr, nullptr);
    R::shell().reset();
    R::vars().reset();
    Release::reset_eval();
  }

  // A new game from the FEN through the release's reset, as "new" or
  // "setboard" leave it (depth mode with the depth limit 64), with nothing
  // to play from a book.
  void new_game(const char* fen) {
    ASSERT_TRUE(R::hooks.new_game(*e, fen)) << fen;
    R::shell().book_in_use = 0;
  }
  // Console play ("sd n" without the side effects of the interpreter).
  void depth_limit(int plies) {
    e->depth_mode = 1;
    e->max_depth = plies;
  }
  // A line waiting on standard input.
  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // f runs before every poll of the input during a search.
  void at_poll(std::function<void()> f) { R::vars().before_poll = std::move(f); }
  // Sends the line at the first poll after the search has accepted an
  // iteration of `depth` (sixteenths) or more.
  void send_after_depth(const std::string& line, int depth) {
    at_poll([this, line, depth, sent = false]() mutable {
      if (!sent && R::vars().accepted_depth >= depth) {
        sent = true;
        send(line);
      }
    });
  }

  std::string out, err;
  platform::fake_clock clock;
  std::unique_ptr<typename Release::engine> e;
  int pipe_[2] = {-1, -1};
};

using R185Engine = ReleaseEngine<release_185_state>;
using R177Engine = ReleaseEngine<release_177_state>;
using R173Engine = ReleaseEngine<release_173_state>;

inline constexpr const char* kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

}  // namespace vesk::testing
