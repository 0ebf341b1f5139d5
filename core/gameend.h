// Repetitions and the end of a game.
#pragma once
#include <string>

#include "core/attacks.h"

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

// Squares of one colour (a8, the square 0, among them): a bishop never
// leaves the set it stands on.
inline constexpr unsigned long long one_colour_squares = 0xAA55AA55AA55AA55ULL;

// True only where no sequence of legal moves can mate: bare kings; a king
// and one knight or bishop against the bare king; kings and bishops alone,
// every bishop (of either side, any number) on squares of one colour.  Minor
// against minor or two knights against the bare king are not drawn: a mate
// can still be helped into being there.
template <class P>
inline bool insufficient_material(const P& p) {
  if (p.white_pawns | p.black_pawns | p.white_rooks | p.black_rooks | p.white_queens |
      p.black_queens)
    return false;
  const unsigned long long knights = p.white_knights | p.black_knights;
  const unsigned long long bishops = p.white_bishops | p.black_bishops;
  if (__builtin_popcountll(knights) + __builtin_popcountll(bishops) <= 1) return true;
  if (knights) return false;
  return (bishops & one_colour_squares) == 0 || (bishops & ~one_colour_squares) == 0;
}

// The result line of a finished game, or an empty text while it goes on.
// The draws are tested before mate and stalemate.  `repetitions` is the
// position's repetition count; `no_legal_move()` tells whether the side to
// move has no legal move.
template <class P, class NoLegalMove>
inline std::string game_end_text_of(const P& p, int repetitions, NoLegalMove no_legal_move) {
  if (repetitions >= 2) return "1/2-1/2 {Vesk: draw by 3-fold repetition}\n";
  if (p.fifty >= 100) return "1/2-1/2 {Vesk: draw by fifty-move-rule}\n";
  if (insufficient_material(p)) return "1/2-1/2 {Vesk: insufficient material}\n";
  if (!no_legal_move()) return std::string();
  if (!is_attacked(p, p.king_square[p.side], static_cast<int>(p.xside)))
    return "1/2-1/2 {Stalemate}\n";
  return p.side == 0 ? "1-0 {Vesk says White mates}\n" : "0-1 {Vesk says Black mates}\n";
}

}  // namespace vesk::core
