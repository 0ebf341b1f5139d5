// EPD test suites: the loader, the field splitter and the runner over a
// release type R, written once for releases 2.00 and 1.94a (shell/release.h)
// and 1.73 to 1.85 (releases/r185/epd.h).  What differs between them is an
// epd_rules value: how many lines a suite holds, whether the loader echoes
// them, how many solution moves a position keeps, whether "bm"/"am" carry
// over from one position to the next, whether they are still read after the
// field that ends the operations, and whether one line may hold several
// positions.
#pragma once
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "protocol/line_io.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/output.h"

namespace vesk::protocol {

inline constexpr int epd_max_lines = 1024;

struct epd_rules {
  // Lines of a suite kept at most; the rest are not read.
  int max_lines = epd_max_lines;
  // Each line is printed as it is read, and "%d lines where read" after.
  bool echo_lines = true;
  // Solution moves a position keeps at most.
  int max_solutions = 5;
  // A position whose line has neither "bm" nor "am" keeps the mode of the
  // position before (otherwise every position starts in best-move mode).
  bool mode_kept = false;
  // "bm" and "am" are still read after the field that ends with ';'.
  bool opcodes_after_end = true;
  // After the operations, a further group of four fields that forms a
  // position is searched as a position of its own (same number).
  bool several_groups = false;
};

// The runner of 2.00 and 1.94a.
inline constexpr epd_rules epd_rules_200{};

// Whether four FEN fields (board, side, castling, en passant) have the
// shape of a position: eight ranks of pieces and digits, "w" or "b".
inline bool looks_like_position(const char* fields) {
  const char* p = fields;
  int slashes = 0;
  for (; *p && *p != ' '; ++p) {
    if (*p == '/') ++slashes;
    else if (!std::strchr("pnbrqkPNBRQK12345678", *p)) return false;
  }
  if (slashes != 7 || *p != ' ') return false;
  ++p;
  return (p[0] == 'w' || p[0] == 'b') && p[1] == ' ';
}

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
// that fails while it is read, count as files that cannot be opened.  A
// last line without a newline is read like the others.
inline int load_epd(const char* path, const epd_rules& rules = epd_rules_200) {
  platform::out_printf("%s\n", path);
  auto& lines = epd_lines();
  lines.clear();
  std::FILE* f = platform::open_regular_file(path ? path : "", "r");
  if (!f) {
    platform::out_printf("cannot open file: %s\n", path);
    return -1;
  }
  char buf[256];
  while (static_cast<int>(lines.size()) < rules.max_lines && my_file_read_line(f, buf, sizeof buf)) {
    if (rules.echo_lines) platform::out_printf("%s\n", buf);
    lines.emplace_back(buf);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    lines.clear();
    platform::out_printf("cannot open file: %s\n", path);
    return -1;
  }
  if (rules.echo_lines) platform::out_printf("%d lines where read\n", static_cast<int>(lines.size()));
  return static_cast<int>(lines.size());
}

// The values of R's runner: R::epd (an epd_rules) when it has one.
template <class R>
constexpr epd_rules epd_rules_of() {
  if constexpr (requires { R::epd; }) return R::epd;
  else return epd_rules_200;
}

// Searches every loaded position (the first four fields of a line, then
// its operations) and reports solved / not solved and a summary.
// `before_search`, when given, is called as each search starts.
//
// R sets a position with R::set_position(engine, fields) (false: not a
// position) and reads a solution word with R::epd_move(engine, word) when
// it has one (else engine.san_to_move(word)).  The search is R::epd_search
// (engine), which prints the board, searches and answers the move, when R
// has one; otherwise the board, cleared tables, R::before_epd_search when
// present, a new search state in analysis, R::iterate and R::best_move.
template <class R>
void run_epd(typename R::engine& engine, const std::function<void()>& before_search = nullptr) {
  constexpr epd_rules rules = epd_rules_of<R>();
  auto& lines = epd_lines();
  int solved = 0;
  const int total = static_cast<int>(lines.size());
  bool avoid = false;
  for (int i = 0; i < total; ++i) {
    const char* text = lines[i].c_str();
    const int len = static_cast<int>(std::strlen(text));
    int pos = 0;
    char fen[96];
    if (next_field(text, &pos, fen, 3) == 0) continue;
    for (;;) {
      platform::out_printf("%s  <%d>\n", fen, i + 1);
      if (!R::set_position(engine, fen)) {
        platform::write_out("illegal position\nnot solved\n");
        break;
      }
      std::vector<typename R::move_type> moves;
      if (!rules.mode_kept) avoid = false;
      bool end_of_ops = false;
      int next_group = -1;
      char field[96];
      for (;;) {
        if (rules.several_groups && end_of_ops) {
          int at = pos;
          char group[96];
          if (next_field(text, &at, group, 3) != 0 && looks_like_position(group)) {
            next_group = pos;
            break;
          }
        }
        field[0] = '\0';
        const int n = next_field(text, &pos, field, 0);
        if (n == 0 && pos >= len) break;
        if (field[0] == '\0') continue;
        if (end_of_ops && !rules.opcodes_after_end) continue;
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
        typename R::move_type m{};
        if constexpr (requires { R::epd_move(engine, field); })
          m = R::epd_move(engine, field);
        else
          m = engine.san_to_move(field);
        if (m && static_cast<int>(moves.size()) < rules.max_solutions) moves.push_back(m);
      }
      typename R::move_type best{};
      if constexpr (requires { R::epd_search(engine); }) {
        if (before_search) before_search();
        best = R::epd_search(engine);
      } else {
        engine.pos->print_board();
        R::clear_hash_tables();
        if constexpr (requires { R::before_epd_search(engine); }) R::before_epd_search(engine);
        R::reset_search_state(engine);
        R::search().limits.analyse = 1;
        if (before_search) before_search();
        R::iterate(engine);
        R::update_search_clock();
        best = R::best_move(engine);
      }
      bool listed = false;
      for (const auto m : moves) listed = listed || m == best;
      const bool ok = avoid ? !listed : listed;
      if (ok) ++solved;
      platform::write_out(ok ? "solved\n" : "not solved\n");
      if (next_group < 0) break;
      pos = next_group;
      if (next_field(text, &pos, fen, 3) == 0) break;
    }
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
  if (load_epd(path.c_str(), epd_rules_of<R>()) >= 0) run_epd<R>(engine, before_search);
}

}  // namespace vesk::protocol
