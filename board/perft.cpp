/*
 * Counts the legal move tree to a given depth, with captures, en passant, promotions and castlings
 * apart. The recursive walk adds to one shared set of counters, indexed by distance from the root,
 * which is cleared before each run and printed after it.
 */
#include "board/perft.h"

#include <cinttypes>
#include <cstring>

#include "platform/output.h"
#include "shell/chess.h"

namespace vesk::r200 {

namespace {
perft_counters g_perft{};
}

perft_counters& perft_state() { return g_perft; }
void reset_perft_state() { std::memset(&g_perft, 0, sizeof g_perft); }

// Moves are counted at inner nodes as well as leaves, so one walk to depth 5 also fills the rows
// for depths 1 to 4.
void chess::perft_walk(position* p, int depth, int ply) {
  if (depth <= 0 || ply < 0 || ply >= perft_max_depth) return;
  move_list list;
  tables->gen_captures(p, &list);
  tables->gen_quiets(p, &list);
  perft_counters& c = g_perft;
  // Saved now because make_move overwrites the en-passant square.
  const int ep_before = p->ep_square;
  for (int i = 0; i < list.count; ++i) {
    const move_word m = list.move[i];
    undo_record u;
    if (!p->make_move(m, &u)) continue;
    // En passant counts here too, since its move word names a pawn as captured.
    if (move_captured(m)) ++c.captures[ply];
    if (move_piece(m) == pawn && move_captured(m) == pawn && move_to(m) == ep_before && u.ep_capture)
      ++c.en_passant[ply];
    if (move_promotion(m)) ++c.promotion[ply];
    if (move_piece(m) == king) {
      // Only castling moves the king two files: 60 to 62 gives 4 - 6 = -2.
      const int df = (move_from(m) & 7) - (move_to(m) & 7);
      if (df == 2 || df == -2) ++c.castle[ply];
    }
    ++c.moves[ply];
    if (depth > 1) perft_walk(p, depth - 1, ply + 1);
    p->unmake_move(&u);
  }
}

std::string perft_table() {
  std::string s = "depth          moves   captures en_passant  promotion     castle\n";
  for (int d = 1; d <= g_perft.depth && d <= perft_max_depth; ++d) {
    const int i = d - 1;
    s += platform::format("perft(%d): %10" PRIu64 " %10" PRIu64 " %10" PRIu64 " %10" PRIu64
                          " %10" PRIu64 "\n",
                          d, g_perft.moves[i], g_perft.captures[i], g_perft.en_passant[i],
                          g_perft.promotion[i], g_perft.castle[i]);
  }
  return s;
}

void perft_report() { platform::write_out(perft_table()); }

void chess::perft(int depth) {
  if (depth < 1 || depth > perft_max_depth) {
    platform::out_printf("Error (depth must be from 1 to %d): perft %d\n", perft_max_depth, depth);
    return;
  }
  reset_perft_state();
  // Must follow the reset, which zeroes depth too; perft_table takes its number of rows from it.
  g_perft.depth = depth;
  perft_walk(pos, depth, 0);
  perft_report();
}

}  // namespace vesk::r200
