/*
 * Sets up a board without checking it, draws a bitboard as text and counts repetitions from the
 * undo history.
 */
#include "releases/r194a/position.h"

#include "core/gameend.h"
#include "platform/output.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

void position::set_board_unchecked(const char* fen) {
  // The undo history is kept: only records below ply are ever read.
  set_up_position(*this, fen, [](const position& p) { return state_key(p); });
  // Needs the material totals of the new board, so it follows the set-up.
  phase = phase_of(material_evaluation[black] + material_evaluation[white]);
}

std::string bitboard_text(u64 b) {
  std::string s = "\n           BLACK\n";
  s += platform::format("   A  B  C  D  E  F  G  H\n%d ", 8);
  int row = 7;
  for (int sq = 0; sq < 64; ++sq) {
    s += (b & set_mask[sq]) ? " 1 " : " 0 ";
    // Label 8 is already written, so the ends of the first seven rows add 7 down to 1; after the
    // last square row is 0 and no label follows.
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
    // An index outside the history yields key 0 instead of a read past the array.
    return at >= 0 && at < history_capacity ? pos->ply_history[at].hash_key : 0;
  });
}

}  // namespace vesk::r194a
