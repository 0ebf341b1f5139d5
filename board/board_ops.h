// Pieces of make and unmake that every bitboard position shares: the
// rotated occupancies, the castling rook, the en-passant victim and the
// captured piece.  The keys are the callers' (each release keys its moves
// in its own way); these touch only the board, bitboards and counts.
#pragma once
#include "board/bits.h"
#include "board/setup.h"
#include "board/tables.h"
#include "board/zobrist.h"

namespace vesk::core {

inline u64 piece_key(int piece, int c, int sq) { return zobrist_piece[zobrist_row(piece, c)][sq]; }

// Castling right lost when a rook leaves or is taken on a corner.
inline u32 corner_right(int sq) {
  switch (sq) {
    case 63: return 1;
    case 56: return 2;
    case 7: return 4;
    case 0: return 8;
    default: return 0;
  }
}

template <class P>
inline void toggle_rotated(P& p, int sq) {
  p.occupied_rl90 ^= set_mask[rot90_index[sq]];
  p.occupied_rl45 ^= set_mask[rot45l_index[sq]];
  p.occupied_rr45 ^= set_mask[rot45r_index[sq]];
}

template <class P>
inline void set_rotated(P& p, int sq) {
  p.occupied_rl90 |= set_mask[rot90_index[sq]];
  p.occupied_rl45 |= set_mask[rot45l_index[sq]];
  p.occupied_rr45 |= set_mask[rot45r_index[sq]];
}

// Castling squares of colour c: the rook's corner and the square it goes to.
inline int castle_rook_from(int c, bool is_short) {
  const int start = c == 1 ? 60 : 4;
  return is_short ? start + 3 : start - 4;
}
inline int castle_rook_to(int c, bool is_short) {
  const int start = c == 1 ? 60 : 4;
  return is_short ? start + 1 : start - 1;
}

// Moves the rook of colour c from one square to another (both ways of
// castling, and back on unmake).
template <class P>
inline void shift_rook(P& p, int c, int from, int to) {
  toggle_rotated(p, from);
  toggle_rotated(p, to);
  const u64 ft = set_mask[from] | set_mask[to];
  *piece_set(p, 4, c) ^= ft;
  *colour_set(p, c) ^= ft;
  p.board[from] = 0;
  p.color[from] = 255;
  p.board[to] = 4;
  p.color[to] = static_cast<u8>(c);
}

// Takes a pawn of colour c off square sq (the en-passant victim).
template <class P>
inline void lift_pawn(P& p, int c, int sq, i32 pawn_value) {
  toggle_rotated(p, sq);
  *piece_set(p, 1, c) &= clear_mask[sq];
  *colour_set(p, c) &= clear_mask[sq];
  p.material_evaluation[c] -= pawn_value;
  --p.pawn_count[c];
  p.board[sq] = 0;
  p.color[sq] = 255;
}

// Puts a pawn of colour c back on square sq.
template <class P>
inline void drop_pawn(P& p, int c, int sq, i32 pawn_value) {
  toggle_rotated(p, sq);
  *piece_set(p, 1, c) |= set_mask[sq];
  *colour_set(p, c) |= set_mask[sq];
  p.material_evaluation[c] += pawn_value;
  ++p.pawn_count[c];
  p.board[sq] = 1;
  p.color[sq] = static_cast<u8>(c);
}

// The piece of colour c taken on sq leaves its bitboard, colour set, material
// and count (the square itself now holds the capturer).
template <class P>
inline void remove_captured(P& p, int piece, int c, int sq, i32 value) {
  set_rotated(p, sq);
  if (auto* set = piece_set(p, piece, c)) *set &= clear_mask[sq];
  *colour_set(p, c) &= clear_mask[sq];
  p.material_evaluation[c] -= value;
  if (piece == 1)
    --p.pawn_count[c];
  else if (c == 1)
    --p.white_pieces;
  else
    --p.black_pieces;
}

// And comes back on unmake.
template <class P>
inline void restore_captured(P& p, int piece, int c, int sq, i32 value) {
  set_rotated(p, sq);
  if (auto* set = piece_set(p, piece, c)) *set |= set_mask[sq];
  *colour_set(p, c) |= set_mask[sq];
  p.board[sq] = static_cast<u8>(piece);
  p.color[sq] = static_cast<u8>(c);
  p.material_evaluation[c] += value;
  if (piece == 1)
    ++p.pawn_count[c];
  else if (c == 1)
    ++p.white_pieces;
  else
    ++p.black_pieces;
}

}  // namespace vesk::core
