#include "board/position.h"

#include "board/attacks.h"
#include "board/fen.h"
#include "board/setup.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "platform/output.h"

namespace vesk::r200 {

u64* position::piece_board(int piece, int c) { return core::piece_set(*this, piece, c); }

u64 position::pieces(int piece, int c) const {
  return *const_cast<position*>(this)->piece_board(piece, c);
}

u64 position::compute_material_key() const {
  u64 key = 0;
  for (int c = 0; c < 2; ++c)
    for (int p = pawn; p <= queen; ++p) {
      const int n = p == pawn ? pawn_count[c] : pop_count(pieces(p, c));
      if (n > 0 && n < 64) key ^= zobrist_piece[zobrist_row(p, c)][n];
    }
  return key;
}

u64 position::compute_pawn_key() const { return core::piece_square_keys(*this, true); }

u64 position::compute_hash_key() const {
  u64 key = core::piece_square_keys(*this, false);
  key ^= zobrist_castle_ep[castle_rights & 63];
  if (ep_square != -1) key ^= zobrist_castle_ep[ep_square];
  key ^= side == white ? zobrist_castle_ep[32] : zobrist_castle_ep[16];
  return key;
}

bool position::set_board(const char* fen) {
  u8 b[64], c[64];
  u32 s, xs, cr;
  i32 ep;
  fen_reader reader;
  reader.set_fen_text(fen ? fen : "");
  reader.parse_fen(b, c, &s, &xs, &cr, &ep);
  if (position_problem(b, c)) return false;
  set_board_unchecked(fen);
  return true;
}

void position::set_board_unchecked(const char* fen) {
  core::read_fen_fields(*this, fen);
  core::derive_board_fields(*this, piece_value);
  last_move = 0;
  ply = 0;
  fifty = 0;
  material_key = 0;
  hash_key ^= zobrist_castle_ep[castle_rights];
  if (ep_square != -1) hash_key ^= zobrist_castle_ep[ep_square];
  hash_key ^= side == white ? zobrist_castle_ep[32] : zobrist_castle_ep[16];
  in_check = attacked(king_square[side], static_cast<int>(xside)) ? 1 : 0;
  phase = phase_of(material_evaluation[0] + material_evaluation[1]);
  material_key = compute_material_key();
}

bool position::attacked(int square, int s) const { return is_attacked(*this, square, s); }
int position::count_attackers(int square, int s) const {
  return count_attackers_of(*this, square, s);
}
u64 position::attackers_to(int square) const { return attackers_to_square(*this, square); }
int position::attackers_of_type(int piece, int s, int square, i32 squares[]) const {
  return attackers_of_type_list(*this, piece, s, square, squares);
}

void print_hex64(u64 v) {
  platform::out_printf("0x%8x%8x\n", static_cast<unsigned>(v >> 32), static_cast<unsigned>(v));
}

void position::print_fen() const {
  core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
}

void position::print_board() const { platform::write_out(core::board_diagram(board, color)); }

}  // namespace vesk::r200
