// EPD test suites, shared by releases 2.00 and 1.94a: the loader, the field
// splitter and the runner over a release type R (shell/release.h).
#pragma once
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/line_io.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/output.h"

namespace vesk::shell {

inline constexpr int epd_max_lines = 1024;

// The loaded suite (each run replaces it).
inline std::vector<std::string>& epd_lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Copies from text[*position] up to the next blank, letting `blanks` blanks
// through first, at most 80 characters; *position then stands one past the
// stopping character.  0 when the text has at most one character or
// *position is at or past its end.
inline int next_field(const char* text, int* position, char* out, int blanks) {
  const int len = static_cast<int>(std::strlen(text));
  if (len <= 1 || *position >= len) return 0;
  int n = 0;
  int i = *position;
  while (i < len) {
    const char c = text[i];
    if (c == ' ') {
      if (blanks == 0) break;
      --blanks;
    }
    if (n >= 80) break;
    out[n++] = c;
    ++i;
  }
  out[n] = '\0';
  *position = i + 1;
  return n;
}

// Loads a suite; the number of lines, or -1 (after "cannot open file") when
// the file cannot be opened.  A name that is no regular file, and a file
// that fails while it is read, count as files that cannot be opened.
inline int load_epd(const char* path) {
  platform::out_printf("%s\n", path);
  auto& lines = epd_lines();
  lines.clear();
  std::FILE* f = platform::open_regular_file(path ? path : "", "r");
  if (!f) {
    platform::out_printf("cannot open file: %s\n", path);
    return -1;
  }
  char buf[256];
  while (static_cast<int>(lines.size()) < epd_max_lines && my_file_read_line(f, buf, sizeof buf)) {
    platform::out_printf("%s\n", buf);
    lines.emplace_back(buf);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    lines.clear();
    platform::out_printf("cannot open file: %s\n", path);
    return -1;
  }
  platform::out_printf("%d lines where read\n", static_cast<int>(lines.size()));
  return static_cast<int>(lines.size());
}

// Searches every loaded position (one position a line, the rest of the line
// holds its operations) and reports solved / not solved and a summary.
// `before_search`, when given, is called as each search starts.
template <class R>
void run_epd(typename R::engine& engine, const std::function<void()>& before_search = nullptr) {
  auto& lines = epd_lines();
  int solved = 0;
  const int total = static_cast<int>(lines.size());
  for (int i = 0; i < total; ++i) {
    const char* text = lines[i].c_str();
    const int len = static_cast<int>(std::strlen(text));
    int pos = 0;
    char fen[96];
    if (next_field(text, &pos, fen, 3) == 0) continue;
    platform::out_printf("%s  <%d>\n", fen, i + 1);
    if (!R::set_position(engine, fen)) {
      platform::write_out("illegal position\nnot solved\n");
      continue;
    }
    typename R::move_type moves[5];
    int count = 0;
    bool avoid = false, end_of_ops = false;
    char field[96];
    for (;;) {
      field[0] = '\0';
      const int n = next_field(text, &pos, field, 0);
      if (n == 0 && pos >= len) break;
      if (field[0] == '\0') continue;
      if (std::strncmp(field, "bm", 2) == 0) {
        avoid = false;
        continue;
      }
      if (std::strncmp(field, "am", 2) == 0) {
        avoid = true;
        continue;
      }
      if (end_of_ops) continue;
      const size_t flen = std::strlen(field);
      if (flen && field[flen - 1] == ';') {
        field[flen - 1] = '\0';
        end_of_ops = true;
      }
      platform::out_printf("%s\n", field);
      const auto m = engine.san_to_move(field);
      if (m && count < 5) moves[count++] = m;
    }
    engine.pos->print_board();
    R::clear_hash_tables();
    if constexpr (requires { R::before_epd_search(engine); }) R::before_epd_search(engine);
    R::reset_search_state(engine);
    R::search().limits.analyse = 1;
    if (before_search) before_search();
    R::iterate(engine);
    R::update_search_clock();
    const auto best = R::best_move(engine);
    bool listed = false;
    for (int k = 0; k < count; ++k) listed = listed || moves[k] == best;
    const bool ok = avoid ? !listed : listed;
    if (ok) ++solved;
    platform::write_out(ok ? "solved\n" : "not solved\n");
  }
  const double percent = total > 0 ? 100.0 * solved / total : 0.0;
  platform::out_printf("total test: %d solved: %d percent: %.1f%%\n", total, solved, percent);
  lines.clear();
}

// The "test" command: loads the suite named by a path written for Windows
// (mapped to this system) and runs it; a missing file is reported and the
// engine carries on.
template <class R>
void run_suite(typename R::engine& engine, const char* windows_path,
               const std::function<void()>& before_search = nullptr) {
  const std::string path = platform::native_path(windows_path ? windows_path : "");
  if (load_epd(path.c_str()) >= 0) run_epd<R>(engine, before_search);
}

}  // namespace vesk::shell
