/*
 * Turns a move word into coordinate text.
 */
#include "releases/r185/notation.h"

#include "releases/r200/notation.h"

namespace vesk::r185 {

// The result lives in one static buffer that the next call overwrites, so copy it first.
const char* move2str(move_word m) {
  static char text[16];
  for (char& c : text) c = '\0';
  if (!core::coordinate_text(r161_194a::move_from(m), r161_194a::move_to(m), r161_194a::move_promotion(m),
                             text))
    platform::write_out("move2str\n");
  return text;
}

}  // namespace vesk::r185
