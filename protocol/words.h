// Reading the words and numbers of a protocol line: the text and the number
// after a command word, the next word of a line (blanks separate words), the
// next token of a UCI line (blanks, tabs, carriage returns and newlines
// separate them), and numbers read at full width and then cut to the 32-bit
// field they go into.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vesk::protocol {

// The text after the first `n` characters, or "" for a shorter line.
inline const char* text_after(const char* line, std::size_t n) {
  return std::strlen(line) >= n ? line + n : "";
}

// The decimal number after the first `word` characters (blanks skipped, 0
// when there is none), at full width.
inline long long number_after(const char* line, std::size_t word) {
  if (std::strlen(line) < word) return 0;
  return std::strtoll(line + word, nullptr, 10);
}

// A number cut to the 32-bit field it goes into.
inline std::int32_t to_i32(long long n) {
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(n);
}

// The next blank-separated word from *at, which then stands after it.
inline std::string next_word(const char*& at) {
  while (*at == ' ' || *at == '\t') ++at;
  const char* start = at;
  while (*at && *at != ' ' && *at != '\t') ++at;
  return std::string(start, at);
}

// A whole word as a number in `base`; false when the word is empty, holds
// anything else or is out of range.
inline bool whole_number(const std::string& word, int base, long long* out) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(word.c_str(), &end, base);
  if (errno != 0 || end == word.c_str() || *end != '\0') return false;
  *out = n;
  return true;
}

// The UCI word cutter: the next token of the text from *cursor (blanks,
// tabs, carriage returns and newlines separate tokens); empty at the end.
inline std::string next_token(const char*& cursor) {
  while (*cursor && std::strchr(" \t\r\n", *cursor)) ++cursor;
  const char* start = cursor;
  while (*cursor && !std::strchr(" \t\r\n", *cursor)) ++cursor;
  return std::string(start, cursor);
}

// A token as a number at full width, cut to 32 bits; 0 when it is none.
inline std::int32_t number_of(const std::string& word) {
  return to_i32(std::strtoll(word.c_str(), nullptr, 10));
}

}  // namespace vesk::protocol
