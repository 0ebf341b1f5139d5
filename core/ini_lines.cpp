/*
 * Reads settings lines with fixed columns. read_ini_lines passes each line to a callback, which
 * can test the key with ini_key_is and take the value with ini_number or ini_word. Both value
 * readers go through value_text, so they agree on where a value starts and find none in a line of
 * ten characters or fewer.
 */
#include "core/ini_lines.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/text_lines.h"
#include "platform/file.h"
#include "platform/output.h"

namespace vesk::core {
namespace {

constexpr std::size_t key_columns = 9;
constexpr std::size_t value_column = 10;

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view value_text(std::string_view line) {
  if (line.size() <= value_column) return {};
  std::string_view v = line.substr(value_column);
  std::size_t i = 0;
  while (i < v.size() && is_blank(v[i])) ++i;
  return v.substr(i);
}

}  // namespace

bool read_ini_lines(const char* file_name,
                    const std::function<void(std::string_view line)>& on_line) {
  const char* name = file_name ? file_name : "";
  // A FIFO, a device or a directory under the name is no configuration.
  std::FILE* f = platform::open_regular_file(name, "r");
  if (f == nullptr) {
    platform::err_printf("\"%s\" not found.\n\n", name);
    return false;
  }
  char line[ini_line_size];
  while (read_file_line(f, line, sizeof line)) {
    if (line[0] == '#') continue;
    // The view points into the buffer that the next read overwrites, so on_line must copy what it
    // keeps.
    on_line(std::string_view(line));
  }
  std::fclose(f);
  return true;
}

bool ini_key_is(std::string_view line, std::string_view key) {
  // A key shorter than nine characters matches only a line that is just as short, so such keys
  // need padding with blanks.
  return line.substr(0, key_columns) == key.substr(0, key_columns);
}

long long ini_number(std::string_view line) {
  std::string text(value_text(line));
  return std::strtoll(text.c_str(), nullptr, 10);  // saturates when huge
}

std::string ini_word(std::string_view line) {
  std::string_view v = value_text(line);
  std::size_t n = 0;
  while (n < v.size() && !is_blank(v[n])) ++n;
  return std::string(v.substr(0, n));
}

bool path_is_blank(std::string_view path) {
  for (char c : path)
    if (!is_blank(c)) return false;
  return true;
}

}  // namespace vesk::core
