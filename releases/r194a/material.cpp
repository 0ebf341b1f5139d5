/*
 * Judges a position by its material and caches the verdict in win_table under the material key.
 * probe_win_table returns a matching entry, or calls classify_material and overwrites the slot.
 * The counters in win_stats are zeroed whenever the table is set up, allocated or cleared.
 */
#include "releases/r194a/material.h"

#include "platform/output.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

basic_win_table win_table;
win_table_statistics win_stats;

void init_win_table() {
  win_table.init();
  win_stats = win_table_statistics{};
}
bool alloc_win_table(u32 n) {
  // Old counts would not fit a new table, so they are dropped before the allocation, whether or
  // not it succeeds.
  win_stats = win_table_statistics{};
  return win_table.alloc(n);
}
void clear_win_table() {
  win_table.clear();
  win_stats = win_table_statistics{};
}
void reset_win_table() { init_win_table(); }

win_verdict classify_material(const position& p) {
  const int phase = static_cast<int>(p.phase);
  // These endgame cases return before the shared rules below can judge them.
  if (phase == 2) {
    const int wp = pop_count(p.white_pawns), bp = pop_count(p.black_pawns);
    const u64 majors = p.white_rooks | p.white_queens | p.black_rooks | p.black_queens;
    // A lone Black pawn is judged only in endings of minor pieces.
    if (wp == 0 && bp == 1 && majors) return {win_unknown, false};
    // Rook and bishop against a bare rook: the side with the bishop can win.
    if (wp + bp == 0 && pop_count(p.white_queens | p.black_queens) == 0 &&
        pop_count(p.white_rooks) == 1 && pop_count(p.black_rooks) == 1) {
      // With White's bishop against no Black minor piece, wb = 1, wn = 0 and bn + bb = 0 give
      // win_white. Add a Black knight and neither test holds, so the shared rules decide.
      const int wn = pop_count(p.white_knights), wb = pop_count(p.white_bishops);
      const int bn = pop_count(p.black_knights), bb = pop_count(p.black_bishops);
      if (wb == 1 && wn == 0 && bn + bb == 0) return {win_white, false};
      if (bb == 1 && bn == 0 && wn + wb == 0) return {win_black, false};
    }
  }
  win_verdict v = classify_material_of(p, phase);
  // Every drawish balance is a dead draw here.
  if (v.draw_flag && v.win_class == win_unknown) v.win_class = win_drawish;
  return v;
}

win_verdict probe_win_table(const position& p) {
  ++win_stats.win_probes;
  win_table_entry* e = win_table.slot(p.material_key);
  if (!e) return classify_material(p);
  if (basic_win_table::matches(e, p.material_key)) {
    ++win_stats.win_hits;
    return {e->win_class, e->draw_flag != 0};
  }
  ++win_stats.win_stores;
  // The old class has to be read before the write below replaces it.
  if (e->win_class == win_empty)
    ++win_stats.win_filled;
  else
    ++win_stats.win_collisions;
  const win_verdict v = classify_material(p);
  basic_win_table::write(e, p.material_key, v);
  return v;
}

namespace {
double percent(std::uint64_t part, std::uint64_t whole) {
  // An empty whole gives 0.0 instead of a division by zero.
  return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}
}  // namespace

std::string win_table_statistics_text() {
  // Each figure has its own base: table size, probes and stores. With 200 probes and 150 hits, hit
  // is 75.0.
  return platform::format("win table full = %.1f hit = %.1f collision = %.1f\n",
                          percent(win_stats.win_filled, win_table.size),
                          percent(win_stats.win_hits, win_stats.win_probes),
                          percent(win_stats.win_collisions, win_stats.win_stores));
}

void print_win_table_statistics() { platform::write_out(win_table_statistics_text()); }

}  // namespace vesk::r194a
