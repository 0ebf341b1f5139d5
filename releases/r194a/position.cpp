#include "releases/r194a/position.h"

#include "core/gameend.h"
#include "core/setup.h"
#include "platform/output.h"

namespace vesk::r194a {

u64 position::compute_pawn_key() const { return core::piece_square_keys(*this, true); }

u64 position::compute_hash_key() const {
  return core::piece_square_keys(*this, false) ^ state_key(*this);
}

bool position::set_board(const char* fen) { return set_board_if_playable(*this, fen); }

void position::set_board_unchecked(const char* fen) {
  // The undo history is kept: only records below ply are ever read.
  set_up_position(*this, fen, [](const position& p) { return state_key(p); });
  phase = phase_of(material_evaluation[black] + material_evaluation[white]);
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
