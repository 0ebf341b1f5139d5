// Board routines written once for the bitboard positions of every release.
// Each works over any position record with the usual field names
// (board, color, king_square, side, xside, castle_rights, ep_square, the
// piece bitboards white_pawns .. black_queens, the colour sets, occupied and
// the three rotated occupancies, hash_key, pawn_key, material_evaluation,
// white_pieces / black_pieces, pawn_count, has_castled).
#pragma once
#include <string>

#include "board/bits.h"
#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "platform/output.h"

namespace vesk::core {

// The bitboard of one piece type (pawn .. queen) and colour, nullptr for
// any other code.
template <class P>
inline auto piece_set(P& p, int piece, int c) -> decltype(&p.white_pawns) {
  const bool w = c == 1;
  switch (piece) {
    case 1: return w ? &p.white_pawns : &p.black_pawns;
    case 2: return w ? &p.white_knights : &p.black_knights;
    case 3: return w ? &p.white_bishops : &p.black_bishops;
    case 4: return w ? &p.white_rooks : &p.black_rooks;
    case 5: return w ? &p.white_queens : &p.black_queens;
    default: return nullptr;
  }
}
template <class P>
inline auto colour_set(P& p, int c) -> decltype(&p.white_occupied) {
  return c == 1 ? &p.white_occupied : &p.black_occupied;
}

// True when the FEN text describes a position that can be played from.
inline bool fen_is_playable(const char* fen) {
  u8 b[64], c[64];
  u32 s, xs, cr;
  i32 ep;
  fen_reader reader;
  reader.set_fen_text(fen ? fen : "");
  reader.parse_fen(b, c, &s, &xs, &cr, &ep);
  return position_problem(b, c) == nullptr;
}

// Empties the board and parses the FEN text into the board, colour and state fields.
template <class P>
inline void read_fen_fields(P& p, const char* fen) {
  for (int i = 0; i < 64; ++i) {
    p.board[i] = 0;
    p.color[i] = 255;
  }
  p.side = 1;
  p.xside = 0;
  p.castle_rights = 0;
  p.ep_square = -1;
  fen_reader* reader = new fen_reader;
  reader->set_fen_text(fen ? fen : "");
  reader->parse_fen(p.board, p.color, &p.side, &p.xside, &p.castle_rights, &p.ep_square);
  delete reader;
}

// Rebuilds everything that follows from the board and colour arrays: piece
// bitboards, colour sets, occupancies (normal and rotated), king squares,
// material (by the given piece values), piece and pawn counts, the piece
// terms of hash_key (castling, en-passant and side terms are the caller's),
// pawn_key and the castled flags (1 for a side without castling rights).
template <class P>
inline void derive_board_fields(P& p, const i32 value[7]) {
  p.material_evaluation[0] = p.material_evaluation[1] = 0;
  p.white_pawns = p.white_knights = p.white_bishops = p.white_rooks = p.white_queens = 0;
  p.black_pawns = p.black_knights = p.black_bishops = p.black_rooks = p.black_queens = 0;
  p.white_occupied = p.black_occupied = p.occupied = 0;
  p.white_pieces = p.black_pieces = 0;
  p.pawn_count[0] = p.pawn_count[1] = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    const int c = p.color[sq];
    if (piece < 1 || piece > 6 || (c != 0 && c != 1)) continue;
    *colour_set(p, c) |= set_mask[sq];
    if (piece == 6) {
      p.king_square[c] = static_cast<u8>(sq);
      continue;
    }
    *piece_set(p, piece, c) |= set_mask[sq];
    p.material_evaluation[c] += value[piece];
    if (piece == 1)
      ++p.pawn_count[c];
    else if (c == 1)
      ++p.white_pieces;
    else
      ++p.black_pieces;
  }
  p.occupied = p.white_occupied | p.black_occupied;

  p.occupied_rl45 = p.occupied_rr45 = p.occupied_rl90 = 0;
  p.hash_key = p.pawn_key = 0;
  for (int b = 0; b < 64; ++b) {
    if (p.board[rot90_map[b]]) p.occupied_rl90 |= set_mask[b];
    if (p.board[rot45l_map[b]]) p.occupied_rl45 |= set_mask[b];
    if (p.board[rot45r_map[b]]) p.occupied_rr45 |= set_mask[b];
  }
  for (int sq = 0; sq < 64; ++sq) {
    if (!p.board[sq]) continue;
    const u64 k = zobrist_piece[zobrist_row(p.board[sq], p.color[sq])][sq];
    p.hash_key ^= k;
    if (p.board[sq] == 1) p.pawn_key ^= k;
  }
  p.has_castled[0] = p.has_castled[1] = 1;
  if (p.castle_rights & 3) p.has_castled[1] = 0;
  if (p.castle_rights & 12) p.has_castled[0] = 0;
}

// XOR of the piece-square keys of every piece (pawns_only: of the pawns).
template <class P>
inline u64 piece_square_keys(const P& p, bool pawns_only) {
  u64 key = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    if (piece < 1 || piece > 6 || (pawns_only && piece != 1)) continue;
    key ^= zobrist_piece[zobrist_row(piece, p.color[sq])][sq];
  }
  return key;
}

// The board diagram: White's pieces as " P ", Black's as "(P)", empty dark
// squares " . ", empty light squares blank.
inline std::string board_diagram(const u8 board[64], const u8 color[64]) {
  static const char* const white_cells[7] = {"", " P ", " N ", " B ", " R ", " Q ", " K "};
  static const char* const black_cells[7] = {"", "(P)", "(N)", "(B)", "(R)", "(Q)", "(K)"};
  std::string s = "\n       +---+---+---+---+---+---+---+---+\n";
  for (int row = 0; row < 8; ++row) {
    s += platform::format("   %2d  ", 8 - row);
    for (int file = 0; file < 8; ++file) {
      const int sq = row * 8 + file;
      const int piece = board[sq];
      const char* cell;
      if (piece >= 1 && piece <= 6)
        cell = color[sq] == 1 ? white_cells[piece] : black_cells[piece];
      else
        cell = ((file + row) % 2 == 0) ? "   " : " . ";
      s += "|";
      s += cell;
    }
    s += "|\n       +---+---+---+---+---+---+---+---+\n";
  }
  s += "         a   b   c   d   e   f   g   h\n\n";
  return s;
}

}  // namespace vesk::core
