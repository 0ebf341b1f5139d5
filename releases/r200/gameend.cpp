/*
 * Tells whether the game on the board has ended, from the repetition count and a trial of the
 * generated moves, and prints the result line if there is one.
 */
#include "releases/r200/gameend.h"

#include "releases/r200/movegen.h"
#include "platform/output.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

int repetition_count(const position* pos) {
  return core::count_repetitions(pos->ply, pos->fifty, pos->hash_key,
                                 [pos](int at) { return pos->hash_history[at]; });
}

bool no_legal_move(position* pos, move_list* list) {
  gen_all(pos, list);
  for (int i = 0; i < list->count; ++i) {
    undo_record u;
    // One accepted move settles the answer. It is taken back before returning, so the caller's
    // position stays unchanged.
    if (pos->make_move(list->move[i], &u)) {
      pos->unmake_move(&u);
      return false;
    }
  }
  return true;
}

std::string game_end_text(position* pos) {
  move_list list;
  return core::game_end_text_of(*pos, repetition_count(pos),
                                [&] { return no_legal_move(pos, &list); });
}

bool chess::check_game_end() {
  const std::string text = game_end_text(pos);
  if (text.empty()) return false;
  platform::write_out(text);
  return true;
}

}  // namespace vesk::r200
