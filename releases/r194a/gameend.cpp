// Game end of release 1.94a: the 2.00 rules and texts over its own position
// and move stack.
#include <string>

#include "core/gameend.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"
#include "releases/r194a/gameend.h"
#include "releases/r194a/search.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

std::string game_end_text(chess& engine) {
  return core::game_end_text_of(*engine.pos, repetition_count(engine.pos),
                                [&] { return no_legal_move(engine); });
}

bool check_game_end(chess& engine) {
  const std::string text = game_end_text(engine);
  if (text.empty()) return false;
  platform::write_out(text);
  return true;
}

}  // namespace vesk::r194a
