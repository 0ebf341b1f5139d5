/*
 * Converts moves between square numbers and text such as "e7e8q", and tests the shape of such
 * text. Nothing here looks at a position, so well-shaped text can still name an impossible move
 * such as "a1a1".
 */
#include "core/notation.h"

#include <cstring>

#include "core/bits.h"
#include "core/core_types.h"

namespace vesk::core {

bool is_move_text(const char* t) {
  if (!t) return false;
  const size_t n = std::strlen(t);
  if (n != 4 && n != 5) return false;
  if (t[0] < 'a' || t[0] > 'h' || t[2] < 'a' || t[2] > 'h') return false;
  if (t[1] < '1' || t[1] > '8' || t[3] < '1' || t[3] > '8') return false;
  // strchr would also match a terminating zero, but with n equal to 5 t[4] is a real character.
  return n == 4 || std::strchr("qQrRbBnN", t[4]) != nullptr;
}

bool coordinate_text(int from, int to, int promotion, char* out) {
  // The mask keeps the index in 0..63, so 64 wraps to 0.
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
  // On this failure *from and *to are already overwritten, while *promotion is untouched.
  if (*from < 0 || *to < 0) return false;
  *promotion = none;
  if (len == 5) {
    switch (text[4]) {
      case 'B': case 'b': *promotion = bishop; break;
      case 'N': case 'n': *promotion = knight; break;
      case 'Q': case 'q': *promotion = queen; break;
      case 'R': case 'r': *promotion = rook; break;
      // The result is still true: "e7e8x" gives -1, which the caller must check.
      default: *promotion = -1; break;
    }
  }
  return true;
}

}  // namespace vesk::core
