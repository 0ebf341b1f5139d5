#include "releases/r194a/position.h"

#include "board/fen.h"
#include "board/gameend.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "platform/output.h"
#include "board/setup.h"

namespace vesk::r194a {

u64* position::piece_board(int piece, int c) { return piece_set(*this, piece, c); }

u64 position::compute_pawn_key() const { return core::piece_square_keys(*this, true); }

u64 position::compute_hash_key() const {
  u64 key = core::piece_square_keys(*this, false);
  key ^= castle_key(castle_rights);
  if (ep_square >= 0 && ep_square < 64) key ^= zobrist_castle_ep[ep_square];
  key ^= side_key(side);
  return key;
}

bool position::set_board(const char* fen) {
  if (!fen_is_playable(fen)) return false;
  set_board_unchecked(fen);
  return true;
}

void position::set_board_unchecked(const char* fen) {
  read_fen_fields(*this, fen);
  derive_board_fields(*this, piece_value);
  // The move counters of the text are not used; the undo history is kept
  // (only records below ply are ever read).
  last_move = 0;
  ply = 0;
  fifty = 0;
  hash_key ^= castle_key(castle_rights);
  if (ep_square != -1) hash_key ^= zobrist_castle_ep[ep_square];
  hash_key ^= side_key(side);
  in_check = attacked(king_square[side], static_cast<int>(xside)) ? 1 : 0;
  phase = phase_of(material_evaluation[0] + material_evaluation[1]);
  material_key = compute_material_key();
}

void position::print_fen() const {
  core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
}

void position::print_board() const { platform::write_out(board_diagram(board, color)); }

std::string bitboard_text(u64 b) {
  std::string s = "\n           BLACK\n";
  s += platform::format("   A  B  C  D  E  F  G  H\n%d ", 8);
  int row = 7;
  for (int sq = 0; sq < 64; ++sq) {
    s += (b & set_mask[sq]) ? " 1 " : " 0 ";
    if ((sq & 7) == 7 && row != 0) {
      s += platform::format("\n%d ", row);
      --row;
    }
  }
  s += "\n   A  B  C  D  E  F  G  H";
  s += "\n           WHITE\n";
  return s;
}

void print_bitboard(u64 b) { platform::write_out(bitboard_text(b)); }

int repetition_count(const position* pos) {
  return core::count_repetitions(pos->ply, pos->fifty, pos->hash_key, [pos](int at) {
    return at >= 0 && at < history_capacity ? pos->ply_history[at].hash_key : 0;
  });
}

}  // namespace vesk::r194a
