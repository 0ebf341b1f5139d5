// The words every release's board is written in: colours, piece codes, the
// empty square, castling rights and the squares castling and en passant use.
// The board templates shared by several releases speak only these names.
#pragma once
#include "core/bits.h"

namespace vesk::core {

// Colour codes: the side to move, color[] of an occupied square and the
// index of every per-colour array ([0] Black, [1] White).
inline constexpr int black = 0;
inline constexpr int white = 1;
// The other colour, in the type the caller keeps colours in.
template <class T>
inline constexpr T opponent(T c) {
  return static_cast<T>(c ^ static_cast<T>(white ^ black));
}
inline constexpr bool is_colour(int c) { return c == black || c == white; }

// Piece codes, board[] of an occupied square.
enum piece_code : int { none = 0, pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6 };
inline constexpr bool is_piece(int code) { return code >= pawn && code <= king; }

// An empty square: board[] holds `none`, color[] holds empty_color.
inline constexpr u8 empty_color = 255;

// No en-passant square.
inline constexpr int no_ep_square = -1;

// Castling rights, one bit each.
inline constexpr u32 white_short_right = 1;
inline constexpr u32 white_long_right = 2;
inline constexpr u32 black_short_right = 4;
inline constexpr u32 black_long_right = 8;
inline constexpr u32 all_castle_rights = 15;
inline constexpr u32 castle_rights_of(int c) {
  return c == white ? white_short_right | white_long_right : black_short_right | black_long_right;
}
inline constexpr u32 castle_right(int c, bool is_short) {
  return c == white ? (is_short ? white_short_right : white_long_right)
                    : (is_short ? black_short_right : black_long_right);
}

// Squares the rules name.
inline constexpr int square_a8 = 0, square_e8 = 4, square_h8 = 7;
inline constexpr int square_a1 = 56, square_e1 = 60, square_h1 = 63;

// The king's start square; castling takes it two files toward a corner.
inline constexpr int king_home(int c) { return c == white ? square_e1 : square_e8; }
inline constexpr bool is_castling(int piece, int c, int from, int to) {
  return piece == king && from == king_home(c) && (to == from + 2 || to == from - 2);
}
inline constexpr bool is_short_castling(int from, int to) { return to > from; }
// The square the king passes over, and the rook's corner and destination.
inline constexpr int castle_passed(int c, bool is_short) {
  return king_home(c) + (is_short ? 1 : -1);
}
inline constexpr int castle_rook_from(int c, bool is_short) {
  return king_home(c) + (is_short ? 3 : -4);
}
inline constexpr int castle_rook_to(int c, bool is_short) {
  return king_home(c) + (is_short ? 1 : -1);
}

// The castling right that goes when a rook leaves or is taken on a corner.
inline constexpr u32 corner_right(int sq) {
  switch (sq) {
    case square_h1: return white_short_right;
    case square_a1: return white_long_right;
    case square_h8: return black_short_right;
    case square_a8: return black_long_right;
    default: return 0;
  }
}

// One step forward for a pawn of colour c (White moves toward rank 8, the
// lower squares), and the square one step behind sq from that pawn's view:
// where a pawn taken en passant on sq stands, or the square a double push passed.
inline constexpr int pawn_step(int c) { return c == white ? -8 : 8; }
inline constexpr int square_behind(int c, int sq) { return sq - pawn_step(c); }
inline constexpr bool is_double_push(int from, int to) {
  return to - from == 16 || from - to == 16;
}

// The kinds of move a generator tells a move word apart by.
enum class move_kind { plain, castle, en_passant, double_push };

}  // namespace vesk::core
