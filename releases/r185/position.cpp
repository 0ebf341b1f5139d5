#include "releases/r185/position.h"

#include "core/fen.h"
#include "core/setup.h"
#include "platform/output.h"

namespace vesk::r185 {

bool position::set_board(const char* fen) {
  if (!fen_is_playable(fen)) return false;
  set_board_unchecked(fen);
  return true;
}

u32 position::set_board_unchecked(const char* fen) {
  read_fen_fields(*this, fen);
  // The undo history is kept: only records below ply are ever read.
  return finish_set_board(*this);
}

std::string position::fen() const {
  return fen_string(board, color, side, castle_rights, ep_square, static_cast<i32>(fifty),
                    static_cast<i32>(ply));
}

void position::print_board() const { platform::write_out(board_diagram(board, color)); }

}  // namespace vesk::r185
