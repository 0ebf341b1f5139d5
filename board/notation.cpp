/*
 * Turns moves into text and back, in coordinate form (e2e4, e7e8q) and from SAN. The coordinate
 * routines check form only, while SAN reading also has its candidates tested on the board. A move
 * word of 0 means no move throughout.
 */
#include "board/notation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "board/movegen.h"
#include "core/san.h"

namespace vesk::core {

bool is_move_text(const char* t) {
  if (!t) return false;
  const size_t n = std::strlen(t);
  if (n != 4 && n != 5) return false;
  if (t[0] < 'a' || t[0] > 'h' || t[2] < 'a' || t[2] > 'h') return false;
  if (t[1] < '1' || t[1] > '8' || t[3] < '1' || t[3] > '8') return false;
  // With five characters t[4] is not the terminator, which strchr would otherwise find in the
  // letter list.
  return n == 4 || std::strchr("qQrRbBnN", t[4]) != nullptr;
}

// Needs room for six bytes: four for the squares, one for a promotion letter and the terminator.
// An unknown promotion code gives false, yet the four-character text is still written.
bool coordinate_text(int from, int to, int promotion, char* out) {
  const char* f = square_names[from & 63];
  const char* t = square_names[to & 63];
  out[0] = f[0];
  out[1] = f[1];
  out[2] = t[0];
  out[3] = t[1];
  int n = 4;
  bool ok = true;
  switch (promotion) {
    case none: break;
    case knight: out[n++] = 'n'; break;
    case bishop: out[n++] = 'b'; break;
    case rook: out[n++] = 'r'; break;
    case queen: out[n++] = 'q'; break;
    default: ok = false; break;
  }
  out[n] = '\0';
  return ok;
}

bool read_coordinate_text(const char* text, int* from, int* to, int* promotion) {
  if (!text) return false;
  const size_t len = std::strlen(text);
  if (len < 4 || len > 5) return false;
  *from = square_from_text(text[0], text[1]);
  *to = square_from_text(text[2], text[3]);
  if (*from < 0 || *to < 0) return false;
  *promotion = none;
  if (len == 5) {
    switch (text[4]) {
      case 'B': case 'b': *promotion = bishop; break;
      case 'N': case 'n': *promotion = knight; break;
      case 'Q': case 'q': *promotion = queen; break;
      case 'R': case 'r': *promotion = rook; break;
      // A bad fifth letter still returns true with promotion at -1, so the caller has to look at
      // both.
      default: *promotion = -1; break;
    }
  }
  return true;
}

}  // namespace vesk::core

namespace vesk::r200 {

void move2str(move_word m, char* out) {
  core::coordinate_text(move_from(m), move_to(m), move_promotion(m), out);
}

std::string move_text(move_word m) {
  char buf[8];
  move2str(m, buf);
  return buf;
}

// Builds the king's two-square step without looking at the board: from 60, White's O-O goes to 62
// and O-O-O to 58. Only capital letters O match, not zeros.
move_word parse_castling(const char* text, u32 side) {
  if (!text) return 0;
  const int c = side == white ? white : black;
  const u32 home = static_cast<u32>(king_home(c));
  if (std::strcmp(text, "O-O") == 0) return encode_move(home, home + 2, none, none, king);
  if (std::strcmp(text, "O-O-O") == 0) return encode_move(home, home - 2, none, none, king);
  return 0;
}

namespace {

// True when the move is among the generated moves and make_move takes it.
bool generated_and_legal(position* pos, move_word m) {
  if (!m) return false;
  move_list list;
  gen_all(pos, &list);
  bool found = false;
  for (int i = 0; i < list.count; ++i)
    if (list.move[i] == m) {
      // The whole word is compared, so a wrong captured piece or promotion fails as surely as a
      // wrong square.
      found = true;
      break;
    }
  if (!found) return false;
  undo_record u;
  if (!pos->make_move(m, &u)) return false;
  pos->unmake_move(&u);
  return true;
}

}  // namespace

// read_san gets the legality test, the move encoder and the castling parser as callbacks. The test
// plays moves on pos and takes them back, hence the non-const pointer.
move_word san_to_move(position* pos, const char* text) {
  if (!pos) return 0;
  return core::read_san(
      *pos, text, [pos](move_word m) { return generated_and_legal(pos, m); },
      [](u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32) {
        return encode_move(from, to, captured, promotion, piece);
      },
      [](const char* t, u32 side) { return parse_castling(t, side); });
}

}  // namespace vesk::r200
