/*
 * Converts move words to text and back. SAN text is read by core::read_san, which receives
 * callables that encode a move, parse castling and test a candidate against the generated moves
 * and the board.
 */
#include "releases/r200/notation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "releases/r200/movegen.h"
#include "core/san.h"

namespace vesk::r200 {

void move2str(move_word m, char* out) {
  core::coordinate_text(move_from(m), move_to(m), move_promotion(m), out);
}

std::string move_text(move_word m) {
  char buf[8];
  move2str(m, buf);
  return buf;
}

move_word parse_castling(const char* text, u32 side) {
  if (!text) return 0;
  const int c = side == white ? white : black;
  const u32 home = static_cast<u32>(king_home(c));
  // White's king home 60 gives 62 for the short side and 58 for the long side, the same words
  // gen_quiets produces.
  if (std::strcmp(text, "O-O") == 0) return encode_move(home, home + 2, none, none, king);
  if (std::strcmp(text, "O-O-O") == 0) return encode_move(home, home - 2, none, none, king);
  return 0;
}

namespace {

// True when the move is among the generated moves and make_move takes it.
bool generated_and_legal(position* pos, move_word m) {
  if (!m) return false;
  move_list list;
  gen_all(pos, &list);
  bool found = false;
  // The whole word has to match, including the captured and moving piece, not just the two
  // squares.
  for (int i = 0; i < list.count; ++i)
    if (list.move[i] == m) {
      found = true;
      break;
    }
  if (!found) return false;
  undo_record u;
  // Being in the list proves only pseudo-legality, so the move is also tried on the board.
  if (!pos->make_move(m, &u)) return false;
  pos->unmake_move(&u);
  return true;
}

}  // namespace

move_word san_to_move(position* pos, const char* text) {
  if (!pos) return 0;
  return core::read_san(
      *pos, text, [pos](move_word m) { return generated_and_legal(pos, m); },
      [](u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32) {
        return encode_move(from, to, captured, promotion, piece);
      },
      [](const char* t, u32 side) { return parse_castling(t, side); });
}

}  // namespace vesk::r200
