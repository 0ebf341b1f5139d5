/*
 * Sets up positions from FEN text, computes their three keys from scratch and prints them.
 */
#include "board/position.h"

#include "core/setup.h"
#include "platform/output.h"

namespace vesk::r200 {

// The piece count takes the place of the square in the key table: two White knights contribute
// zobrist_piece[2][2]. Kings are left out.
u64 position::compute_material_key() const {
  using traits = board_traits<position>;
  u64 key = 0;
  for (int c = black; c <= white; ++c)
    for (int p = pawn; p <= queen; ++p)
      key ^= traits::material_term(p, c, p == pawn ? pawn_count[c] : pop_count(pieces(p, c)));
  return key;
}

u64 position::compute_pawn_key() const { return core::piece_square_keys(*this, true); }

u64 position::compute_hash_key() const {
  return core::piece_square_keys(*this, false) ^ state_key(*this);
}

bool position::set_board(const char* fen) { return set_board_if_playable(*this, fen); }

void position::set_board_unchecked(const char* fen) {
  // The castling, en-passant and side terms come in through the callback, as the shared set-up
  // keys only the pieces. Phase is worked out afterwards because it needs the finished material
  // totals.
  set_up_position(*this, fen, [](const position& p) { return state_key(p); });
  phase = phase_of(material_evaluation[black] + material_evaluation[white]);
}

void position::print_fen() const {
  core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
}

void position::print_board() const { platform::write_out(core::board_diagram(board, color)); }

}  // namespace vesk::r200
