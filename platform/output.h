// Output of every release: each write goes straight to standard output (or
// standard error) and is flushed, so an interface sees every line at once.
// Tests can redirect both streams into strings.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

namespace vesk::platform {

void write_out(std::string_view text);
// Diagnostics for standard error; left out when standard error is the same
// pipe as standard output (a GUI that reads both as one protocol stream).
void write_err(std::string_view text);
bool errors_share_the_protocol_pipe();
// printf-style helpers over write_out / write_err.
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void err_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Format into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same over a va_list (for printf-style wrappers elsewhere).
std::string vformat(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));

// Redirect output into strings (nullptr restores the real stream).
void set_output_capture(std::string* out, std::string* err = nullptr);

// RAII capture for tests.
class output_capture {
 public:
  output_capture() { set_output_capture(&out, &err); }
  ~output_capture() { set_output_capture(nullptr, nullptr); }
  output_capture(const output_capture&) = delete;
  output_capture& operator=(const output_capture&) = delete;
  std::string out;
  std::string err;
};

}  // namespace vesk::platform
