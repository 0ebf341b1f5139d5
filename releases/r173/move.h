// The move word of releases 1.73 and 1.61: four bytes, little end first.
//
//   bits  0-7   from       square the piece leaves (a8 = 0 .. h1 = 63)
//   bits  8-15  to         square it reaches; for castling the king's
//   bits 16-23  flags      what kind of move it is (below)
//   bits 24-31  promotion  piece a pawn becomes (5 queen, 4 rook, 3 bishop,
//                          2 knight), 0 for every other move
//
// The word 0 is no move.  It names neither the moving nor the captured
// piece: whoever reads a move takes both from the board (the from- and
// to-square; a pawn behind the to-square for an en-passant capture).
//
// The generators write exactly these flag combinations:
//   0x00 quiet piece move        0x10 single pawn push
//   0x01 capture by a piece      0x11 pawn capture
//   0x02 castling (king's move)  0x15 en-passant capture
//   0x08 double push (no 0x10)   0x30 push to the last rank, 0x31 capture onto it
//
// This header stands alone (it needs nothing beyond the core types) so that
// 1.61 can share it without 1.73's position or evaluation.
#pragma once
#include "core/core_types.h"

namespace vesk::r173 {

using core::u32;
using move_word = core::u32;

inline constexpr u32 flag_capture = 0x01;      // also set on an en-passant capture
inline constexpr u32 flag_castle = 0x02;       // e1g1, e1c1, e8g8 or e8c8
inline constexpr u32 flag_en_passant = 0x04;
inline constexpr u32 flag_double_push = 0x08;
inline constexpr u32 flag_pawn_move = 0x10;    // push, pawn capture, en passant, promotion
inline constexpr u32 flag_promotion = 0x20;

// ((promotion x 256 + flags) x 256 + to) x 256 + from, each argument taken
// as the byte it is expected to be.
inline constexpr move_word make_move_word(u32 from, u32 to, u32 flags, u32 promotion) {
  return ((((promotion & 255u) << 8 | (flags & 255u)) << 8 | (to & 255u)) << 8) | (from & 255u);
}

inline void encode_move(move_word* out, u32 from, u32 to, u32 flags, u32 promotion) {
  *out = make_move_word(from, to, flags, promotion);
}

inline void decode_move(move_word m, int* from, int* to, int* flags, int* promotion) {
  *from = static_cast<int>(m & 255u);
  *to = static_cast<int>((m >> 8) & 255u);
  *flags = static_cast<int>((m >> 16) & 255u);
  *promotion = static_cast<int>(m >> 24);
}

inline constexpr int move_from(move_word m) { return static_cast<int>(m & 255u); }
inline constexpr int move_to(move_word m) { return static_cast<int>((m >> 8) & 255u); }
inline constexpr u32 move_flags(move_word m) { return (m >> 16) & 255u; }
inline constexpr int move_promotion(move_word m) { return static_cast<int>(m >> 24); }

inline constexpr bool is_capture(move_word m) { return (move_flags(m) & flag_capture) != 0; }
inline constexpr bool is_castle(move_word m) { return (move_flags(m) & flag_castle) != 0; }
inline constexpr bool is_en_passant(move_word m) { return (move_flags(m) & flag_en_passant) != 0; }
inline constexpr bool is_promotion(move_word m) { return (move_flags(m) & flag_promotion) != 0; }

}  // namespace vesk::r173
