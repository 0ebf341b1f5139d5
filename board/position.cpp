#include "board/position.h"

#include "board/attacks.h"
#include "board/fen.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "platform/output.h"

namespace vesk::r200 {

u64* position::piece_board(int piece, int c) {
  const bool w = c == white;
  switch (piece) {
    case pawn: return w ? &white_pawns : &black_pawns;
    case knight: return w ? &white_knights : &black_knights;
    case bishop: return w ? &white_bishops : &black_bishops;
    case rook: return w ? &white_rooks : &black_rooks;
    case queen: return w ? &white_queens : &black_queens;
    default: return nullptr;
  }
}

u64 position::pieces(int piece, int c) const {
  return *const_cast<position*>(this)->piece_board(piece, c);
}

u64 position::compute_material_key() const {
  u64 key = 0;
  for (int c = 0; c < 2; ++c)
    for (int p = pawn; p <= queen; ++p) {
      const int n = p == pawn ? pawn_count[c] : pop_count(pieces(p, c));
      if (n > 0 && n < 64) key ^= zobrist_piece[zobrist_row(p, c)][n];
    }
  return key;
}

u64 position::compute_pawn_key() const {
  u64 key = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] == pawn) key ^= zobrist_piece[zobrist_row(pawn, color[sq])][sq];
  return key;
}

u64 position::compute_hash_key() const {
  u64 key = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq]) key ^= zobrist_piece[zobrist_row(board[sq], color[sq])][sq];
  key ^= zobrist_castle_ep[castle_rights & 63];
  if (ep_square != -1) key ^= zobrist_castle_ep[ep_square];
  key ^= side == white ? zobrist_castle_ep[32] : zobrist_castle_ep[16];
  return key;
}

bool position::set_board(const char* fen) {
  u8 b[64], c[64];
  u32 s, xs, cr;
  i32 ep;
  fen_reader reader;
  reader.set_fen_text(fen ? fen : "");
  reader.parse_fen(b, c, &s, &xs, &cr, &ep);
  if (position_problem(b, c)) return false;
  set_board_unchecked(fen);
  return true;
}

void position::set_board_unchecked(const char* fen) {
  for (int i = 0; i < 64; ++i) {
    board[i] = 0;
    color[i] = empty_color;
  }
  side = white;
  xside = black;
  castle_rights = 0;
  ep_square = -1;
  {
    fen_reader* reader = new fen_reader;
    reader->set_fen_text(fen ? fen : "");
    reader->parse_fen(board, color, &side, &xside, &castle_rights, &ep_square);
    delete reader;
  }

  material_evaluation[0] = material_evaluation[1] = 0;
  white_pawns = white_knights = white_bishops = white_rooks = white_queens = 0;
  black_pawns = black_knights = black_bishops = black_rooks = black_queens = 0;
  white_occupied = black_occupied = occupied = 0;
  white_pieces = black_pieces = 0;
  pawn_count[0] = pawn_count[1] = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int p = board[sq];
    const int c = color[sq];
    if (p < 1 || p > 6 || (c != 0 && c != 1)) continue;
    occupied_of(c) |= set_mask[sq];
    if (p == king) {
      king_square[c] = static_cast<u8>(sq);
      continue;
    }
    *piece_board(p, c) |= set_mask[sq];
    material_evaluation[c] += piece_value[p];
    if (p == pawn)
      ++pawn_count[c];
    else
      ++piece_count(c);
  }
  occupied = white_occupied | black_occupied;

  occupied_rl45 = occupied_rr45 = occupied_rl90 = 0;
  hash_key = pawn_key = material_key = 0;
  last_move = 0;
  ply = 0;
  fifty = 0;
  for (int b = 0; b < 64; ++b) {
    if (board[rot90_map[b]]) occupied_rl90 |= set_mask[b];
    if (board[rot45l_map[b]]) occupied_rl45 |= set_mask[b];
    if (board[rot45r_map[b]]) occupied_rr45 |= set_mask[b];
  }
  for (int sq = 0; sq < 64; ++sq) {
    if (!board[sq]) continue;
    const u64 k = zobrist_piece[zobrist_row(board[sq], color[sq])][sq];
    hash_key ^= k;
    if (board[sq] == pawn) pawn_key ^= k;
  }
  has_castled[0] = has_castled[1] = 1;
  if (castle_rights & 3) has_castled[white] = 0;
  if (castle_rights & 12) has_castled[black] = 0;
  hash_key ^= zobrist_castle_ep[castle_rights];
  if (ep_square != -1) hash_key ^= zobrist_castle_ep[ep_square];
  hash_key ^= side == white ? zobrist_castle_ep[32] : zobrist_castle_ep[16];
  in_check = attacked(king_square[side], static_cast<int>(xside)) ? 1 : 0;
  phase = phase_of(material_evaluation[0] + material_evaluation[1]);
  material_key = compute_material_key();
}

bool position::attacked(int square, int s) const { return is_attacked(*this, square, s); }
int position::count_attackers(int square, int s) const {
  return count_attackers_of(*this, square, s);
}
u64 position::attackers_to(int square) const { return attackers_to_square(*this, square); }
int position::attackers_of_type(int piece, int s, int square, i32 squares[]) const {
  return attackers_of_type_list(*this, piece, s, square, squares);
}

void print_hex64(u64 v) {
  platform::out_printf("0x%8x%8x\n", static_cast<unsigned>(v >> 32), static_cast<unsigned>(v));
}

void position::print_fen() const {
  core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
}

void position::print_board() const {
  static const char* const white_cells[7] = {"", " P ", " N ", " B ", " R ", " Q ", " K "};
  static const char* const black_cells[7] = {"", "(P)", "(N)", "(B)", "(R)", "(Q)", "(K)"};
  std::string s = "\n       +---+---+---+---+---+---+---+---+\n";
  for (int row = 0; row < 8; ++row) {
    s += platform::format("   %2d  ", 8 - row);
    for (int file = 0; file < 8; ++file) {
      const int sq = row * 8 + file;
      const int p = board[sq];
      const char* cell;
      if (p >= 1 && p <= 6)
        cell = color[sq] == white ? white_cells[p] : black_cells[p];
      else
        cell = ((file + row) % 2 == 0) ? "   " : " . ";
      s += "|";
      s += cell;
    }
    s += "|\n       +---+---+---+---+---+---+---+---+\n";
  }
  s += "         a   b   c   d   e   f   g   h\n\n";
  platform::write_out(s);
}

}  // namespace vesk::r200
