// The time a search of release 1.61 may take, as arithmetic over what the
// driver reads (so a table of cases tests it).  Times are milliseconds,
// held at full width; all divisions are integer divisions.
//
//   - console or xboard on a clock (not pondering, no "sd", no "st"):
//     with moves per control m, moves to go = m - ((ply / 2) mod m) + 1 and
//     the allotment nine tenths of the time left over the moves to go,
//     plus the increment -- or the increment alone when that share is
//     below it; without m, m becomes 120 for the moves that follow and this
//     move gets eight tenths of a 120th of the time left;
//   - UCI: with "movestogo" m, nine tenths of the time left over m, with
//     the increment as above; without it eight tenths of a 120th of the
//     time left, m becoming 120 as on the console (a ponder search too: the
//     allotment counts from "ponderhit"); "go depth" searches without a
//     time stop to its depth, "go movetime" for its time to the depth it
//     set;
//   - otherwise (pondering, "sd", "st"): "st" the time left; "sd" no time
//     stop; pondering 9,999,999 ms.
// Every clock branch searches up to 64 plies.  The allotment never comes
// out at 0 or below (1 ms at least) and never divides by zero.  The side's
// flag has fallen only when its clock shows 0 or less, and never under UCI.
#pragma once
#include <cstdint>

#include "core/core_types.h"

namespace vesk::r161 {

using core::i32;

inline constexpr i32 unknown_moves_to_go = 120;
inline constexpr i32 no_stop_allotment = 9999999;
inline constexpr i32 clock_max_depth = 64;

// What the allotment reads.
struct clock_reading {
  bool uci = false;
  bool pondering = false;       // a ponder or infinite search
  bool depth_mode = false;      // "sd", UCI "go depth"
  bool move_time_mode = false;  // "st", UCI "go movetime"
  i32 moves_per_control = 0;    // 0: the rest of the game
  i32 time_left = 0;            // of the side the engine moves for
  i32 increment = 0;
  i32 ply = 0;        // the position's half-move counter
  i32 max_depth = 0;  // the depth limit set before
};

struct clock_allotment {
  i32 allotted = 0;           // ms, at least 1
  i32 moves_to_go = 0;        // 0: none computed
  i32 moves_per_control = 0;  // what the control becomes (120 after a move without one)
  i32 max_depth = 0;          // plies
  // false: only the depth limit (or a command) ends the search.  A ponder
  // search has no time stop either while it ponders (the driver's live
  // flag), and then this allotment.
  bool time_stop = true;
  bool out_of_time = false;  // the side's flag has fallen
  i32 node_interval = 0;     // nodes between two input polls
};

inline constexpr i32 node_interval_for(i32 allotted) { return allotted <= 1500 ? 512 : 8192; }

namespace clock_detail {
inline constexpr i32 at_least_one(std::int64_t ms) {
  return ms < 1 ? 1 : ms > INT32_MAX ? INT32_MAX : static_cast<i32>(ms);
}
// Nine tenths of time / moves_to_go, raised to the increment when below it
// and the increment added otherwise.
inline constexpr std::int64_t share_with_increment(std::int64_t time, std::int64_t moves_to_go,
                                                   std::int64_t increment) {
  const std::int64_t share = time / moves_to_go * 9 / 10;
  return share < increment ? increment : share + increment;
}
}  // namespace clock_detail

inline constexpr i32 moves_to_go_in_control(i32 moves_per_control, i32 ply) {
  if (moves_per_control < 1) return unknown_moves_to_go;
  const i32 done = (ply < 0 ? 0 : ply / 2) % moves_per_control;
  return moves_per_control - done + 1;
}

inline constexpr clock_allotment allot_time(const clock_reading& c) {
  clock_allotment a;
  a.moves_per_control = c.moves_per_control;
  a.max_depth = c.max_depth;
  const std::int64_t time = c.time_left;
  std::int64_t allotted = no_stop_allotment;
  const auto on_clock = [&](i32 moves_to_go) {
    a.max_depth = clock_max_depth;
    a.moves_to_go = moves_to_go;
  };
  if (c.uci && c.depth_mode) {
    a.time_stop = false;
  } else if (c.uci && c.move_time_mode) {
    allotted = time;
  } else if (c.uci) {
    if (c.moves_per_control > 0) {
      on_clock(c.moves_per_control);
      allotted = clock_detail::share_with_increment(time, a.moves_to_go, c.increment);
    } else {
      on_clock(unknown_moves_to_go);
      a.moves_per_control = unknown_moves_to_go;
      allotted = time / unknown_moves_to_go * 8 / 10;
    }
  } else if (!c.pondering && !c.depth_mode && !c.move_time_mode) {
    a.out_of_time = time <= 0;
    if (c.moves_per_control > 0) {
      on_clock(moves_to_go_in_control(c.moves_per_control, c.ply));
      allotted = clock_detail::share_with_increment(time, a.moves_to_go, c.increment);
    } else {
      on_clock(unknown_moves_to_go);
      a.moves_per_control = unknown_moves_to_go;
      allotted = time / unknown_moves_to_go * 8 / 10;
    }
  } else if (c.move_time_mode) {
    allotted = time;
    a.max_depth = clock_max_depth;
  } else {
    a.time_stop = !c.depth_mode;
  }
  a.allotted = clock_detail::at_least_one(allotted);
  a.node_interval = node_interval_for(a.allotted);
  return a;
}

// The allotment after a ponder hit, counted like every allotment from the
// start of the (ponder) search: with moves per control m, the moves to go
// of the control as on the clock and nine tenths of the time left over
// them, raised to the increment when below it; without m, m becomes 120
// and the allotment is eight tenths of the time left over the moves to go
// the clock held (120 when it held none).  Less the time pondered so far,
// 1 ms at least; the poll interval follows from it.
struct hit_allotment {
  i32 allotted = 0;
  i32 moves_to_go = 0;
  i32 moves_per_control = 0;
  i32 node_interval = 0;
};

inline constexpr hit_allotment ponder_hit_allotment(i32 moves_per_control, i32 moves_to_go, i32 ply,
                                                    i32 time_left, i32 increment, i32 used) {
  hit_allotment h;
  std::int64_t allotted = 0;
  if (moves_per_control > 0) {
    h.moves_per_control = moves_per_control;
    h.moves_to_go = moves_to_go_in_control(moves_per_control, ply);
    allotted = static_cast<std::int64_t>(time_left) / h.moves_to_go * 9 / 10;
    if (allotted < increment) allotted = increment;
  } else {
    h.moves_per_control = unknown_moves_to_go;
    h.moves_to_go = moves_to_go > 0 ? moves_to_go : unknown_moves_to_go;
    allotted = static_cast<std::int64_t>(time_left) / h.moves_to_go * 8 / 10;
  }
  h.allotted = clock_detail::at_least_one(allotted - used);
  h.node_interval = node_interval_for(h.allotted);
  return h;
}

}  // namespace vesk::r161
