// EPD test suites: the loader, the field splitter and the runner over a
// release's binding R (epd_binding below), written once for releases 2.00
// and 1.94a (releases/r194a_200/xboard.h) and 1.73 to 1.85
// (releases/r161_185/epd.h).  What differs between them is an
// epd_rules value: how many lines a suite holds, whether the loader echoes
// them, how many solution moves a position keeps, whether "bm"/"am" carry
// over from one position to the next, whether they are still read after the
// field that ends the operations, and whether one line may hold several
// positions.
#pragma once
#include <concepts>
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

// What the runner needs of a release, R (each release's shell gives one):
//   using engine, move_type;
//   static constexpr epd_rules epd;             the runner's values
//   static bool set_position(engine&, fields);  false: not a position
//   static move_type epd_move(engine&, word);   a solution word as a move
//   static move_type epd_search(engine&);       prints the board, searches
//                                               and answers the move
template <class R>
concept epd_binding = requires(typename R::engine& e, const char* text) {
  { R::epd } -> std::convertible_to<epd_rules>;
  { R::set_position(e, text) } -> std::same_as<bool>;
  { R::epd_move(e, text) } -> std::same_as<typename R::move_type>;
  { R::epd_search(e) } -> std::same_as<typename R::move_type>;
};

// What the operations of one position say: the solution moves, whether
// they are to be avoided ("am") or found ("bm"), and where a further
// position on the line begins (-1: none).
template <class Move>
struct epd_operations {
  std::vector<Move> moves;
  bool avoid = false;
  int next_group = -1;
};

// Reads the operations after the position's four fields from text[*pos]:
// "bm" and "am" set the mode, every other word is printed and, when it
// names a move, kept as a solution (up to rules.max_solutions).  The field
// that ends with ';' ends the operations.
template <class R>
void read_operations(typename R::engine& engine, const char* text, int* pos,
                     epd_operations<typename R::move_type>& ops) {
  constexpr epd_rules rules = R::epd;
  const int len = static_cast<int>(std::strlen(text));
  bool end_of_ops = false;
  char field[96];
  for (;;) {
    if (rules.several_groups && end_of_ops) {
      int at = *pos;
      char group[96];
      if (next_field(text, &at, group, 3) != 0 && looks_like_position(group)) {
        ops.next_group = *pos;
        return;
      }
    }
    field[0] = '\0';
    const int n = next_field(text, pos, field, 0);
    if (n == 0 && *pos >= len) return;
    if (field[0] == '\0') continue;
    if (end_of_ops && !rules.opcodes_after_end) continue;
    if (std::strncmp(field, "bm", 2) == 0 || std::strncmp(field, "am", 2) == 0) {
      ops.avoid = field[0] == 'a';
      continue;
    }
    if (end_of_ops) continue;
    const size_t flen = std::strlen(field);
    if (flen && field[flen - 1] == ';') {
      field[flen - 1] = '\0';
      end_of_ops = true;
    }
    platform::out_printf("%s\n", field);
    const typename R::move_type m = R::epd_move(engine, field);
    if (m && static_cast<int>(ops.moves.size()) < rules.max_solutions) ops.moves.push_back(m);
  }
}

// Searches the position and says whether it was solved: the move found is
// one of the solutions ("bm") or none of them ("am").
template <class R>
bool solve(typename R::engine& engine, const epd_operations<typename R::move_type>& ops,
           const std::function<void()>& before_search) {
  if (before_search) before_search();
  const auto best = R::epd_search(engine);
  bool listed = false;
  for (const auto m : ops.moves) listed = listed || m == best;
  const bool ok = ops.avoid ? !listed : listed;
  platform::write_out(ok ? "solved\n" : "not solved\n");
  return ok;
}

// The positions of one line (one, or several where the rules allow); the
// number solved.  `avoid` carries the mode from one position to the next
// where the rules keep it.
template <class R>
int run_epd_line(typename R::engine& engine, const char* text, int number, bool& avoid,
                 const std::function<void()>& before_search) {
  int pos = 0, solved = 0;
  char fen[96];
  if (next_field(text, &pos, fen, 3) == 0) return 0;
  for (;;) {
    platform::out_printf("%s  <%d>\n", fen, number);
    if (!R::set_position(engine, fen)) {
      platform::write_out("illegal position\nnot solved\n");
      return solved;
    }
    epd_operations<typename R::move_type> ops;
    ops.avoid = R::epd.mode_kept && avoid;
    read_operations<R>(engine, text, &pos, ops);
    avoid = ops.avoid;
    if (solve<R>(engine, ops, before_search)) ++solved;
    if (ops.next_group < 0) return solved;
    pos = ops.next_group;
    if (next_field(text, &pos, fen, 3) == 0) return solved;
  }
}

// Searches every loaded position (the first four fields of a line, then
// its operations) and reports solved / not solved and a summary.
// `before_search`, when given, is called as each search starts.
template <epd_binding R>
void run_epd(typename R::engine& engine, const std::function<void()>& before_search = nullptr) {
  auto& lines = epd_lines();
  int solved = 0;
  const int total = static_cast<int>(lines.size());
  bool avoid = false;
  for (int i = 0; i < total; ++i)
    solved += run_epd_line<R>(engine, lines[i].c_str(), i + 1, avoid, before_search);
  const double percent = total > 0 ? 100.0 * solved / total : 0.0;
  platform::out_printf("total test: %d solved: %d percent: %.1f%%\n", total, solved, percent);
  lines.clear();
}

// The "test" command: loads the suite named by a path written for Windows
// (mapped to this system) and runs it; a missing file is reported and the
// engine carries on.
template <epd_binding R>
void run_suite(typename R::engine& engine, const char* windows_path,
               const std::function<void()>& before_search = nullptr) {
  const std::string path = platform::native_path(windows_path ? windows_path : "");
  if (load_epd(path.c_str(), R::epd) >= 0) run_epd<R>(engine, before_search);
}

}  // namespace vesk::protocol
