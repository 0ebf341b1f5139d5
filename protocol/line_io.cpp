#include "protocol/line_io.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text_lines.h"
#include "platform/input.h"
#include "platform/output.h"

namespace vesk::protocol {

namespace {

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
  core::store_whole_line(line, length, buffer, size);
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
  if (!core::read_file_line(stream, buffer, size)) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

void read_command_line(char* buffer, int size) {
  if (!my_file_read_line(stdin, buffer, size)) std::exit(0);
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

}  // namespace vesk::protocol
