/*
 * Gives moves the scores by which the search picks them, using exchange evaluation, piece values
 * and history counts. The two scoring functions write into the stack's list for a ply and leave
 * its order alone. The root function instead plays each move, drops the illegal ones and rewrites
 * the list sorted. It needs the ply-0 list generated beforehand and leaves the position as it
 * found it.
 */
#include "releases/r161/ordering.h"

#include <algorithm>
#include <climits>

#include "core/ordering.h"
#include "core/search_steps.h"
#include "core/see.h"
#include "releases/r161_173/word.h"

namespace vesk::r161 {

using W = r161_173::flags_word;
using core::field_value;

i32 static_exchange(const chess& e, int from, int to) {
  return core::static_exchange(*e.pos, e.direction, e.ray, piece_value, from, to);
}

i32 static_exchange_square(const chess& e, int square, int side) {
  return core::static_exchange_square(*e.pos, e.direction, e.ray, piece_value, square, side);
}

void score_moves(chess& e, int ply) {
  const position& p = *e.pos;
  move_stack& st = *e.stack;
  if (!st.ply_in_range(ply) || !st.ply_in_range(ply + 1)) return;
  const int side = p.side & 1;
  u32 quiet_seen = 0;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    // Losing captures and quiet moves past the history limit match no assignment below and keep
    // this lowest score.
    i32 s = order_base;
    if (W::promotion(m) != core::none) {
      s = field_value(piece_value, W::promotion(m)) + order_promotion;
    } else if (W::capture(m)) {
      const i32 x = static_exchange(e, W::from(m), W::to(m));
      if (x == 0)
        s = order_even_capture;
      else if (x > 0)
        s = field_value(piece_value, W::captured(p, m)) - field_value(piece_value, W::piece(p, m)) +
            order_winning_capture;
    } else if (quiet_seen++ < core::history_lookups_per_pass) {
      const u32 h = e.history[side][W::from(m) & 63][W::to(m) & 63];
      // History counts are unsigned, so one of 3,000,000,000 would turn negative in the cast; it
      // is capped at 2,147,483,647.
      s = h > static_cast<u32>(INT32_MAX) ? INT32_MAX : static_cast<i32>(h);
    }
    st.moves[i].score = s;
  }
}

void score_qs_captures(chess& e, int ply, i32 margin) {
  const position& p = *e.pos;
  move_stack& st = *e.stack;
  if (!st.ply_in_range(ply) || !st.ply_in_range(ply + 1)) return;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    const int captured = W::captured(p, m), piece = W::piece(p, m);
    i32 s = 0;
    if (W::promotion(m) != core::none) {
      s = field_value(piece_value, W::promotion(m)) - 100;
    } else if (captured > piece && field_value(piece_value, captured) > margin) {
      // Taking a piece of higher code skips the exchange evaluation, as the plain difference of
      // values is used.
      s = field_value(piece_value, captured) - field_value(piece_value, piece);
    } else {
      const i32 x = static_exchange(e, W::from(m), W::to(m));
      s = x >= 0 ? x : -1000;
    }
    st.moves[i].score = s;
  }
}

namespace {

// The best exchange the side to move has against the pieces of the other
// side (0 when none is worth taking).
i32 best_exchange_against_mover(const chess& e) {
  const position& p = *e.pos;
  // Runs after the move has been made, so the side that just moved is xside and its pieces are the
  // ones at risk.
  const int mover = p.xside & 1;
  u64 pieces = mover == core::white ? p.white_occupied : p.black_occupied;
  i32 best = 0;
  while (pieces) {
    const int sq = core::pop_lsb(&pieces);
    best = std::max(best, static_exchange_square(e, sq, mover));
  }
  return best;
}

}  // namespace

int order_root_moves(chess& e) {
  position& p = *e.pos;
  move_stack& st = *e.stack;
  const i32 root_in_check = p.in_check;
  const int first = st.first(0), end = st.last(0);
  r161_194a::scored_move legal[r161_194a::max_moves];
  int n = 0;
  for (int i = first; i < end; ++i) {
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    // The key is taken while the move is on the board. If the opponent's best reply wins 300 the
    // key is -300, and a move that leaves nothing to win gets 0, the highest key without check.
    const i32 key =
        core::side_to_move_in_check(p) ? order_root_check : -best_exchange_against_mover(e);
    p.unmake_move();
    if (n < r161_194a::max_moves) legal[n++] = r161_194a::scored_move{m, key};
  }
  p.in_check = root_in_check;
  std::stable_sort(legal, legal + n,
                   [](const r161_194a::scored_move& a, const r161_194a::scored_move& b) {
                     return a.score > b.score;
                   });
  for (int i = 0; i < n; ++i) st.moves[first + i] = legal[i];
  // Both the end of the ply-0 list and the stack top move down past the dropped moves: 30
  // generated from index 0 with 28 legal end at 28.
  st.list_idx[1] = first + n;
  st.top = first + n;
  return n;
}

}  // namespace vesk::r161
