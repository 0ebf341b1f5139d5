// Game end of release 1.94a: the 2.00 rules and texts over its own position
// and move stack.
#include <string>

#include "board/gameend.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"
#include "releases/r194a/gameend.h"

namespace vesk::r194a {

bool no_legal_move(chess& engine) {
  position* p = engine.pos;
  engine.stack->reset_stack();
  const int n = gen_all(engine.stack, p, static_cast<int>(p->side), 0);
  for (int i = 0; i < n; ++i) {
    if (p->make_move(engine.stack->moves[i].move)) {
      p->unmake_move();
      return false;
    }
  }
  return true;
}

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
