// Position keys of releases 1.77 to 1.94a.
//
// Castling rights are keyed by one constant per right held (a position
// without rights has no castling term); the en-passant square by its entry
// of zobrist_castle_ep.  Release 1.94a alone adds a side-to-move key, taken
// from entries 0 (Black to move) and 1 (White to move) of the same table;
// the older releases have no side key.
#pragma once
#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/zobrist.h"

namespace vesk::r161_194a {

using namespace vesk::core;

// Rights 1 (White O-O), 2 (White O-O-O), 4 (Black O-O), 8 (Black O-O-O).
inline constexpr u64 castle_constants[4] = {0xA0174BAFC312EE3DULL, 0x368AF7D0122FD9ADULL,
                                            0xFB6BF8D4FD3FA5F1ULL, 0xDC88365E8A2EEDFBULL};

// XOR of the constants of the rights held, for every set of rights.
struct castle_key_table {
  u64 key[16];
};
constexpr castle_key_table make_castle_keys() {
  castle_key_table t{};
  for (u32 rights = 0; rights < 16; ++rights)
    for (int i = 0; i < 4; ++i)
      if (rights & (1u << i)) t.key[rights] ^= castle_constants[i];
  return t;
}
inline constexpr castle_key_table castle_keys = make_castle_keys();

// XOR of the constants of the rights held (bits above the four rights ignored).
inline constexpr u64 castle_key(u32 rights) { return castle_keys.key[rights & 15]; }

// [0] Black to move, [1] White to move.
inline const u64 zobrist_side[2] = {zobrist_castle_ep[0], zobrist_castle_ep[1]};
inline u64 side_key(u32 side) { return zobrist_castle_ep[side == white ? 1 : 0]; }

// The term of n pieces of a type and colour: its key in column 0 when n is odd.
inline u64 parity_term(int piece, int c, int n) {
  return n & 1 ? zobrist_piece[zobrist_row(piece, c)][0] : 0;
}

}  // namespace vesk::r161_194a
