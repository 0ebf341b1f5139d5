/*
 * Supplies the text steps behind apply_ini_line and the file loop behind read_ini_table. For each
 * line the table code tests the key, cuts off the value text and converts it by the key's kind.
 * The converters know nothing of ranges: without a usable number they return nullopt, and the
 * caller applies the key's refusal rule.
 */
#include "core/ini_table.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text_lines.h"
#include "platform/file.h"
#include "platform/output.h"

namespace vesk::core {
namespace ini_detail {
namespace {

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::int64_t> integer_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  constexpr std::int64_t cap = INT64_MAX / 10;
  std::int64_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (v > cap) {
      v = INT64_MAX;  // far outside every range: saturate
      continue;
    }
    v = v * 10 + (text[i] - '0');
  }
  // Text after the digits is ignored, so "3.7" reads as 3. A saturated value negates to
  // -INT64_MAX, which still fits.
  return negative ? -v : v;
}

std::optional<float> real_value(std::string_view text) {
  const std::string s(text);  // strtof needs the terminating zero
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // end stays at the start when nothing was converted. Infinity, NaN and overflowing numbers such
  // as "1e99" are refused too, so range tests see finite values only.
  if (end == s.c_str() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string first_word(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  std::size_t n = 0;
  while (i + n < text.size() && !is_blank(text[i + n])) ++n;
  return std::string(text.substr(i, n));
}

std::string_view value_text(std::string_view line, std::string_view key) {
  const std::size_t start = key.size() + 1;
  // With key "hash", "hash=64" is cut at 5 and gives "64", but "hash = 64" gives "= 64", which
  // integer_value refuses. The size test keeps substr from throwing on a start past the end.
  return line.size() > start ? line.substr(start) : std::string_view();
}

bool line_begins_with(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

void echo_word(const char* echo, const std::string& word) {
  platform::write_out(std::string(echo) + word + "\n");
}

}  // namespace ini_detail

// On failure on_line is never called, so the settings stay as they were.
bool for_each_settings_line(const char* file_name,
                            const std::function<void(std::string_view line)>& on_line) {
  // A FIFO, a device or a directory under the name is no configuration.
  std::FILE* f = platform::open_regular_file(file_name ? file_name : "", "r");
  if (f == nullptr) {
    platform::err_printf("%s not found\nNo Configuration file. Use default\n\n", file_name);
    return false;
  }
  // 127 characters a line, as the file format has always been read; a
  // longer line is refused whole.
  char line[128];
  while (read_file_line(f, line, sizeof line)) on_line(std::string_view(line));
  std::fclose(f);
  return true;
}

}  // namespace vesk::core
