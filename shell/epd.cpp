#include "shell/epd.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "board/notation.h"
#include "platform/library.h"
#include "platform/output.h"
#include "search/hash_table.h"
#include "search/search.h"
#include "search/state.h"
#include "shell/chess.h"
#include "shell/line_io.h"

namespace vesk::r200 {

namespace {
std::vector<std::string> g_lines;
}

void reset_epd_state() { g_lines.clear(); }

std::string native_epd_path(const char* path) { return platform::native_path(path ? path : ""); }

int next_field(const char* text, int* position, char* out, int blanks) {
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

int load_epd(const char* path) {
  platform::out_printf("%s\n", path);
  g_lines.clear();
  std::FILE* f = std::fopen(path, "r");
  if (!f) {
    platform::out_printf("cannot open file: %s\n", path);
    return -1;
  }
  char buf[256];
  while (static_cast<int>(g_lines.size()) < epd_max_lines && my_file_read_line(f, buf, sizeof buf)) {
    platform::out_printf("%s\n", buf);
    g_lines.emplace_back(buf);
  }
  std::fclose(f);
  platform::out_printf("%d lines where read\n", static_cast<int>(g_lines.size()));
  return static_cast<int>(g_lines.size());
}

void run_epd(chess& engine) {
  int solved = 0;
  const int total = static_cast<int>(g_lines.size());
  for (int i = 0; i < total; ++i) {
    const char* text = g_lines[i].c_str();
    int pos = 0;
    char fen[96];
    if (next_field(text, &pos, fen, 3) == 0) continue;
    platform::out_printf("%s  <%d>\n", fen, i + 1);
    if (!engine.pos->set_board(fen)) {
      platform::write_out("illegal position\nnot solved\n");
      continue;
    }
    move_word moves[5];
    int count = 0;
    bool avoid = false, end_of_ops = false;
    char field[96];
    while (next_field(text, &pos, field, 0) > 0 || (pos < static_cast<int>(std::strlen(text)))) {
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
      const size_t len = std::strlen(field);
      if (len && field[len - 1] == ';') {
        field[len - 1] = '\0';
        end_of_ops = true;
      }
      platform::out_printf("%s\n", field);
      const move_word m = engine.san_to_move(field);
      if (m && count < 5) moves[count++] = m;
    }
    engine.pos->print_board();
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    reset_search_state(engine);
    search_vars.limits.analyse = 1;
    iterate(engine);
    update_search_clock();
    const move_word best = engine.pv[0];
    bool listed = false;
    for (int k = 0; k < count; ++k) listed = listed || moves[k] == best;
    const bool ok = avoid ? !listed : listed;
    if (ok) ++solved;
    platform::write_out(ok ? "solved\n" : "not solved\n");
  }
  const double percent = total > 0 ? 100.0 * solved / total : 0.0;
  platform::out_printf("total test: %d solved: %d percent: %.1f%%\n", total, solved, percent);
  g_lines.clear();
}

}  // namespace vesk::r200
