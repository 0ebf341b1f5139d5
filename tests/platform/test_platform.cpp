// Linux platform layer: the input reader and its poll, clocks, library
// loading and path conversion.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/line_io.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "protocol/epd.h"
#include "temp_dir.h"

namespace vp = vesk::platform;

namespace {

class PlatformInput : public ::testing::Test {
 protected:
  void TearDown() override {
    vp::reset_input();
    for (int fd : fds_) ::close(fd);
  }
  // A pipe whose read end feeds the reader; returns the write end.
  int pipe_into_reader() {
    int p[2];
    EXPECT_EQ(::pipe(p), 0);
    fds_.push_back(p[0]);
    vp::set_input_fd(p[0]);
    return p[1];
  }
  std::vector<int> fds_;
};

std::vector<std::string> all_lines() {
  std::vector<std::string> lines;
  std::string line;
  while (vp::read_line(line)) lines.push_back(line);
  return lines;
}

TEST_F(PlatformInput, LineEndsAreDroppedAndNothingElse) {
  struct Case {
    const char* input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"uci\n", {"uci"}},
      {"uci", {"uci"}},
      {"uci\r\n", {"uci"}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\n", {"a\rb"}},
      {"tail\r", {"tail\r"}},
      {"\n\r\n", {"", ""}},
      {" go \n\nstop", {" go ", "", "stop"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    vp::set_input_string(c.input);
    EXPECT_EQ(all_lines(), c.lines) << "input: " << c.input;
    EXPECT_FALSE(vp::stdin_error());
  }
}

TEST_F(PlatformInput, LimitedLinesAreWholeOrRefusedAndShareTheBufferWithBytes) {
  vp::set_input_string("abcdef\nabcd\r\nxy\nz");
  std::string line = "old";
  std::size_t length = 0;
  ASSERT_TRUE(vp::read_line_limited(line, 4, &length));
  EXPECT_EQ(line, "");  // too long: refused whole, the tail is gone with it
  EXPECT_EQ(length, 6u);
  ASSERT_TRUE(vp::read_line_limited(line, 4, &length));
  EXPECT_EQ(line, "abcd");
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(vp::read_byte(), 'x');
  EXPECT_EQ(vp::input_available(), 3);  // "y\nz" still buffered
  ASSERT_TRUE(vp::read_line(line));
  EXPECT_EQ(line, "y");
  EXPECT_EQ(vp::read_byte(), 'z');
  EXPECT_EQ(vp::read_byte(), -1);
  EXPECT_FALSE(vp::read_line_limited(line, 4, &length));
  EXPECT_EQ(vp::input_available(), 1);  // end of input counts as input
}

TEST_F(PlatformInput, OverLongLinesFromAPipeAreOneLine) {
  // A line of a megabyte, written in pieces, then a short one: the first
  // comes back refused with its full length, the second as it stands.
  const int w = pipe_into_reader();
  const std::string big(1 << 20, 'x');
  std::string got;
  std::size_t length = 0;
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (std::size_t at = 0; at < big.size(); at += 1000)
      if (::write(w, big.data() + at, std::min<std::size_t>(1000, big.size() - at)) <= 0)
        std::_Exit(1);
    const char tail[] = "\r\nusermove e2e4\r\n";
    std::_Exit(::write(w, tail, sizeof tail - 1) > 0 ? 0 : 1);
  }
  ::close(w);
  ASSERT_TRUE(vp::read_line_limited(got, 255, &length));
  EXPECT_EQ(got, "");
  EXPECT_EQ(length, big.size());
  ASSERT_TRUE(vp::read_line_limited(got, 255, &length));
  EXPECT_EQ(got, "usermove e2e4");
  EXPECT_FALSE(vp::read_line_limited(got, 255, &length));
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PlatformInput, PollSeesBufferedBytesEmptyPipeAndHangUp) {
  int w = pipe_into_reader();
  EXPECT_EQ(vp::input_available(), 0);  // open and empty: no blocking
  ASSERT_EQ(::write(w, "ab\ncd", 5), 5);
  EXPECT_GT(vp::input_available(), 0);
  std::string line;
  ASSERT_TRUE(vp::read_line(line));
  EXPECT_EQ(line, "ab");
  // "cd" was read ahead with "ab": the pipe is empty but the bytes count.
  EXPECT_EQ(vp::input_available(), 2);
  ::close(w);
  ASSERT_TRUE(vp::read_line(line));
  EXPECT_EQ(line, "cd");
  EXPECT_EQ(vp::input_available(), 1);  // hang-up counts as input
  EXPECT_FALSE(vp::read_line(line));
  EXPECT_FALSE(vp::stdin_error());
  EXPECT_EQ(vp::read_byte(), -1);
}

TEST_F(PlatformInput, ClosedEmptyPipeCountsAsInputAndReadsAsEnd) {
  ::close(pipe_into_reader());
  EXPECT_EQ(vp::input_available(), 1);
  std::string line;
  EXPECT_FALSE(vp::read_line(line));
  EXPECT_FALSE(vp::stdin_error());
}

TEST_F(PlatformInput, ReadErrorIsToldApartFromEndOfInput) {
  int dir = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  fds_.push_back(dir);
  vp::set_input_fd(dir);
  std::string line;
  EXPECT_FALSE(vp::read_line(line));
  EXPECT_TRUE(vp::stdin_error());
  EXPECT_EQ(vp::input_error_number(), EISDIR);
  EXPECT_EQ(vp::input_available(), 1);
  vp::reset_input();
  EXPECT_FALSE(vp::stdin_error());
}

class PlatformClock : public ::testing::Test {
 protected:
  void TearDown() override { vp::set_clock_source(nullptr); }
};

TEST_F(PlatformClock, FakeClockReplacesAllClocksAndIsRemovable) {
  vp::fake_clock fake;
  fake.wall = 1.5;
  fake.cpu = 0.25;
  fake.calendar = 1000000000.0;
  vp::set_clock_source(&fake);
  EXPECT_EQ(vp::wall_seconds(), 1.5);
  EXPECT_EQ(vp::cpu_seconds(), 0.25);
  EXPECT_EQ(vp::calendar_seconds(), 1000000000.0);
  EXPECT_EQ(vp::ms_clock(), 1500u);
  fake.advance(2.0);
  EXPECT_EQ(vp::wall_seconds(), 3.5);
  EXPECT_EQ(vp::ms_clock(), 3500u);
  // 4,294,968 s is 704 ms past one wrap of the 32-bit counter.
  fake.wall = 4294968.0;
  EXPECT_EQ(vp::ms_clock(), 704u);

  vp::set_clock_source(nullptr);
  EXPECT_NE(vp::calendar_seconds(), 1000000000.0);
  double w1 = vp::wall_seconds();
  double w2 = vp::wall_seconds();
  EXPECT_LE(w1, w2);
  EXPECT_GE(vp::cpu_seconds(), 0.0);
  EXPECT_GT(vp::calendar_seconds(), 1.5e9);  // after 2017
}

TEST(PlatformPath, NativePathTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"c:\\egbb\\", "./egbb/"},
      {"C:\\egbb\\egbbdll.dll", "./egbb/egbbdll.dll"},
      {"z:/books/main.bin", "./books/main.bin"},
      {"d:", "."},
      {"d:\\", "./"},
      {"e:book.bin", "./book.bin"},
      {"..\\bitbases\\", "../bitbases/"},
      {"/opt/egbb/", "/opt/egbb/"},
      {"book.bin", "book.bin"},
      {"1:\\x", "1:/x"},
      {"ab:c", "ab:c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vp::native_path(c.in), c.out) << c.in;
}

TEST(PlatformLibrary, OnlyExplicitPathsAreLoaded) {
  // Names without a "/" are refused even when the system would find them.
  for (const std::string& name :
       {std::string("libc.so.6"), std::string(""),
        std::string(38, ' ') + "egbbdll.dll"})
    EXPECT_EQ(vp::load_library(name), nullptr) << "'" << name << "'";
  EXPECT_EQ(vp::load_library("./no-such-dir/egbbdll.dll"), nullptr);
  EXPECT_EQ(vp::find_symbol(nullptr, "strlen"), nullptr);
  vp::free_library(nullptr);

  // The C library by its full path: a present and a missing symbol.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&::getpid), &info), 0);
  ASSERT_NE(info.dli_fname, nullptr);
  std::string libc_path = info.dli_fname;
  ASSERT_NE(libc_path.find('/'), std::string::npos);
  void* lib = vp::load_library(libc_path);
  ASSERT_NE(lib, nullptr) << libc_path;
  EXPECT_NE(vp::find_symbol(lib, "strlen"), nullptr);
  EXPECT_EQ(vp::find_symbol(lib, "vesk_no_such_symbol"), nullptr);
  vp::free_library(lib);
}

// Runs fn in a child process that is killed after a few seconds: 1 when fn
// answered true, 0 when false, 2 when the child was killed, crashed or left
// by another way (exit).  A call that blocks thus fails the test instead of
// hanging it.
int in_child_within_seconds(const std::function<bool()>& fn, unsigned seconds = 5) {
  constexpr int answered_true = 40, answered_false = 41;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    std::_Exit(fn() ? answered_true : answered_false);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 2;
  if (WEXITSTATUS(status) == answered_true) return 1;
  return WEXITSTATUS(status) == answered_false ? 0 : 2;
}

// A directory of its own with every kind of name a hostile setup can give.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::FILE* f = std::fopen((dir_ + "plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("one line\n", f);
    std::fclose(f);
    ASSERT_EQ(::mkfifo((dir_ + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir_ + "dir").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir_ + "zero").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/urandom", (dir_ + "urandom").c_str()), 0);
    ASSERT_EQ(::symlink("plain", (dir_ + "link-to-plain").c_str()), 0);
    ASSERT_EQ(::symlink("nothing-here", (dir_ + "dangling").c_str()), 0);
  }
  vesk::testing::temp_dir tmp_{"vesk-files"};
  std::string dir_ = tmp_.path() + "/";
};

TEST_F(PlatformFiles, OnlyRegularFilesOpenAndNothingBlocks) {
  struct Case {
    std::string name;
    bool opens;
  };
  const std::vector<Case> cases = {
      {dir_ + "plain", true},     {dir_ + "link-to-plain", true}, {dir_ + "fifo", false},
      {dir_ + "dir", false},      {dir_ + "zero", false},         {dir_ + "urandom", false},
      {dir_ + "dangling", false}, {dir_ + "missing", false},      {"/dev/null", false},
      {"/dev/zero", false},       {"", false},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"r", "rb"}) {
      const int got = in_child_within_seconds([&] {
        std::FILE* f = vp::open_regular_file(c.name, mode);
        if (f == nullptr) return false;
        std::fclose(f);
        return true;
      });
      EXPECT_EQ(got, c.opens ? 1 : 0) << c.name << " mode " << mode;
    }
    const int got = in_child_within_seconds([&] {
      long long size = -1;
      const int fd = vp::open_regular_fd(c.name, &size);
      if (fd < 0) return false;
      ::close(fd);
      return size == 9;
    });
    EXPECT_EQ(got, c.opens ? 1 : 0) << c.name << " as descriptor";
  }
}

TEST_F(PlatformFiles, RefusalsAreNotMistakenForAbsence) {
  errno = 0;
  EXPECT_EQ(vp::open_regular_file(dir_ + "dir", "r"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(vp::open_regular_file(dir_ + "missing", "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(vp::open_regular_file(dir_ + "plain", "r+"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(vp::open_regular_file(dir_ + "plain", nullptr), nullptr);
}

TEST_F(PlatformFiles, OpenedFileReadsInBlockingModeFromItsStart) {
  std::FILE* f = vp::open_regular_file(dir_ + "link-to-plain", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(::fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, 0);
  char line[32];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "one line\n");
  std::fclose(f);
}

TEST_F(PlatformFiles, WritingCreatesTruncatesOrAppendsRegularFilesOnly) {
  const std::string out = dir_ + "out.bin";
  for (const char* mode : {"w", "wb", "a", "ab"}) {
    std::FILE* f = vp::open_regular_file(out, mode);
    ASSERT_NE(f, nullptr) << mode;
    std::fputs("ab", f);
    std::fclose(f);
  }
  EXPECT_EQ(std::filesystem::file_size(out), 6u);  // "wb" truncated, both "a" appended
  // A FIFO (with or without a reader), a directory or a device is no file
  // to write: refused at once.
  for (const std::string& name : {dir_ + "fifo", dir_ + "dir", std::string("/dev/null")}) {
    const int got = in_child_within_seconds([&] {
      std::FILE* f = vp::open_regular_file(name, "wb");
      if (f) std::fclose(f);
      return f != nullptr;
    });
    EXPECT_EQ(got, 0) << name;
  }
  const int reader = ::open((dir_ + "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(vp::open_regular_file(dir_ + "fifo", "w"), nullptr);
  ::close(reader);
}

TEST_F(PlatformFiles, LibraryLoaderRefusesWhatIsNoRegularFile) {
  for (const std::string& name : {dir_ + "fifo", dir_ + "dir", dir_ + "zero", dir_ + "plain"}) {
    const int got = in_child_within_seconds([&] { return vp::load_library(name) != nullptr; });
    EXPECT_EQ(got, 0) << name;
  }
}

// An EPD suite that is no regular file cannot be opened: its message and
// the engine goes on (no wait on a FIFO, no fatal read error on a
// directory).  A read error on a file already open is no fatal error either:
// the line reader answers false and leaves the error for the caller.
TEST_F(PlatformFiles, SuiteThatCannotBeReadIsReportedAndTheEngineGoesOn) {
  for (const std::string& name : {dir_ + "dir", dir_ + "fifo", dir_ + "zero", dir_ + "missing"}) {
    const int got = in_child_within_seconds([&] {
      vp::output_capture cap;
      const int lines = vesk::protocol::load_epd(name.c_str());
      return lines == -1 && cap.out == name + "\ncannot open file: " + name + "\n";
    });
    EXPECT_EQ(got, 1) << name;
  }
  {
    vp::output_capture cap;
    EXPECT_EQ(vesk::protocol::load_epd((dir_ + "plain").c_str()), 1);
  }

  const int fd = ::open((dir_ + "dir").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::FILE* stream = ::fdopen(fd, "r");
  ASSERT_NE(stream, nullptr);
  char buf[64] = "x";
  const int got = in_child_within_seconds([&] {
    return !vesk::protocol::my_file_read_line(stream, buf, sizeof buf) && std::ferror(stream) != 0 &&
           buf[0] == '\0';
  });
  EXPECT_EQ(got, 1);
  std::fclose(stream);
}

}  // namespace

// Large tables (1 MB and more): 2 MB-aligned, zeroed; clearing one gives zeroes everywhere
// asked for (whole pages handed back, the tail written) and leaves the bytes
// beyond alone; a small block (calloc) is cleared by writing.
TEST(PlatformMemory, TablesComeZeroedAndClearToZero) {
  for (const std::size_t bytes : {std::size_t{4} << 20, (std::size_t{3} << 20) + 1000,
                                  std::size_t{1835008} + 24, (std::size_t{512} << 10) + 24,
                                  std::size_t{5000}}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<unsigned char*>(vp::alloc_table(bytes, 1));
    ASSERT_NE(block, nullptr);
    if (bytes >= (std::size_t{1} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u);
    }
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char c) { return c == 0; }));
    std::memset(block, 0xA5, bytes);
    const std::size_t cleared = bytes - 7;  // a tail that is no whole page
    vp::zero_table(block, cleared);
    EXPECT_TRUE(std::all_of(block, block + cleared, [](unsigned char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(block + cleared, block + bytes, [](unsigned char c) { return c == 0xA5; }));
    std::memset(block, 0x5A, 100);  // usable again after the clear
    EXPECT_EQ(block[99], 0x5A);
    vp::zero_table(block, bytes);
    EXPECT_EQ(block[99], 0);
    vp::free_table(block);
  }
  vp::zero_table(nullptr, 100);  // nothing
}
