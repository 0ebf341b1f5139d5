/*
 * Turns move words into coordinate text, with move_text going through the buffer writer move2str.
 */
#include "releases/r161_194a/notation.h"

#include "core/notation.h"
#include "platform/output.h"

namespace vesk::r161_194a {

void move2str(move_word m, char* out) {
  if (!core::coordinate_text(move_from(m), move_to(m), move_promotion(m), out))
    platform::write_out("move2str: error in promotion\n");
}

std::string move_text(move_word m) {
  // Two squares, a promotion letter and the terminator take 4 + 1 + 1 = 6 bytes.
  char buf[8];
  move2str(m, buf);
  return buf;
}

}  // namespace vesk::r161_194a
