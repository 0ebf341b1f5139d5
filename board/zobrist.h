// The fixed Zobrist key tables shared by every release (and by the book files).
#pragma once
#include "board/bits.h"

namespace vesk::core {

// Castling-rights (2.00) and en-passant keys.
extern const u64 zobrist_castle_ep[64];
// Row p = White piece_code p, row 6 + p = Black; row 0 mirrors row 1 and is not read.
extern const u64 zobrist_piece[13][64];

// Row of a piece in zobrist_piece: White p, Black 6 + p.
inline int zobrist_row(int piece, int color) { return color == 1 ? piece : 6 + piece; }

}  // namespace vesk::core
