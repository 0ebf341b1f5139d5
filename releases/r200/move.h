// The move word and move list of release 2.00.
//   bits 0-5 from, 6-11 to, 12-15 captured piece (1 for en passant),
//   16-19 promotion piece, 20-23 moving piece; 0 is no move.
#pragma once
#include "core/bits.h"

namespace vesk::r200 {

using namespace vesk::core;
using move_word = u32;

inline constexpr move_word encode_move(u32 from, u32 to, u32 captured, u32 promotion, u32 piece) {
  return (from & 63) | ((to & 63) << 6) | ((captured & 15) << 12) | ((promotion & 15) << 16) |
         ((piece & 15) << 20);
}
inline void encode_move(u32 from, u32 to, u32 captured, u32 promotion, u32 piece,
                        move_word* out) {
  *out = encode_move(from, to, captured, promotion, piece);
}
inline void decode_move(move_word m, int* from, int* to, int* captured, int* promotion,
                        int* piece) {
  *from = static_cast<int>(m & 63);
  *to = static_cast<int>((m >> 6) & 63);
  *captured = static_cast<int>((m >> 12) & 15);
  *promotion = static_cast<int>((m >> 16) & 15);
  *piece = static_cast<int>((m >> 20) & 15);
}
inline int move_from(move_word m) { return static_cast<int>(m & 63); }
inline int move_to(move_word m) { return static_cast<int>((m >> 6) & 63); }
inline int move_captured(move_word m) { return static_cast<int>((m >> 12) & 15); }
inline int move_promotion(move_word m) { return static_cast<int>((m >> 16) & 15); }
inline int move_piece(move_word m) { return static_cast<int>((m >> 20) & 15); }

// The most moves a legal position can have is 218; 256 leaves room.
inline constexpr int max_moves = 256;

struct move_list {
  u32 move[max_moves];
  i32 score[max_moves];
  i32 count = 0;
};

}  // namespace vesk::r200
