// Repetitions and the end of a game.
#pragma once
#include <string>
#include "board/move.h"
#include "board/position.h"

namespace vesk::core {

// Earlier positions, same side to move, since the last capture or pawn move,
// whose key equals the current one.  `key_at(n)` gives the key at ply n.
template <class KeyAt>
inline int count_repetitions(int ply, int fifty, unsigned long long key, KeyAt key_at) {
  if (ply < 2 || fifty < 2) return 0;
  int n = 0;
  const int checks = fifty / 2;
  for (int k = 1; k <= checks; ++k) {
    const int at = ply - 2 * k;
    if (at < 0) break;
    if (key_at(at) == key) ++n;
  }
  return n;
}

}  // namespace vesk::core

namespace vesk::r200 {

int repetition_count(const position* pos);
bool no_legal_move(position* pos, move_list* list);
// The result line of the position, or an empty text while the game goes on.
std::string game_end_text(position* pos);

}  // namespace vesk::r200
