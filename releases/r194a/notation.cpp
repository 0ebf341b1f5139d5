/*
 * Writes a move as its from square, its to square and, for a promotion, a piece letter.
 */
#include "releases/r194a/notation.h"

#include "platform/output.h"

namespace vesk::r194a {

void move2str(move_word m, char* out) {
  const char* f = square_names[move_from(m)];
  const char* t = square_names[move_to(m)];
  out[0] = f[0];
  out[1] = f[1];
  out[2] = t[0];
  out[3] = t[1];
  // A promotion adds a fifth character, so out needs room for six with the terminator.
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

}  // namespace vesk::r194a
