#include "platform/output.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vesk::platform {
namespace {
std::string* g_out_capture = nullptr;
std::string* g_err_capture = nullptr;
}  // namespace

std::string vformat(const char* fmt, va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  if (n < 0) {
    va_end(ap2);
    return std::string();
  }
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(ap2);
    return std::string(small, static_cast<size_t>(n));
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, ap2);
  va_end(ap2);
  return std::string(big.data(), static_cast<size_t>(n));
}

void write_out(std::string_view text) {
  if (g_out_capture) {
    g_out_capture->append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// True when standard error is the very pipe or socket that carries the
// protocol on standard output, as a GUI sets it up when it reads both
// streams as one.  Diagnostics written there would reach the GUI as if they
// were protocol lines (xboard takes a "... not found." among an engine's
// first lines for a failed start and waits for ever), so they are left out.
bool errors_share_the_protocol_pipe() {
  static const bool shared = [] {
    struct stat out {}, err {};
    if (fstat(1, &out) != 0 || fstat(2, &err) != 0) return false;
    const bool stream = S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode);
    return stream && out.st_dev == err.st_dev && out.st_ino == err.st_ino;
  }();
  return shared;
}

void write_err(std::string_view text) {
  if (g_err_capture) {
    g_err_capture->append(text);
    return;
  }
  if (errors_share_the_protocol_pipe()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void out_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  write_out(s);
}

void err_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  write_err(s);
}

std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  return s;
}

void set_output_capture(std::string* out, std::string* err) {
  g_out_capture = out;
  g_err_capture = err;
}

}  // namespace vesk::platform
