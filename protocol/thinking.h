// Thinking lines written once for the releases that keep the search state
// of core/search_state.h (2.00 and 1.94a), in the form of the protocol the
// state reports under: principal-variation lines, the UCI current-move
// line and mate distances.  Each release hands over its principal variation
// as text and its move-text routine.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/line_io.h"
#include "core/search_state.h"

namespace vesk::protocol {

using core::i32;
using core::basic_search_state;
using core::update_search_clock;
using core::result_lower;
using core::result_upper;
using core::result_none;
using core::report_mode;

// How a release prints its thinking line.
struct thinking_style {
  i32 depth_offset = 0;        // added to the stored depth when printed
  bool xboard_millis = false;  // xboard "%2d %5d %6.0f %10d %s" with milliseconds
                               // (else "%4d %6d %8.0f %12d %s" with centiseconds)
};

// Moves to mate, positive when the side to move mates; 0 for other scores.
i32 mate_distance(i32 score);

// The first `count` moves (stopping at a 0 move) as text separated by
// blanks; false when size < 512.
template <class Move>
bool pv_to_string(const Move* moves, int count, void (*to_text)(Move, char*), char* buffer,
                  int size) {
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

// One thinking line for the state's result with the given PV text, then the
// fail-low and limit bookkeeping.
template <class Move>
void print_pv(basic_search_state<Move>& s, const char* pv_text, const thinking_style& style) {
  update_search_clock(s);
  const i32 m = mate_distance(s.result.score);
  const double ms = s.elapsed * 1000.0;
  const auto nodes = static_cast<std::uint64_t>(s.nodes);
  const i32 depth = s.result.depth + style.depth_offset;
  if (s.report == report_mode::uci) {
    const char* kind = m ? "mate" : "cp";
    const i32 value = m ? m : s.result.score;
    const char* bound = s.result.bound == result_lower   ? " lowerbound"
                        : s.result.bound == result_upper ? " upperbound"
                                                         : "";
    if (s.result.bound != result_none)
      send("info depth %d seldepth %d score %s %d%s time %.0f nodes %" PRIu64 " pv %s",
                  depth, s.seldepth, kind, value, bound, ms, nodes, pv_text);
  } else if (style.xboard_millis) {
    send("%2d %5d %6.0f %10" PRIu64 " %s", depth, s.result.score, ms, nodes, pv_text);
  } else {
    send("%4d %6d %8.0f %12" PRIu64 " %s", depth, s.result.score, s.elapsed * 100.0,
                nodes, pv_text);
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

// The UCI current-move line, once the search has run a second.
template <class Move>
void print_currmove(basic_search_state<Move>& s, std::string (*to_text)(Move)) {
  if (s.report != report_mode::uci) return;
  update_search_clock(s);
  if (s.elapsed >= 1.0)
    send("info currmove %s currmovenumber %d", to_text(s.currmove).c_str(),
                s.currmove_index + 1);
}

}  // namespace vesk::protocol
