#include "releases/r200/chess.h"

#include "core/notation.h"
#include "core/see.h"
#include "platform/output.h"

namespace vesk::r200 {

chess::chess() {
  pos = new position;
  tables = new attack_tables;  // the first one builds the step tables the rays walk
  book_misses = 0;
  core::build_direction_and_ray(direction, ray);
}

chess::~chess() {
  delete pos;
  delete tables;
  book.book_close();
}

move_word chess::play(const char* text, undo_record* undo) {
  // Only move-shaped text is read: two squares and at most a promotion letter.
  int from, to, promotion;
  if (!core::read_coordinate_text(text, &from, &to, &promotion)) return 0;
  if (promotion < 0) {
    platform::write_out("play: illegal promotion\n");
    return 0;
  }
  move_list list;
  tables->gen_captures(pos, &list);
  tables->gen_quiets(pos, &list);
  for (int i = 0; i < list.count; ++i) {
    const move_word m = list.move[i];
    if (move_from(m) != from || move_to(m) != to) continue;
    if (promotion && move_promotion(m) != promotion) continue;
    undo_record u;
    if (!pos->make_move(m, &u)) return 0;
    if (undo) *undo = u;
    return m;
  }
  return 0;
}

}  // namespace vesk::r200
