// Move text of releases 1.77 to 1.94a: the coordinate writer, the castling
// reader and the SAN reader, over the flagged move word.
#pragma once
#include <cstring>
#include <string>

#include "core/bits.h"
#include "core/san.h"
#include "releases/r161_194a/move.h"

namespace vesk::r161_194a {

// From, to and a promotion letter.  A promotion field other than 0 or 2..5
// prints "move2str: error in promotion" and the text stops after the squares.
// At most 6 bytes with the terminator.
void move2str(move_word m, char* out);
std::string move_text(move_word m);

// "O-O" / "O-O-O" (exactly) as the king move of `side` (1 White), with the
// castling and colour flags; anything else 0.
inline move_word parse_castling(const char* text, u32 side) {
  if (!text) return 0;
  const bool w = side == white;
  const u32 flags = flag_castle | (w ? flag_white : 0);
  if (std::strcmp(text, "O-O") == 0)
    return w ? encode_move(60, 62, none, none, king, flags)
             : encode_move(4, 6, none, none, king, flags);
  if (std::strcmp(text, "O-O-O") == 0)
    return w ? encode_move(60, 58, none, none, king, flags)
             : encode_move(4, 2, none, none, king, flags);
  return 0;
}

// The single legal move the SAN text names on the position, or 0; see
// core::read_san.  Every word carries the mover's colour bit, + 4 for an
// en-passant capture and + 8 for a double push.
template <class P, class Accept>
move_word read_san(const P& pos, const char* text, Accept accept) {
  return core::read_san(
      pos, text, accept,
      [](u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32 flags) {
        return encode_move(from, to, captured, promotion, piece, flags);
      },
      [](const char* t, u32 side) { return parse_castling(t, side); });
}

}  // namespace vesk::r161_194a
