/*
 * Turns move text into move words of the current position. Both text forms rely on generated moves
 * and on make_move for legality, but play leaves its move made, while generated_and_legal takes it
 * back.
 */
#include "releases/r194a/chess.h"

#include "core/notation.h"
#include "platform/output.h"
#include "releases/r161_194a/movegen.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

move_word chess::play(const char* text) {
  int from, to, promotion;
  if (!core::read_coordinate_text(text, &from, &to, &promotion)) return 0;
  if (promotion < 0) {
    platform::write_out("play: illegal promotion\n");
    return 0;
  }
  stack->reset_stack();
  gen_captures(stack, pos, static_cast<int>(pos->side), 0);
  gen_quiets(stack, pos, static_cast<int>(pos->side), 0);
  for (int i = 0; i < stack->list_idx[1]; ++i) {
    const move_word m = stack->moves[i].move;
    if (move_from(m) != from || move_to(m) != to) continue;
    // Text without a promotion piece (0) matches on squares alone, so the first such move in
    // generation order is taken. If make_move refuses that match, the answer is 0 and no later one
    // is tried.
    if (promotion && move_promotion(m) != promotion) continue;
    return pos->make_move(m) ? m : 0;
  }
  return 0;
}

bool generated_and_legal(position* pos, move_word m) {
  if (!pos || !m) return false;
  move_stack list(max_moves);
  gen_all(&list, pos, static_cast<int>(pos->side), 0);
  bool found = false;
  for (int i = 0; i < list.list_idx[1] && !found; ++i) found = list.moves[i].move == m;
  // No unmake_move follows a refusal, so make_move must itself restore the position when it
  // returns false.
  if (!found || !pos->make_move(m)) return false;
  pos->unmake_move();
  return true;
}

move_word chess::san_to_move(const char* text) {
  position* p = pos;
  return read_san(*p, text, [p](move_word m) { return generated_and_legal(p, m); });
}

std::uint64_t chess::perft_walk(int depth, int ply) {
  return perft_count(*pos, *stack, depth, ply);
}

}  // namespace vesk::r194a
