/*
 * Sets up and frees the engine object, and turns coordinate text such as e7e8q into a move on its
 * position. play checks the shape of the text, generates captures and then quiet moves, and takes
 * the first entry that fits. Legality is left to make_move at the end.
 */
#include "shell/chess.h"

#include <cstring>

#include "board/notation.h"
#include "platform/output.h"
#include "search/see.h"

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
  if (!text) return 0;
  const size_t len = std::strlen(text);
  // Only move-shaped text is read: two squares and at most a promotion letter.
  if (len < 4 || len > 5 || square_from_text(text[0], text[1]) < 0 ||
      square_from_text(text[2], text[3]) < 0)
    return 0;
  int promotion = 0;
  if (len == 5) {
    switch (text[4]) {
      case 'B': case 'b': promotion = bishop; break;
      case 'N': case 'n': promotion = knight; break;
      case 'Q': case 'q': promotion = queen; break;
      case 'R': case 'r': promotion = rook; break;
      default:
        platform::write_out("play: illegal promotion\n");
        return 0;
    }
  }
  const int from = square_from_text(text[0], text[1]);
  const int to = square_from_text(text[2], text[3]);
  if (from < 0 || to < 0) return 0;
  move_list list;
  tables->gen_captures(pos, &list);
  tables->gen_quiets(pos, &list);
  for (int i = 0; i < list.count; ++i) {
    const move_word m = list.move[i];
    if (move_from(m) != from || move_to(m) != to) continue;
    // Without a letter this test is skipped, so e7e8 takes the first generated promotion; e7e8n
    // passes over entries until the knight.
    if (promotion && move_promotion(m) != promotion) continue;
    undo_record u;
    // A generated move can still be refused here; the answer is then 0 and the caller's undo
    // record stays unwritten.
    if (!pos->make_move(m, &u)) return 0;
    if (undo) *undo = u;
    return m;
  }
  return 0;
}

}  // namespace vesk::r200
