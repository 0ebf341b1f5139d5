#include "core/thinking.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "board/notation.h"
#include "core/search_state.h"
#include "shell/chess.h"
#include "shell/line_io.h"

namespace vesk::r200 {

i32 mate_distance(i32 score) {
  if (score < -29744) return -((score + 30000) / 2);
  if (score < 29745) return 0;
  return (30001 - score) / 2;
}

bool pv_to_string(const move_word* pv, char* buffer, int size) {
  return pv_to_string(pv, 64, move2str, buffer, size);
}

bool pv_to_string(const move_word* moves, int count, void (*to_text)(move_word, char*),
                  char* buffer, int size) {
  if (size < 512) return false;
  int n = 0;
  buffer[0] = '\0';
  for (int i = 0; i < count && moves[i]; ++i) {
    char m[8];
    to_text(moves[i], m);
    const int len = static_cast<int>(std::strlen(m));
    if (n + len + 2 >= size) break;
    if (n) buffer[n++] = ' ';
    std::memcpy(buffer + n, m, static_cast<size_t>(len) + 1);
    n += len;
  }
  return true;
}

void print_pv(chess& engine) {
  char text[512];
  pv_to_string(engine.pv, text, sizeof text);
  print_pv(search_vars, text, thinking_style{});
}

void print_pv(search_state& s, const char* pv_text, const thinking_style& style) {
  update_search_clock(s);
  const i32 m = mate_distance(s.result.score);
  const double ms = s.elapsed * 1000.0;
  const auto nodes = static_cast<std::uint64_t>(s.nodes);
  const i32 depth = s.result.depth + style.depth_offset;
  if (uci_mode) {
    const char* kind = m ? "mate" : "cp";
    const i32 value = m ? m : s.result.score;
    const char* bound = s.result.bound == result_lower   ? " lowerbound"
                        : s.result.bound == result_upper ? " upperbound"
                                                         : "";
    if (s.result.bound != result_none)
      send("info depth %d seldepth %d score %s %d%s time %.0f nodes %" PRIu64 " pv %s", depth,
           s.seldepth, kind, value, bound, ms, nodes, pv_text);
  } else if (style.xboard_millis) {
    send("%2d %5d %6.0f %10" PRIu64 " %s", depth, s.result.score, ms, nodes, pv_text);
  } else {
    send("%4d %6d %8.0f %12" PRIu64 " %s", depth, s.result.score, s.elapsed * 100.0, nodes,
         pv_text);
  }
  if (s.result.depth > 1 && !s.limits.analyse) {
    if (s.result.score <= s.last_score - 50) {
      s.failing_low = 1;
      s.easy_move = 0;
      s.limit_reached = 0;
    } else {
      s.failing_low = 0;
    }
    if (s.currmove_depth >= 64 || (s.currmove_depth >= 32 && std::abs(s.result.score) >= 4000))
      s.limit_reached = 1;
  }
}

void print_currmove() { print_currmove(search_vars, move_text); }

void print_currmove(search_state& s, std::string (*to_text)(move_word)) {
  if (!uci_mode) return;
  update_search_clock(s);
  if (s.elapsed >= 1.0)
    send("info currmove %s currmovenumber %d", to_text(s.currmove).c_str(),
         s.currmove_index + 1);
}

}  // namespace vesk::r200
