#include "releases/r194a/notation.h"

#include <cstring>

#include "platform/output.h"

namespace vesk::r194a {

void move2str(move_word m, char* out) {
  const char* f = square_names[move_from(m)];
  const char* t = square_names[move_to(m)];
  out[0] = f[0];
  out[1] = f[1];
  out[2] = t[0];
  out[3] = t[1];
  int n = 4;
  switch (move_promotion(m)) {
    case 0: break;
    case 2: out[n++] = 'n'; break;
    case 3: out[n++] = 'b'; break;
    case 4: out[n++] = 'r'; break;
    case 5: out[n++] = 'q'; break;
    default: platform::write_out("move2str: error in promotion\n"); break;
  }
  out[n] = '\0';
}

std::string move_text(move_word m) {
  char buf[8];
  move2str(m, buf);
  return buf;
}

move_word parse_castling(const char* text, u32 side) {
  if (!text) return 0;
  const bool w = side == 1;
  const u32 flags = flag_castle | (w ? flag_white : 0);
  if (std::strcmp(text, "O-O") == 0)
    return w ? encode_move(60, 62, 0, 0, 6, flags) : encode_move(4, 6, 0, 0, 6, flags);
  if (std::strcmp(text, "O-O-O") == 0)
    return w ? encode_move(60, 58, 0, 0, 6, flags) : encode_move(4, 2, 0, 0, 6, flags);
  return 0;
}

}  // namespace vesk::r194a
