// The byte-wise poll of release 1.61 and the main loop's line reader: lines
// gathered across polls, bytes left for the main loop once a command has
// stopped the search, at most 6,000 bytes a poll, over-long lines refused
// whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/input.h"
#include "r161_engine.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::testing::r161_engine;

// A pipe that stands for standard input, written by hand.
class input_pipe {
 public:
  input_pipe() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    vesk::r161::search_vars.read_input = 1;
    vesk::platform::set_input_fd(fds_[0]);
  }
  ~input_pipe() {
    vesk::platform::reset_input();
    close_writer();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  void write(const std::string& s) {
    ASSERT_EQ(::write(fds_[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  void close_writer() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

TEST(R161Polling, LineWhoseEndComesLaterIsKeptForTheNextPoll) {
  r161_engine t;
  input_pipe in;
  i32 stop = 0;
  in.write("isre");
  r::check_input(*t.e, &stop);
  EXPECT_EQ(t.take_out(), "");
  in.write("ady\nping 7\n");
  r::check_input(*t.e, &stop);
  EXPECT_EQ(t.take_out(), "readyok\npong 7\n");
  EXPECT_EQ(stop, 0);
}

TEST(R161Polling, BytesAfterAStopAreLeftForTheMainLoop) {
  r161_engine t;
  t.input("stop\nisready\nquit\n");
  i32 stop = 0;
  r::check_input(*t.e, &stop);
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(t.take_out(), "");
  std::string line;
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "isready");
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "quit");
  EXPECT_FALSE(r::read_stdin_line(line));
}

TEST(R161Polling, MainLoopCompletesALineAPollBegan) {
  r161_engine t;
  input_pipe in;
  i32 stop = 0;
  in.write("usermo");
  r::check_input(*t.e, &stop);
  in.write("ve e2e4\r\nnew\n");
  std::string line;
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "usermove e2e4");
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "new");
  // A last line without its end is still a line.
  in.write("quit");
  in.close_writer();
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "quit");
  EXPECT_FALSE(r::read_stdin_line(line));
}

TEST(R161Polling, AtMostSixThousandBytesAPoll) {
  r161_engine t;
  // 1,000 lines of six bytes: a poll reads 6,000 bytes, the next the rest.
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "ping \n";
  lines += "isready\n";
  t.input(lines);
  i32 stop = 0;
  r::check_input(*t.e, &stop);
  EXPECT_EQ(t.take_out().find("readyok"), std::string::npos);
  r::check_input(*t.e, &stop);
  EXPECT_EQ(t.take_out(), "readyok\n");
}

TEST(R161Polling, OverLongLinesAreRefusedWhole) {
  r161_engine t;
  // In the poll: refused, and the next line still read.
  t.input(std::string(7000, 'x') + "\nisready\n");
  i32 stop = 0;
  for (int i = 0; i < 3; ++i) r::check_input(*t.e, &stop);
  EXPECT_EQ(t.take_out(), "readyok\n");
  EXPECT_NE(t.err.find("longer than 5999"), std::string::npos) << t.err;
  // Begun by a poll and finished by the main loop: one refused line.
  t.input(std::string(5990, 'y'));
  r::check_input(*t.e, &stop);
  t.input(std::string(20, 'y') + "\nquit\n");
  std::string line = "?";
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "quit");
}

TEST(R161Polling, EndOfInputStopsOnlyASearchWithoutATimeStop) {
  r161_engine t;
  i32 stop = 0;
  t.input("");
  r::check_input(*t.e, &stop);
  EXPECT_EQ(stop, 0);
  r::search_vars.depth_limited = 1;
  r::check_input(*t.e, &stop);
  EXPECT_EQ(stop, 1);
}

TEST(R161Polling, NothingIsReadWhileInputIsOff) {
  r161_engine t;
  t.input("stop\n");
  r::search_vars.read_input = 0;
  i32 stop = 0;
  r::check_input(*t.e, &stop);
  EXPECT_EQ(stop, 0);
  std::string line;
  ASSERT_TRUE(r::read_stdin_line(line));
  EXPECT_EQ(line, "stop");
}

}  // namespace
