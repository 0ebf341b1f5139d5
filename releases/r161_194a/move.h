// The move word of releases 1.77 to 1.94a: the 2.00 layout plus a flags field.
//   bits 0-5 from, 6-11 to, 12-15 captured piece (1 for en passant),
//   16-19 promotion piece, 20-23 moving piece, 24-27 flags; 0 is no move.
#pragma once
#include "core/bits.h"

namespace vesk::r161_194a {

using namespace vesk::core;
using move_word = u32;

// Flags, summed: the mover is White, castling, en-passant capture, double push.
inline constexpr u32 flag_white = 1;
inline constexpr u32 flag_castle = 2;
inline constexpr u32 flag_en_passant = 4;
inline constexpr u32 flag_double_push = 8;

inline constexpr move_word encode_move(u32 from, u32 to, u32 captured, u32 promotion, u32 piece,
                                       u32 flags) {
  return (from & 63) | ((to & 63) << 6) | ((captured & 15) << 12) | ((promotion & 15) << 16) |
         ((piece & 15) << 20) | ((flags & 15) << 24);
}
inline void encode_move(u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32 flags,
                        move_word* out) {
  *out = encode_move(from, to, captured, promotion, piece, flags);
}
inline void decode_move(move_word m, int* from, int* to, int* captured, int* promotion, int* piece,
                        int* flags) {
  *from = static_cast<int>(m & 63);
  *to = static_cast<int>((m >> 6) & 63);
  *captured = static_cast<int>((m >> 12) & 15);
  *promotion = static_cast<int>((m >> 16) & 15);
  *piece = static_cast<int>((m >> 20) & 15);
  *flags = static_cast<int>((m >> 24) & 15);
}
inline int move_from(move_word m) { return static_cast<int>(m & 63); }
inline int move_to(move_word m) { return static_cast<int>((m >> 6) & 63); }
inline int move_captured(move_word m) { return static_cast<int>((m >> 12) & 15); }
inline int move_promotion(move_word m) { return static_cast<int>((m >> 16) & 15); }
inline int move_piece(move_word m) { return static_cast<int>((m >> 20) & 15); }
inline int move_flags(move_word m) { return static_cast<int>((m >> 24) & 15); }

// The most pseudo-legal moves one position can produce (218 legal moves is
// the known maximum); every per-ply list is given this much room.
inline constexpr int max_moves = 256;

}  // namespace vesk::r161_194a
