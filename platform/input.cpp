#include "platform/input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace vesk::platform {
namespace {

struct input_state {
  int fd = 0;
  bool from_string = false;  // buf holds all there is; no descriptor
  std::string buf;
  std::size_t pos = 0;       // first unread byte of buf
  bool at_end = false;
  int error = 0;
};

input_state g_in;

std::size_t buffered() { return g_in.buf.size() - g_in.pos; }

// Forgets consumed bytes so the buffer does not grow without bound.
// Unread bytes keep their order; positions relative to pos stay valid.
void compact() {
  if (g_in.pos == g_in.buf.size()) {
    g_in.buf.clear();
    g_in.pos = 0;
  } else if (g_in.pos >= 65536) {
    g_in.buf.erase(0, g_in.pos);
    g_in.pos = 0;
  }
}

// Blocks until more bytes are buffered.  False at end of input or on error.
bool fill() {
  if (g_in.at_end) return false;
  if (g_in.from_string) {
    g_in.at_end = true;
    return false;
  }
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(g_in.fd, chunk, sizeof chunk);
    if (n > 0) {
      compact();
      g_in.buf.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      g_in.at_end = true;
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A non-blocking descriptor: wait for it like a blocking read would.
      pollfd p{g_in.fd, POLLIN, 0};
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    g_in.error = errno;
    g_in.at_end = true;
    return false;
  }
}

void restart(int fd, bool from_string, std::string data) {
  g_in = input_state{};
  g_in.fd = fd;
  g_in.from_string = from_string;
  g_in.buf = std::move(data);
}

}  // namespace

bool read_line_limited(std::string& out, std::size_t max_chars, std::size_t* length) {
  out.clear();
  std::size_t dropped = 0;  // bytes of an over-long line already let go
  std::size_t scanned = 0;  // bytes after pos known to hold no newline
  bool any = false;
  bool newline = false;
  std::size_t take = 0;     // bytes of the line still buffered (newline excluded)
  for (;;) {
    const std::size_t avail = buffered();
    const char* start = g_in.buf.data() + g_in.pos;
    const void* nl = std::memchr(start + scanned, '\n', avail - scanned);
    if (nl != nullptr) {
      take = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      newline = true;
      any = true;
      break;
    }
    if (avail >= 2 && avail - 2 > max_chars) {
      // Too long whatever follows: let go of all but the last byte, which
      // may be the "\r" of a "\r\n" still to come.
      dropped += avail - 1;
      g_in.pos += avail - 1;
      scanned = 1;
      any = true;
    } else {
      scanned = avail;
    }
    if (!fill()) {
      take = buffered();
      any = any || take > 0;
      break;
    }
  }
  if (!any) return false;
  const char* start = g_in.buf.data() + g_in.pos;
  std::size_t content = take;
  if (newline && content > 0 && start[content - 1] == '\r') --content;
  const std::size_t total = dropped + content;
  if (length != nullptr) *length = total;
  if (total <= max_chars) out.assign(start, content);
  g_in.pos += take + (newline ? 1 : 0);
  return true;
}

bool read_line(std::string& out) { return read_line_limited(out, std::string::npos, nullptr); }

int read_byte() {
  if (buffered() == 0 && !fill()) return -1;
  return static_cast<unsigned char>(g_in.buf[g_in.pos++]);
}

int input_available() {
  std::size_t n = buffered();
  if (n > 0) return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
  if (g_in.at_end || g_in.from_string) return 1;
  pollfd p{g_in.fd, POLLIN, 0};
  int r = ::poll(&p, 1, 0);
  if (r < 0) return errno == EINTR ? 0 : 1;
  return r > 0 ? 1 : 0;
}

bool stdin_error() { return g_in.error != 0; }
int input_error_number() { return g_in.error; }

void set_input_fd(int fd) { restart(fd, false, std::string()); }
void set_input_string(std::string data) { restart(-1, true, std::move(data)); }
void reset_input() { restart(0, false, std::string()); }

}  // namespace vesk::platform
