/*
 * Reads lines into fixed buffers and splits or compares text. read_file_line counts the full
 * length of a line while storing only a bounded part, and store_whole_line decides by that count
 * whether to copy or refuse it. A refused line still returns true, so the caller can read on.
 */
#include "core/text_lines.h"

#include <cstring>
#include <string>

#include "platform/output.h"

namespace vesk::core {

namespace {

void note_refused(std::size_t length, int size) {
  platform::err_printf("line of %zu characters ignored: longer than %d\n", length,
                       size - 1);
}

}  // namespace

void store_whole_line(const std::string& line, std::size_t length, char* buffer, int size) {
  if (length > static_cast<std::size_t>(size - 1)) {
    note_refused(length, size);
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\0';
}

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
    // One character beyond the limit is kept so that a trailing '\r' can still be dropped: with
    // size 8, seven characters and '\r' fit.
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
  store_whole_line(line, length, buffer, size);
  return true;
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::string w;
  for (const char c : line) {
    // Runs of blanks give no empty words.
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
  // substr clips at the end of text, so a text shorter than prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace vesk::core
