// The fixed Zobrist key tables shared by every release (and by the book files).
#pragma once
#include "core/core_types.h"

namespace vesk::core {

// Castling-rights (2.00) and en-passant keys.
extern const u64 zobrist_castle_ep[64];
// Row p = White piece_code p, row 6 + p = Black; row 0 mirrors row 1 and is not read.
extern const u64 zobrist_piece[13][64];

// Row of a piece in zobrist_piece: White p, Black king + p.
inline int zobrist_row(int piece, int color) { return color == white ? piece : king + piece; }

// The en-passant term of a key: the entry of the square, nothing without one.
inline u64 ep_key(int ep_square) {
  return ep_square == no_ep_square ? 0 : zobrist_castle_ep[ep_square];
}

}  // namespace vesk::core
