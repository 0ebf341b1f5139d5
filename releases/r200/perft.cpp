/*
 * Walks the move tree to a given depth and prints the counters gathered at each ply. The perft
 * command clears the shared g_perft, runs perft_walk on the engine's position and reports;
 * perft_walk itself only adds to the counters, through the callback it gives the core walk.
 */
#include "releases/r200/perft.h"

#include <cinttypes>
#include <cstring>

#include "core/perft_walk.h"
#include "platform/output.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

namespace {

perft_counters g_perft{};

// The 2.00 board as the perft walk sees it: a move list and an undo record
// per ply.
struct walker {
  position& pos;
  const attack_tables& tables;
  // One list and one undo record per ply, so a node's moves survive while the walk is below it.
  move_list lists[perft_max_depth];
  undo_record undo[perft_max_depth];

  int generate(int ply) {
    tables.gen_captures(&pos, &lists[ply]);
    return tables.gen_quiets(&pos, &lists[ply]);
  }
  u32 move_at(int ply, int i) const { return lists[ply].move[i]; }
  static core::move_parts fields(u32 m) {
    core::move_parts f;
    decode_move(m, &f.from, &f.to, &f.captured, &f.promotion, &f.piece);
    return f;
  }
  bool make(int ply, u32 m) { return pos.make_move(m, &undo[ply]); }
  bool make_legal(int ply, u32 m) { return pos.make_legal_move(m, &undo[ply]); }
  void unmake(int ply) { pos.unmake_move(&undo[ply]); }
  // history_limit is 2048 - 64 = 1984; from that ply on, leaves must really be made, since a move
  // can be refused for lack of key history.
  bool may_count_unmade() const { return pos.ply < history_limit; }
};

}  // namespace

perft_counters& perft_state() { return g_perft; }
void reset_perft_state() { g_perft.clear(); }

void chess::perft_walk(position* p, int depth, int ply, bool make_every_leaf) {
  if (depth <= 0 || ply < 0 || ply >= perft_max_depth) return;
  // Keeps the deepest ply inside lists and undo: at ply perft_max_depth - 2, a depth of 5 becomes
  // 2.
  if (depth > perft_max_depth - ply) depth = perft_max_depth - ply;
  walker w{*p, *tables, {}, {}};
  perft_counters& c = g_perft;
  auto count = [&c](int at, u32, const core::move_parts& f, bool en_passant) {
    c.at[at].add(f, en_passant);
  };
  core::perft_walk(w, depth, ply, count, make_every_leaf);
}

std::string perft_table() { return core::perft_table(g_perft, 0, true); }

void perft_report() { platform::write_out(perft_table()); }

void chess::perft(int depth) {
  // A rejected depth returns before the reset, so the counters of the previous run stay readable.
  if (depth < 1 || depth > perft_max_depth) {
    platform::out_printf("Error (depth must be from 1 to %d): perft %d\n", perft_max_depth, depth);
    return;
  }
  reset_perft_state();
  g_perft.depth = depth;
  perft_walk(pos, depth, 0);
  perft_report();
}

}  // namespace vesk::r200
