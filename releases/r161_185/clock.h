// The clock rules of the search driver and of a ponder hit in releases 1.73
// to 1.85, as arithmetic over what they read (so a table of cases tests
// them), and the "time" / "otim" values that arrive while the engine plays
// no side.
//
// Sudden death (moves per control 0, or below): the first search of the
// game divides the time left by the release's sudden-death count (50 under
// UCI, 60 in clock play) without the increment and keeps that count as the
// moves per control, so every later search divides by the moves to go and
// adds the increment.  A UCI "movestogo" counts for its own search only.
//
// The allotment never divides by zero and never comes out at zero or
// below: the moves to go are at least 1, and no allotment is below the
// release's minimum.  Clock values are held at full width (64-bit
// arithmetic throughout): an increment above 32,767 ms counts whole.  An
// allotment taken from the clock is never more than the time left on it.
#pragma once
#include <cstdint>

#include "releases/r161_185/search_rules.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r161_185 {

// What the allotment of a search reads.
struct clock_situation {
  bool uci = false;
  bool pondering = false;
  bool depth_mode = false;      // "sd": the search is limited by depth
  bool move_time_mode = false;  // "st", UCI "movetime": a fixed time per move
  bool analyse = false;
  i32 mode = mode_clock;        // the clock record's mode (UCI "go depth": mode_depth)
  i32 moves_per_control = 0;    // 0 (or below): sudden death, no search yet
  i32 given_moves_to_go = 0;    // UCI "movestogo" of this search, 0: none
  i32 time_left = 0;            // ms, of the side the engine moves for
  i32 increment = 0;            // ms a move, of that side
  u32 ply = 0;                  // the position's half-move counter
  i32 max_depth = 64;           // the limit a depth-limited search keeps
};

struct time_allotment {
  i32 allotted = 0;            // ms, at least the release's minimum
  i32 moves_to_go = 0;         // 0: no count of moves applies
  i32 moves_per_control = 0;   // what the clock keeps for the next searches
  i32 max_depth = 0;           // plies
  bool depth_limited = false;  // no time stop: the depth limit alone ends the search
  // Clock play outside UCI with no time left (below 0, or with
  // out_of_time_at_zero 0 or below): the side's flag fell.
  bool out_of_time = false;
  i32 node_interval = 0;       // nodes between two input polls
};

// Moves to go in a control of `moves_per_control` (above 0) at half-move
// `ply`: moves_per_control - ((ply / 2) mod moves_per_control) + 1.
inline constexpr i32 moves_to_go_in_control(i32 moves_per_control, u32 ply) {
  if (moves_per_control < 1) return 1;
  const std::int64_t done = (ply / 2) % static_cast<u32>(moves_per_control);
  const std::int64_t m = moves_per_control - done + 1;
  return static_cast<i32>(m < 1 ? 1 : m);
}

inline constexpr i32 node_interval_for(const search_rules& r, i32 allotted) {
  return allotted <= r.large_above ? r.small_interval : r.large_interval;
}

namespace clock_detail {
inline constexpr i32 clamp_i32(std::int64_t x) {
  return x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : static_cast<i32>(x);
}
// No allotment below the minimum; one taken from a running clock never
// above the time left on it.
inline constexpr i32 bounded(const search_rules& r, std::int64_t allotted, std::int64_t time_left,
                             bool from_clock) {
  if (from_clock && time_left > 0 && allotted > time_left) allotted = time_left;
  if (allotted < r.min_allotment) allotted = r.min_allotment;
  return clamp_i32(allotted);
}
}  // namespace clock_detail

// The allotment of a search (the driver's allot_time):
//   - UCI: a fixed time per move ("movetime") is that time; a depth limit
//     ("go depth") searches without a time stop and keeps its depth; a
//     "movestogo" divides the time left by its count; otherwise the first
//     search of a sudden-death game takes the time left / 50 and keeps 50
//     moves per control, a later one divides by the moves per control.  A
//     share of the time left over a count of moves has the increment added
//     when the share is at least the increment, else it is the increment;
//   - clock play (not pondering, no "sd", no "st"): the first search of a
//     sudden-death game the time left / 60, keeping 60 moves per control;
//     later the time left over the moves to go in the control, with the
//     increment as above (a share_percent below 100 of that quotient in both
//     cases before the increment);
//   - otherwise: a fixed time (or analysis) the time left; "sd" no time stop
//     with its depth; pondering no time stop.
// Every branch but "sd" and "go depth" searches up to max_depth of the rules.
inline constexpr time_allotment allot_time_for(const search_rules& r, const clock_situation& c) {
  time_allotment a;
  a.max_depth = c.max_depth;
  a.moves_per_control = c.moves_per_control;
  const std::int64_t time = c.time_left;
  const std::int64_t inc = c.increment;
  const std::int64_t percent = r.share_percent;
  const auto with_increment = [time, inc, percent](std::int64_t moves_to_go) {
    const std::int64_t share = percent * (time / moves_to_go) / 100;
    return share >= inc ? share + inc : inc;
  };
  std::int64_t allotted = 0;
  bool from_clock = false;
  if (c.uci) {
    if (c.move_time_mode) {
      allotted = time;
      a.max_depth = r.max_depth;
    } else if (c.mode == mode_depth) {
      allotted = r.unlimited_allotment;
      a.depth_limited = true;
    } else if (c.given_moves_to_go > 0) {
      a.moves_to_go = c.given_moves_to_go;
      allotted = with_increment(a.moves_to_go);
      a.max_depth = r.max_depth;
      from_clock = true;
    } else if (c.moves_per_control <= 0) {
      allotted = time / r.uci_sudden_death_moves;
      a.moves_per_control = r.uci_sudden_death_moves;
      a.max_depth = r.max_depth;
      from_clock = true;
    } else {
      a.moves_to_go = c.moves_per_control;
      allotted = with_increment(a.moves_to_go);
      a.max_depth = r.max_depth;
      from_clock = true;
    }
  } else if (!c.pondering && !c.depth_mode && !c.move_time_mode) {
    if (c.moves_per_control <= 0) {
      allotted = time / r.clock_sudden_death_moves;
      a.moves_per_control = r.clock_sudden_death_moves;
    } else {
      a.moves_to_go = moves_to_go_in_control(c.moves_per_control, c.ply);
      allotted = with_increment(a.moves_to_go);
    }
    a.max_depth = r.max_depth;
    a.out_of_time = r.out_of_time_at_zero ? time <= 0 : time < 0;
    from_clock = true;
  } else if (c.move_time_mode || c.analyse) {
    allotted = time;
    a.max_depth = r.max_depth;
  } else if (c.depth_mode) {
    allotted = r.unlimited_allotment;
    a.depth_limited = true;
  } else {
    allotted = r.unlimited_allotment;
    a.max_depth = r.max_depth;
  }
  a.allotted = clock_detail::bounded(r, allotted, time, from_clock);
  a.node_interval = node_interval_for(r, a.allotted);
  return a;
}

// The allotment after a ponder hit, measured like every allotment from the
// start of the (ponder) search: hit_share_tenths tenths of the time left over
// the moves to go in the control (without moves per control: the
// sudden-death count, 60, which the clock then keeps as its moves per
// control), less the time pondered so far; hit_floor or less becomes
// hit_minimum; never above the time left.
struct hit_allotment {
  i32 allotted = 0;
  i32 moves_to_go = 0;
  i32 moves_per_control = 0;
  i32 node_interval = 0;
};

inline constexpr hit_allotment ponder_hit_allotment(const search_rules& r, i32 moves_per_control,
                                                    u32 ply, i32 time_left, i32 used) {
  hit_allotment h;
  h.moves_to_go = moves_per_control > 0 ? moves_to_go_in_control(moves_per_control, ply)
                                        : r.clock_sudden_death_moves;
  h.moves_per_control = moves_per_control > 0 ? moves_per_control : r.clock_sudden_death_moves;
  const std::int64_t tenths =
      moves_per_control > 0 && r.hit_whole_share_in_control ? 10 : r.hit_share_tenths;
  std::int64_t x = static_cast<std::int64_t>(time_left) * tenths /
                   (10 * static_cast<std::int64_t>(h.moves_to_go));
  x -= used;
  if (x <= r.hit_floor) x = r.hit_minimum;
  h.allotted = clock_detail::bounded(r, x, time_left, true);
  h.node_interval = node_interval_for(r, h.allotted);
  return h;
}

// "time n" / "otim n": n centiseconds as milliseconds, at full width (cut to
// the 32-bit field's range).
inline constexpr i32 centiseconds_to_ms(long long n) {
  if (n > INT32_MAX / 10) return INT32_MAX;
  if (n < INT32_MIN / 10) return INT32_MIN;
  return static_cast<i32>(n * 10);
}

inline constexpr bool is_side(i32 side) { return side == 0 || side == 1; }

// A "time" (own) or "otim" value: into the clock of the engine's side or the
// opponent's, or, while the engine plays no side, held for the sides it
// takes next.
template <class E>
void set_side_time(E& e, think_state& v, i32 ms, bool own) {
  if (!is_side(e.computer_side)) {
    (own ? v.held_own_time : v.held_opponent_time) = ms;
    return;
  }
  const i32 side = own ? e.computer_side : e.opponent_side;
  if (is_side(side)) e.clock.time_left[side] = ms;
}

// The engine takes a side (the other is the opponent's); held "time" and
// "otim" values go to their clocks.
template <class E>
void take_sides(E& e, think_state& v, i32 computer) {
  if (!is_side(computer)) {
    e.computer_side = -1;
    return;
  }
  e.computer_side = computer;
  e.opponent_side = computer ^ 1;
  if (v.held_own_time != no_held_time) e.clock.time_left[computer] = v.held_own_time;
  if (v.held_opponent_time != no_held_time) e.clock.time_left[computer ^ 1] = v.held_opponent_time;
  v.held_own_time = v.held_opponent_time = no_held_time;
}

}  // namespace vesk::r161_185
