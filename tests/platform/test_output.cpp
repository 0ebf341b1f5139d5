// Diagnostics on standard error never reach a GUI that reads standard
// output and standard error as one protocol stream.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/output.h"

namespace {

// Runs a child whose standard output goes to one pipe and whose standard
// error goes to the same pipe (shared) or to /dev/null; returns what the
// pipe received.
std::string child_output(bool shared) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    if (shared) {
      dup2(fds[1], 2);
    } else {
      FILE* null = std::fopen("/dev/null", "w");
      dup2(fileno(null), 2);
    }
    close(fds[0]);
    close(fds[1]);
    vesk::platform::write_err("\"Vesk200.ini\" not found.\n\n");
    vesk::platform::write_out("line\n");
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got;
}

TEST(Output, DiagnosticsStayOutOfASharedProtocolPipe) {
  EXPECT_EQ(child_output(true), "line\n");
  EXPECT_EQ(child_output(false), "line\n");
}

TEST(Output, DiagnosticsReachASeparateStandardError) {
  int out[2], err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    vesk::platform::write_err("\"Vesk200.ini\" not found.\n\n");
    _exit(0);
  }
  close(out[1]);
  close(err[1]);
  std::string got;
  char buf[256];
  ssize_t n;
  while ((n = read(err[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(got, "\"Vesk200.ini\" not found.\n\n");
}

}  // namespace
