// The "perft" command of releases 1.61 to 1.85: legal move sequences from
// the engine's position counted ply by ply, by kind of move, in 64 bits,
// and printed as a table.  The walk is the shared one (core/perft_walk.h)
// over the release's generators, make and unmake, from ply 0 of the
// engine's stack.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <type_traits>

#include "platform/output.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/release_rules.h"

namespace vesk::r161_185 {

// By the ply after the move (1 .. 9; entry 0 stays 0), and the depth of the
// last command.
using core::perft_counters;
inline constexpr int perft_counter_size = perft_counters::plies;

// Adds the legal moves of the position, `depth` plies deep, to the
// counters; the moves of the root count at index 1.  Depths beyond the
// counters are cut to them.
template <class E, class P>
void perft_walk(E& e, P& p, int depth, perft_counters& c) {
  if (depth <= 0) return;
  if (depth > perft_counter_size - 1) depth = perft_counter_size - 1;
  e.stack->reset_stack();
  typename binding<P>::perft_walker w{p, *e.stack};
  auto count = [&c](int at, u32, const core::move_parts& f, bool en_passant) {
    c.at[at + 1].add(f, en_passant);
  };
  core::perft_walk(w, depth, 0, count);
  e.stack->reset_stack();
}

// The table of the counters for depths 1 to c.depth.
inline std::string perft_table(const perft_counters& c, const perft_rules& r) {
  return core::perft_table(c, 1, r.by_kind);
}

// perft n: a depth outside the release's range is refused with a message
// (false); otherwise the counters are cleared, the walk run on the engine's
// position and the table printed.
template <class E>
bool perft_command(E& e, int depth, perft_counters& c) {
  using P = std::remove_pointer_t<decltype(e.pos)>;
  const perft_rules& r = binding<P>::rules.perft;
  if (depth < 1 || depth > r.max_depth || depth >= perft_counter_size) {
    platform::out_printf("Error (depth must be from 1 to %d): perft %d\n", r.max_depth, depth);
    return false;
  }
  c.clear();
  c.depth = depth;
  perft_walk(e, *e.pos, depth, c);
  platform::write_out(perft_table(c, r));
  return true;
}

}  // namespace vesk::r161_185
