// FEN text: the reader every release's set-up parses through, and the writer.
#pragma once
#include <string>

#include "core/bits.h"

namespace vesk::core {

class fen_reader {
 public:
  fen_reader() = default;
  virtual ~fen_reader();
  fen_reader(const fen_reader&) = delete;
  fen_reader& operator=(const fen_reader&) = delete;

  void set_fen_text(const char* fen);
  // Fills the piece and colour arrays (none / empty_color when empty) and the
  // state fields.  Never writes outside the 64 squares, whatever the text holds.
  void parse_fen(u8 board[64], u8 color[64], u32* side, u32* xside, u32* castle_rights,
                 i32* ep_square) const;
  // The same into 32-bit arrays, where an empty square has colour -1.
  void parse_fen(i32 board[64], i32 color[64], i32* side, i32* xside, u32* castle_rights,
                 i32* ep_square) const;

  char* text = nullptr;
  u32 length = 0;
};

// The FEN line of a position, without a newline.
std::string fen_string(const u8 board[64], const u8 color[64], u32 side, u32 castle_rights,
                       i32 ep_square, i32 fifty, i32 ply);
// The same for 32-bit arrays (an empty square: piece 0, any colour).
std::string fen_string(const i32 board[64], const i32 color[64], i32 side, u32 castle_rights,
                       i32 ep_square, i32 fifty, i32 ply);
// Prints it followed by a newline.
void print_fen(const u8 board[64], const u8 color[64], u32 side, u32 castle_rights, i32 ep_square,
               i32 fifty, i32 ply);

// Why the piece placement cannot be played from, or nullptr when it can:
// exactly one king a side, no pawn on the first or last rank, at most 16 men a side.
const char* position_problem(const u8 board[64], const u8 color[64]);

inline constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace vesk::core
