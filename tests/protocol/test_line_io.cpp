// Line input and output of the shell: readers over the platform input, the
// end-of-input and error exits, word comparison and the line writer.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/output.h"
#include "releases/r200/line_io.h"

namespace vp = vesk::platform;
namespace r200 = vesk::r200;

namespace {

class LineIo : public ::testing::Test {
 protected:
  void TearDown() override {
    vp::reset_input();
  }
};

// Reads lines with read_line (buffer of `size`) until `count` were read.
std::vector<std::string> read_lines(int size, int count) {
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size));
  for (int i = 0; i < count; ++i) {
    r200::read_line(buf.data(), size);
    lines.emplace_back(buf.data());
  }
  return lines;
}

TEST(LineIoWords, EqualityAndPrefix) {
  EXPECT_TRUE(r200::str_equal("uci", "uci"));
  EXPECT_FALSE(r200::str_equal("uci", "uci "));
  EXPECT_FALSE(r200::str_equal("uci", "UCI"));
  EXPECT_FALSE(r200::str_equal("", "x"));
  EXPECT_TRUE(r200::str_equal("", ""));

  EXPECT_TRUE(r200::starts_with("createx", "create"));
  EXPECT_TRUE(r200::starts_with("create", "create"));
  EXPECT_FALSE(r200::starts_with("xcreate", "create"));
  EXPECT_FALSE(r200::starts_with("creat", "create"));
  EXPECT_TRUE(r200::starts_with("go", ""));
}

TEST_F(LineIo, ReadLineDropsLineEndsAndRefusesLongLinesWhole) {
  struct Case {
    std::string input;
    int size;
    std::vector<std::string> lines;
    std::string err;  // notes on standard error
  };
  const std::string x300(300, 'x');
  const std::string note255 = "line of 300 characters ignored: longer than 255\n";
  const Case cases[] = {
      {"uci\n", 256, {"uci"}, ""},
      {"uci\r\n", 256, {"uci"}, ""},
      {"uci", 256, {"uci"}, ""},  // last line without a newline
      {"\nquit\n", 256, {"", "quit"}, ""},
      {"a\r\rb\n", 256, {"a\r\rb"}, ""},
      // An over-long line is one line, refused whole: its tail never runs.
      {x300 + "\nisready\n", 256, {"", "isready"}, note255},
      {std::string(255, 'x') + "usermove e2e4\nquit\n", 256, {"", "quit"},
       "line of 268 characters ignored: longer than 255\n"},
      {x300 + "\r\nquit", 256, {"", "quit"}, note255},
      {x300, 256, {""}, note255},  // the last line, without a newline
      {std::string(255, 'y') + "\n", 256, {std::string(255, 'y')}, ""},
      {std::string(255, 'y') + "\r\n", 256, {std::string(255, 'y')}, ""},
      {std::string(255, 'y') + "\n", 255, {""},
       "line of 255 characters ignored: longer than 254\n"},
      {std::string(254, 'y') + "\r\r\n", 256, {std::string(254, 'y') + "\r"}, ""},
  };
  for (const Case& c : cases) {
    vp::set_input_string(c.input);
    vp::output_capture cap;
    EXPECT_EQ(read_lines(c.size, static_cast<int>(c.lines.size())), c.lines)
        << "input: " << c.input.substr(0, 20) << " size " << c.size;
    EXPECT_EQ(cap.err, c.err) << "input: " << c.input.substr(0, 20);
  }
}

TEST_F(LineIo, ReadStdinLineRefusesOverLongLinesWhole) {
  vp::set_input_string(std::string(70000, 'p') + "\r\nnext\n" + std::string(65535, 'q') + "\n");
  vp::output_capture cap;
  std::vector<char> buf(r200::stdin_line_size);
  r200::read_stdin_line(buf.data());
  EXPECT_EQ(std::string(buf.data()), "");
  EXPECT_EQ(cap.err, "line of 70000 characters ignored: longer than 65535\n");
  r200::read_stdin_line(buf.data());
  EXPECT_EQ(std::string(buf.data()), "next");
  r200::read_stdin_line(buf.data());
  EXPECT_EQ(std::string(buf.data()), std::string(65535, 'q'));
}

TEST_F(LineIo, EndOfInputEndsTheProcessWithCodeZero) {
  char buf[256];
  EXPECT_EXIT(
      {
        vp::set_input_string("uci");
        r200::read_line(buf, sizeof buf);
        if (!r200::str_equal(buf, "uci")) std::_Exit(5);
        r200::read_line(buf, sizeof buf);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        vp::set_input_string("");
        std::vector<char> big(r200::stdin_line_size);
        r200::read_stdin_line(big.data());
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        vp::set_input_string("go\n");
        r200::read_command_line(buf, sizeof buf);
        if (!r200::str_equal(buf, "go")) std::_Exit(5);
        r200::read_command_line(buf, sizeof buf);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LineIo, ReadErrorOnStandardInput) {
  // Reading a directory fails with EISDIR: a read error, not end of input.
  char buf[256];
  auto broken_input = [] {
    int dir = ::open("/", O_RDONLY | O_DIRECTORY);
    vp::set_input_fd(dir);
  };
  EXPECT_EXIT(
      {
        broken_input();
        r200::read_command_line(buf, sizeof buf);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(1), "^my_file_read_line\\(\\): fgets\\(\\): Is a directory\n$");
  EXPECT_EXIT(
      {
        broken_input();
        r200::read_line(buf, sizeof buf);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LineIo, FileLinesFromOtherStreamsAndFromStdin) {
  const char* text = "one\r\ntwo\nlong-line\n\nseven!!\r\nlast";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::rewind(f);
  char buf[8];
  std::vector<std::string> got;
  vp::output_capture cap;
  while (r200::my_file_read_line(f, buf, sizeof buf)) got.emplace_back(buf);
  std::fclose(f);
  // "long-line" does not fit in 7 characters: one empty line in its place.
  const std::vector<std::string> want = {"one", "two", "", "", "seven!!", "last"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(cap.err, "line of 9 characters ignored: longer than 7\n");

  vp::set_input_string(text);
  got.clear();
  cap.err.clear();
  while (r200::my_file_read_line(stdin, buf, sizeof buf)) got.emplace_back(buf);
  EXPECT_EQ(got, want);
  EXPECT_EQ(cap.err, "line of 9 characters ignored: longer than 7\n");
}

TEST_F(LineIo, SendWritesOneFlushedLine) {
  vp::output_capture cap;
  r200::send("id name %s %d", "Vesk", 200);
  r200::send("uciok");
  EXPECT_EQ(cap.out, "id name Vesk 200\nuciok\n");
  cap.out.clear();
  r200::send("info string %s", std::string(5000, 'i').c_str());
  EXPECT_EQ(cap.out.size(), 4096u);
  EXPECT_EQ(cap.out.back(), '\n');
}

TEST_F(LineIo, FatalWritesToStandardErrorAndExitsWithOne) {
  EXPECT_EXIT(r200::fatal("cannot open %s (%d)\n", "book.bin", 2), ::testing::ExitedWithCode(1),
              "^cannot open book.bin \\(2\\)\n$");
}

// --- A child reading a pipe as its standard input -------------------------

bool write_all(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one "\n"-terminated line; false when the pipe closes first.
bool read_echo(int fd, std::string& line) {
  line.clear();
  char c;
  for (;;) {
    ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
}

// The child polls until input is available, reads a line with read_line and
// echoes it, forever; end of input must end it with exit code 0.
[[noreturn]] void echo_child(int in_fd, int out_fd) {
  ::dup2(in_fd, 0);
  ::close(in_fd);
  vp::reset_input();
  for (;;) {
    long spins = 0;
    while (vp::input_available() == 0) {
      if (++spins > 50000) std::_Exit(3);  // pending input never seen
      ::usleep(100);
    }
    char buf[256];
    r200::read_line(buf, sizeof buf);
    if (!write_all(out_fd, std::string(buf) + "\n")) std::_Exit(2);
  }
}

TEST(LineIoPipe, ChunkedLinesArriveInOrderWithPollingBetweenReads) {
  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  std::fflush(nullptr);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    echo_child(to_child[0], from_child[1]);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // On an early failure: stop the child and restore SIGPIPE.
  struct child_guard {
    pid_t pid;
    void (*old_pipe)(int);
    bool reaped = false;
    ~child_guard() {
      if (!reaped) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
      ::signal(SIGPIPE, old_pipe);
    }
  } guard{pid, ::signal(SIGPIPE, SIG_IGN)};

  // Each step: the chunks of one write-out (sent with pauses so that they
  // arrive apart) and the lines the child must echo before the next step.
  struct Step {
    std::vector<std::string> chunks;
    std::vector<std::string> echoes;
  };
  const std::string x300(300, 'x');
  const std::vector<Step> steps = {
      {{"u", "ci", "\n"}, {"uci"}},
      {{"position st", "artpos moves e2e4\r", "\n"}, {"position startpos moves e2e4"}},
      {{"\n"}, {""}},
      {{"go infinite\nstop\nisready\r\n"}, {"go infinite", "stop", "isready"}},
      // An over-long line arriving in pieces is still one line, refused whole.
      {{x300.substr(0, 100), x300.substr(100) + "e2e4\n", "isready\n"}, {"", "isready"}},
      {{"qu", "it"}, {}},  // the last line has no newline
  };
  for (const Step& step : steps) {
    for (const std::string& chunk : step.chunks) {
      ASSERT_TRUE(write_all(to_child[1], chunk));
      ::usleep(2000);
    }
    for (const std::string& want : step.echoes) {
      std::string got;
      ASSERT_TRUE(read_echo(from_child[0], got)) << "waiting for " << want;
      EXPECT_EQ(got, want);
    }
  }
  ::close(to_child[1]);  // end of input
  std::string got;
  ASSERT_TRUE(read_echo(from_child[0], got));
  EXPECT_EQ(got, "quit");
  EXPECT_FALSE(read_echo(from_child[0], got)) << "unexpected: " << got;
  ::close(from_child[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  guard.reaped = true;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
