#include "releases/r161/position.h"

#include "core/fen.h"
#include "core/setup.h"
#include "platform/output.h"

namespace vesk::r161 {

namespace {
constexpr i32 default_piece_value[7] = {0, 100, 330, 330, 550, 1000, 10000};

// White "-P-", Black "(P)", " . " on an empty light square (a8 among them),
// three blanks on an empty dark one.
constexpr core::diagram_cells cells = {{"", "-P-", "-N-", "-B-", "-R-", "-Q-", "-K-"},
                                       {"", "(P)", "(N)", "(B)", "(R)", "(Q)", "(K)"},
                                       " . ",
                                       "   "};
}  // namespace

i32 piece_value[7] = {0, 100, 330, 330, 550, 1000, 10000};

void reset_piece_values() {
  for (int i = 0; i < 7; ++i) piece_value[i] = default_piece_value[i];
}

bool position::set_board(const char* fen) { return core::set_board_if_playable(*this, fen); }

i32 position::set_board_unchecked(const char* fen) {
  core::read_fen_fields(*this, fen);
  // The history is kept: only records below ply are ever read.
  return static_cast<i32>(r161_185::finish_set_board(*this));
}

std::string position::fen() const {
  return core::fen_string(board, color, side, castle_rights, ep_square, fifty, ply);
}

void position::print_fen() const {
  r161::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
}

std::string position::board_text() const { return core::board_diagram(board, color, cells); }

void position::print_board() const { platform::write_out(board_text()); }

void print_fen(const i32 board[64], const i32 color[64], i32 side, u32 castle_rights,
               i32 ep_square, i32 fifty, i32 ply) {
  platform::write_out(core::fen_string(board, color, side, castle_rights, ep_square, fifty, ply) +
                      "\n");
}

}  // namespace vesk::r161
