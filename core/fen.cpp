/*
 * Converts between FEN text and piece and colour arrays. A fen_reader parses its own copy of the
 * text, so set_fen_text comes before parse_fen; with no text set, the result is an empty board
 * with Black to move. The 32-bit overloads convert their arrays and leave the work to the byte
 * versions. Parsing accepts impossible placements, which position_problem reports separately.
 */
#include "core/fen.h"

#include <cstring>

#include "core/core_types.h"
#include "platform/output.h"

namespace vesk::core {

fen_reader::~fen_reader() { delete[] text; }

// fen must be non-null and must not point into the reader's own text, which is released before fen
// is read.
void fen_reader::set_fen_text(const char* fen) {
  delete[] text;
  length = static_cast<u32>(std::strlen(fen));
  text = new char[length + 1];
  std::memcpy(text, fen, length + 1);
}

namespace {

// The word starting at `pos` (up to a blank or the end), cut to `cap` characters.
std::string word_at(const char* t, u32 len, u32 pos, u32 cap) {
  std::string w;
  while (pos < len && t[pos] != ' ' && w.size() < cap) w.push_back(t[pos++]);
  return w;
}

u32 find_space(const char* t, u32 len, u32 from) {
  while (from < len && t[from] != ' ') ++from;
  return from;
}

}  // namespace

void fen_reader::parse_fen(u8 board[64], u8 color[64], u32* side, u32* xside, u32* castle_rights,
                           i32* ep_square) const {
  const char* t = text ? text : "";
  const u32 len = text ? length : 0;

  // Fields: the board up to the first blank; the side letter right after it;
  // castling after the next blank; en passant after the one after that.
  const std::string placement = word_at(t, len, 0, 99);
  const u32 sp1 = find_space(t, len, 0);
  const char side_char = sp1 + 1 < len ? t[sp1 + 1] : '\0';
  std::string castling, ep;
  if (sp1 + 1 < len) {
    // The search starts past the side letter. In start_fen the placement ends at sp1 = 43, the
    // side letter is at 44, sp2 = 45, castling starts at 46, sp3 = 50 and en passant starts at 51.
    const u32 sp2 = find_space(t, len, sp1 + 2);
    if (sp2 < len) {
      castling = word_at(t, len, sp2 + 1, 7);
      const u32 sp3 = find_space(t, len, sp2 + 1);
      if (sp3 < len) ep = word_at(t, len, sp3 + 1, 64);
    }
  }

  *castle_rights = 0;
  for (size_t i = 0; i < castling.size() && i < 4; ++i) {
    switch (castling[i]) {
      case 'K': *castle_rights |= white_short_right; break;
      case 'Q': *castle_rights |= white_long_right; break;
      case 'k': *castle_rights |= black_short_right; break;
      case 'q': *castle_rights |= black_long_right; break;
      default: break;
    }
  }

  // Any other letter, or none, means Black.
  if (side_char == 'w') {
    *side = white;
    *xside = black;
  } else {
    *side = black;
    *xside = white;
  }

  *ep_square = no_ep_square;
  if (!ep.empty() && ep[0] != '-' && ep.size() == 2) {
    *ep_square = square_from_text(ep[0], ep[1]);  // -1 unless a real square name
  }

  for (int i = 0; i < 64; ++i) {
    board[i] = none;
    color[i] = empty_color;
  }
  int offset = 0, file = 0;
  // The whole field is read (a full board takes up to 71 characters).
  for (size_t i = 0; i < placement.size(); ++i) {
    if (offset >= 64 && file >= 8) break;
    const char c = placement[i];
    if (c == '/') {
      // offset is the first square of the rank being read: 0 for rank 8, 56 for rank 1.
      offset += 8;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
    } else {
      static const char* const letters = "PNBRQKpnbrqk";
      const char* p = std::strchr(letters, c);
      // strchr also matches the terminating zero, hence the second test. An unknown character
      // takes up no square.
      if (!p || c == '\0') continue;
      const int idx = static_cast<int>(p - letters);
      // Squares beyond the rank or the board are clipped, never written.
      if (file < 8 && offset < 64) {
        // Needs pawn to be 1 and king 6: 'n' has index 7, so 7 % 6 + 1 = 2 is the knight, and 7 is
        // not below 6, so it is Black.
        board[offset + file] = static_cast<u8>(idx % king + pawn);
        color[offset + file] = idx < king ? white : black;
      }
      // Counts past 8 as well, so surplus pieces are dropped rather than spilling into the next
      // rank.
      ++file;
    }
  }
}

void fen_reader::parse_fen(i32 board[64], i32 color[64], i32* side, i32* xside,
                           u32* castle_rights, i32* ep_square) const {
  u8 b[64], c[64];
  u32 s = 0, xs = 0;
  parse_fen(b, c, &s, &xs, castle_rights, ep_square);
  for (int i = 0; i < 64; ++i) {
    board[i] = b[i];
    color[i] = c[i] == empty_color ? -1 : c[i];
  }
  *side = static_cast<i32>(s);
  *xside = static_cast<i32>(xs);
}

std::string fen_string(const i32 board[64], const i32 color[64], i32 side, u32 castle_rights,
                       i32 ep_square, i32 fifty, i32 ply) {
  u8 b[64], c[64];
  for (int i = 0; i < 64; ++i) {
    // Tested on the full 32-bit value, because the cast to a byte would turn 257 into 1, a pawn.
    const bool piece = is_piece(board[i]);
    b[i] = piece ? static_cast<u8>(board[i]) : static_cast<u8>(none);
    c[i] = piece && is_colour(color[i]) ? static_cast<u8>(color[i]) : empty_color;
  }
  return fen_string(b, c, static_cast<u32>(side), castle_rights, ep_square, fifty, ply);
}

std::string fen_string(const u8 board[64], const u8 color[64], u32 side, u32 castle_rights,
                       i32 ep_square, i32 fifty, i32 ply) {
  static const char* const letters = " PNBRQK";
  std::string s;
  for (int row = 0; row < 8; ++row) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      const int sq = row * 8 + file;
      const int p = board[sq];
      if (!is_piece(p)) {
        ++run;
        continue;
      }
      // The empty squares counted so far go before the piece: four empty squares, a White pawn and
      // three more give 4P3.
      if (run) s.push_back(static_cast<char>('0' + run));
      run = 0;
      const char c = letters[p];
      s.push_back(color[sq] == white ? c : static_cast<char>(c - 'A' + 'a'));
    }
    if (run) s.push_back(static_cast<char>('0' + run));
    if (row < 7) s.push_back('/');
  }
  s += side == white ? " w " : " b ";
  if (castle_rights & all_castle_rights) {
    if (castle_rights & white_short_right) s.push_back('K');
    if (castle_rights & white_long_right) s.push_back('Q');
    if (castle_rights & black_short_right) s.push_back('k');
    if (castle_rights & black_long_right) s.push_back('q');
  } else {
    s.push_back('-');
  }
  s.push_back(' ');
  s += (ep_square >= 0 && ep_square < 64) ? square_names[ep_square] : "-";
  s.push_back(' ');
  s += std::to_string(fifty);
  s.push_back(' ');
  // Plies 0 and 1 both belong to move 1, and ply 2 starts move 2. Numbers from 1000 up, reached at
  // ply 1998, are left out.
  const i32 move_number = ply / 2 + 1;
  if (move_number < 1000) s += std::to_string(move_number);
  return s;
}

void print_fen(const u8 board[64], const u8 color[64], u32 side, u32 castle_rights, i32 ep_square,
               i32 fifty, i32 ply) {
  platform::write_out(fen_string(board, color, side, castle_rights, ep_square, fifty, ply) + "\n");
}

const char* position_problem(const u8 board[64], const u8 color[64]) {
  int kings[2] = {0, 0}, men[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    if (board[sq] == none) continue;
    const int c = color[sq] == white ? white : black;
    ++men[c];
    if (board[sq] == king) ++kings[c];
    // Squares 0-7 are rank 8 and 56-63 rank 1. This returns at once, so a misplaced pawn is
    // reported ahead of a wrong king count.
    if (board[sq] == pawn && (sq < 8 || sq > 55)) return "pawn on the first or last rank";
  }
  if (kings[black] != 1 || kings[white] != 1) return "each side needs exactly one king";
  if (men[black] > 16 || men[white] > 16) return "more than 16 men on a side";
  return nullptr;
}

}  // namespace vesk::core
