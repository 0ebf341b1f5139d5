/*
 * Reads text lines from standard input or a file, writes formatted lines, and offers small helpers
 * for splitting and comparing words. Standard input goes through the platform reader, and line
 * ends are stripped before the caller sees the text. A line longer than the buffer arrives in
 * pieces over successive calls. End of input ends the process in read_line and read_command_line,
 * while my_file_read_line reports it as false.
 */
#include "shell/line_io.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input.h"
#include "platform/output.h"

namespace vesk::shell {

bool uci_mode = false;

void reset_line_io_state() { uci_mode = false; }

namespace {

void drop_line_end(char* buffer) {
  std::size_t n = std::strlen(buffer);
  // A carriage return goes only together with a newline: "go\r\n" becomes "go", while a piece cut
  // off before its newline keeps all its bytes.
  if (n > 0 && buffer[n - 1] == '\n') {
    buffer[--n] = '\0';
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
  }
}

// fgets on standard input: at most size - 1 bytes up to and including the
// first newline.  False when nothing could be read.
bool read_stdin_part(char* buffer, int size) {
  if (size <= 0) return false;
  std::string part;
  if (!platform::read_line_part(part, static_cast<std::size_t>(size - 1))) {
    buffer[0] = '\0';
    return false;
  }
  // The part holds at most size - 1 bytes, which leaves room for the terminator.
  std::memcpy(buffer, part.data(), part.size());
  buffer[part.size()] = '\0';
  return true;
}

}  // namespace

void fatal(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = platform::vformat(format, ap);
  va_end(ap);
  platform::write_err(text);
  std::exit(1);
}

void read_line(char* buffer, int size) {
  if (!read_stdin_part(buffer, size)) std::exit(0);
  drop_line_end(buffer);
}

void read_stdin_line(char* buffer) { read_line(buffer, stdin_line_size); }

bool my_file_read_line(std::FILE* stream, char* buffer, int size) {
  if (size <= 0) return false;
  if (stream == stdin) {
    if (!read_stdin_part(buffer, size)) {
      if (platform::stdin_error())
        fatal("my_file_read_line(): fgets(): %s\n",
              std::strerror(platform::input_error_number()));
      return false;
    }
  } else if (std::fgets(buffer, size, stream) == nullptr) {
    buffer[0] = '\0';
    if (std::feof(stream) || !std::ferror(stream)) return false;
    fatal("my_file_read_line(): fgets(): %s\n", std::strerror(errno));
  }
  drop_line_end(buffer);
  return true;
}

void read_command_line(char* buffer, int size) {
  if (!my_file_read_line(stdin, buffer, size)) std::exit(0);
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::string w;
  // Runs of blanks and tabs make no empty words: " go  depth" gives "go" and "depth".
  for (const char c : line) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w.push_back(c);
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

bool str_equal(std::string_view a, std::string_view b) { return a == b; }

bool starts_with(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

void send(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string line = platform::vformat(format, ap);
  va_end(ap);
  // Cutting before the newline is added keeps even an overlong line terminated, at 4096 bytes at
  // most.
  if (line.size() > 4095) line.resize(4095);
  line += '\n';
  platform::write_out(line);
}

}  // namespace vesk::shell
