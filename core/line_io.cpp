#include "core/line_io.h"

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

void note_refused(std::size_t length, int size) {
  platform::err_printf("line of %zu characters ignored: longer than %d\n", length,
                       size - 1);
}

// Copies a line that was read whole into buffer, or leaves the buffer empty
// when it does not fit (the line is refused whole, never cut in two).
void store_line(const std::string& line, std::size_t length, char* buffer, int size) {
  if (length > static_cast<std::size_t>(size - 1)) {
    note_refused(length, size);
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\0';
}

// One whole line of standard input into buffer (at most size - 1
// characters, line end dropped).  False when nothing could be read.
bool read_stdin_whole(char* buffer, int size) {
  if (size <= 0) return false;
  std::string line;
  std::size_t length = 0;
  if (!platform::read_line_limited(line, static_cast<std::size_t>(size - 1), &length)) {
    buffer[0] = '\0';
    return false;
  }
  store_line(line, length, buffer, size);
  return true;
}

}  // namespace

bool read_file_line(std::FILE* stream, char* buffer, int size) {
  if (size <= 0) return false;
  const std::size_t max_chars = static_cast<std::size_t>(size - 1);
  std::string line;
  std::size_t length = 0;
  int last = -1;
  bool newline = false;
  for (int c; (c = std::getc(stream)) != EOF;) {
    if (c == '\n') {
      newline = true;
      break;
    }
    if (line.size() <= max_chars) line.push_back(static_cast<char>(c));
    ++length;
    last = c;
  }
  if (length == 0 && !newline) {
    buffer[0] = '\0';
    return false;
  }
  if (newline && last == '\r') {
    --length;
    if (line.size() > length) line.resize(length);
  }
  store_line(line, length, buffer, size);
  return true;
}

void fatal(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = platform::vformat(format, ap);
  va_end(ap);
  platform::write_err(text);
  std::exit(1);
}

void read_line(char* buffer, int size) {
  if (!read_stdin_whole(buffer, size)) std::exit(0);
}

void read_stdin_line(char* buffer) { read_line(buffer, stdin_line_size); }

bool my_file_read_line(std::FILE* stream, char* buffer, int size) {
  if (size <= 0) return false;
  if (stream == stdin) {
    if (!read_stdin_whole(buffer, size)) {
      if (platform::stdin_error())
        fatal("my_file_read_line(): fgets(): %s\n",
              std::strerror(platform::input_error_number()));
      return false;
    }
    return true;
  }
  // A file that fails to read is the caller's to report (ferror tells it
  // from the end of the file); it never ends the process.
  if (!read_file_line(stream, buffer, size)) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

void read_command_line(char* buffer, int size) {
  if (!my_file_read_line(stdin, buffer, size)) std::exit(0);
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::string w;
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
  return text.substr(0, prefix.size()) == prefix;
}

void send(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string line = platform::vformat(format, ap);
  va_end(ap);
  if (line.size() > 4095) line.resize(4095);
  line += '\n';
  platform::write_out(line);
}

}  // namespace vesk::shell
