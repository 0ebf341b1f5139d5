/*
 * Turns move squares into coordinate text held in one static buffer.
 */
#include "releases/r161_185/notation.h"

#include "core/notation.h"

namespace vesk::r161_185 {

const char* move2str_of(int from, int to, int promotion) {
  static char text[16];
  // Clears the previous text, so the q of e7e8q cannot trail a later e2e4.
  for (char& c : text) c = '\0';
  if (!core::coordinate_text(from, to, promotion, text)) platform::write_out("move2str\n");
  return text;
}

}  // namespace vesk::r161_185
