// Position set-up written once for the bitboard positions of every release.
// Each routine works over any position record with the usual field names
// (board, color, king_square, side, xside, castle_rights, ep_square, the
// piece bitboards white_pawns .. black_queens, the colour sets, occupied and
// the three rotated occupancies, hash_key, pawn_key, material_evaluation,
// white_pieces / black_pieces, pawn_count, has_castled) and a board_traits
// specialisation (core/board_ops.h).
#pragma once
#include <string>

#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/fen.h"
#include "platform/output.h"

namespace vesk::core {

// Why the FEN text describes no position that can be played from (see
// position_problem), or nullptr when it does.
inline const char* fen_problem(const char* fen) {
  u8 b[64], c[64];
  u32 s, xs, cr;
  i32 ep;
  fen_reader reader;
  reader.set_fen_text(fen ? fen : "");
  reader.parse_fen(b, c, &s, &xs, &cr, &ep);
  return position_problem(b, c);
}

// True when the FEN text describes a position that can be played from.
inline bool fen_is_playable(const char* fen) { return fen_problem(fen) == nullptr; }

// The set-up of a FEN text that is a playable position (see position_problem)
// by the record's set_board_unchecked; false, and the position as it was, for
// any other text.
template <class P>
inline bool set_board_if_playable(P& p, const char* fen) {
  if (!fen_is_playable(fen)) return false;
  p.set_board_unchecked(fen);
  return true;
}

// Empties the board and parses the FEN text into the board, colour and state fields.
template <class P>
inline void read_fen_fields(P& p, const char* fen) {
  for (int i = 0; i < 64; ++i) board_detail::clear_square(p, i);
  p.side = white;
  p.xside = black;
  p.castle_rights = 0;
  p.ep_square = no_ep_square;
  fen_reader* reader = new fen_reader;
  reader->set_fen_text(fen ? fen : "");
  reader->parse_fen(p.board, p.color, &p.side, &p.xside, &p.castle_rights, &p.ep_square);
  delete reader;
}

// Rebuilds everything that follows from the board and colour arrays by
// putting every piece on an emptied record: piece sets, colour sets,
// occupancies (normal and rotated), king squares, material (by the release's
// piece values), piece and pawn counts, the piece terms of hash_key
// (castling, en-passant and side terms are the caller's), pawn_key, the
// material key where the record has one and the castled flags (1 for a side
// without castling rights).
template <class P>
inline void derive_board_fields(P& p) {
  p.material_evaluation[black] = p.material_evaluation[white] = 0;
  p.white_pawns = p.white_knights = p.white_bishops = p.white_rooks = p.white_queens = 0;
  p.black_pawns = p.black_knights = p.black_bishops = p.black_rooks = p.black_queens = 0;
  if constexpr (board_traits<P>::combined_sets) {
    p.white_rooks_queens = p.white_bishops_queens = 0;
    p.black_rooks_queens = p.black_bishops_queens = 0;
  }
  p.white_occupied = p.black_occupied = p.occupied = 0;
  p.white_pieces = p.black_pieces = 0;
  p.pawn_count[black] = p.pawn_count[white] = 0;
  p.occupied_rl45 = p.occupied_rr45 = p.occupied_rl90 = 0;
  p.hash_key = p.pawn_key = 0;
  if constexpr (board_traits<P>::material_keyed) p.material_key = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    const int c = p.color[sq];
    if (!is_piece(piece) || !is_colour(c)) continue;
    put_piece(p, piece, c, sq);
  }
  p.has_castled[black] = p.has_castled[white] = 1;
  if (p.castle_rights & castle_rights_of(white)) p.has_castled[white] = 0;
  if (p.castle_rights & castle_rights_of(black)) p.has_castled[black] = 0;
}

// The set-up that 2.00 and 1.94a share: the FEN fields, everything derived
// from them (the material key included), the move counters cleared (those of
// the text are not used), the castling, en-passant and side terms of
// `state_key` added to hash_key, and in_check.  The phase is the caller's.
template <class P, class StateKey>
inline void set_up_position(P& p, const char* fen, StateKey state_key) {
  read_fen_fields(p, fen);
  derive_board_fields(p);
  p.last_move = 0;
  p.ply = 0;
  p.fifty = 0;
  p.hash_key ^= state_key(p);
  p.in_check = is_attacked(p, p.king_square[p.side], static_cast<int>(p.xside)) ? 1 : 0;
}

// XOR of the piece-square keys of every piece (pawns_only: of the pawns).
template <class P>
inline u64 piece_square_keys(const P& p, bool pawns_only) {
  u64 key = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    if (!is_piece(piece) || (pawns_only && piece != pawn)) continue;
    key ^= zobrist_piece[zobrist_row(piece, p.color[sq])][sq];
  }
  return key;
}

// The material key from scratch: for each colour and type pawn .. queen the
// release's term (board_traits<P>::material_term) for the number on the board.
template <class P>
inline u64 material_key_of(const P& p) {
  u64 key = 0;
  for (int c = black; c <= white; ++c)
    for (int piece = pawn; piece <= queen; ++piece) {
      const int n = piece == pawn ? p.pawn_count[c] : pop_count(*piece_set(p, piece, c));
      key ^= board_traits<P>::material_term(piece, c, n);
    }
  return key;
}

// The texts of a board diagram's cells: a White and a Black piece by
// piece_code, an empty light square (file + row even, a8 among them) and an
// empty dark one.
struct diagram_cells {
  const char* white[7];
  const char* black[7];
  const char* light_empty;
  const char* dark_empty;
};
// White's pieces as " P ", Black's as "(P)", empty dark squares " . ",
// empty light squares blank.
inline constexpr diagram_cells plain_diagram_cells = {
    {"", " P ", " N ", " B ", " R ", " Q ", " K "},
    {"", "(P)", "(N)", "(B)", "(R)", "(Q)", "(K)"},
    "   ",
    " . "};

// The board diagram, rank 8 at the top, with the cells of `cells`; board
// and colour arrays of any integer type.
template <class B, class C>
inline std::string board_diagram(const B* board, const C* color,
                                 const diagram_cells& cells = plain_diagram_cells) {
  std::string s = "\n       +---+---+---+---+---+---+---+---+\n";
  for (int row = 0; row < 8; ++row) {
    s += platform::format("   %2d  ", 8 - row);
    for (int file = 0; file < 8; ++file) {
      const int sq = row * 8 + file;
      const int piece = static_cast<int>(board[sq]);
      const char* cell;
      if (is_piece(piece))
        cell = static_cast<int>(color[sq]) == white ? cells.white[piece] : cells.black[piece];
      else
        cell = ((file + row) % 2 == 0) ? cells.light_empty : cells.dark_empty;
      s += "|";
      s += cell;
    }
    s += "|\n       +---+---+---+---+---+---+---+---+\n";
  }
  s += "         a   b   c   d   e   f   g   h\n\n";
  return s;
}

// The fields of the position records of 2.00 and 1.94a; each adds the
// history it keeps of its own.  Squares a8 = 0 .. h1 = 63; per-colour arrays
// [0] Black, [1] White.
struct position_fields {
  u8 board[64]{};
  u8 color[64]{};
  u8 king_square[2]{};
  i32 ply{};
  i32 fifty{};  // kept at full width
  u32 side{};
  u32 xside{};
  u32 castle_rights{};
  i32 ep_square{};
  u32 last_move{};
  u64 white_pawns{}, white_knights{}, white_bishops{}, white_rooks{}, white_queens{};
  u64 white_occupied{};
  u64 black_pawns{}, black_knights{}, black_bishops{}, black_rooks{}, black_queens{};
  u64 black_occupied{};
  u64 occupied{};
  u64 occupied_rl45{};
  u64 occupied_rr45{};
  u64 occupied_rl90{};
  u64 hash_key{};
  u64 pawn_key{};
  u64 material_key{};
  i32 material_evaluation[2]{};
  i32 black_pieces{}, white_pieces{};
  i32 pawn_count[2]{};
  u8 in_check{};
  u8 has_castled[2]{};
  u32 phase{};
};

// The members that the position records of 2.00 and 1.94a share, for a
// record P deriving from position_members<P>: the fields, the checked set-up
// (over P's set_board_unchecked), attack queries, the per-colour fields by
// colour, keys from scratch (for checks; the castling, en-passant and side
// terms by the release's state_key(const P&)) and the printouts.
template <class P>
class position_members : public position_fields {
 public:
  // Replaces the position by the one the FEN text describes.  A text that is
  // no playable position (see position_problem) is refused: false, and the
  // position is kept as it was.
  bool set_board(const char* fen) { return set_board_if_playable(self(), fen); }

  bool attacked(int square, int c) const { return is_attacked(self(), square, c); }
  int count_attackers(int square, int c) const { return count_attackers_of(self(), square, c); }
  u64 attackers_to(int square) const { return attackers_to_square(self(), square); }
  int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
    return attackers_of_type_list(self(), piece, c, square, squares);
  }

  // Piece counts and occupancies by colour.
  i32& piece_count(int c) { return c == white ? white_pieces : black_pieces; }
  i32 piece_count(int c) const { return c == white ? white_pieces : black_pieces; }
  u64& occupied_of(int c) { return c == white ? white_occupied : black_occupied; }
  u64 occupied_of(int c) const { return c == white ? white_occupied : black_occupied; }

  u64 compute_material_key() const { return material_key_of(self()); }
  u64 compute_pawn_key() const { return piece_square_keys(self(), true); }
  u64 compute_hash_key() const { return piece_square_keys(self(), false) ^ state_key(self()); }

  void print_fen() const {
    core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  void print_board() const { platform::write_out(board_diagram(board, color)); }

 private:
  P& self() { return static_cast<P&>(*this); }
  const P& self() const { return static_cast<const P&>(*this); }
};

}  // namespace vesk::core
