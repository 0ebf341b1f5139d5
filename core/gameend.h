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

// Result codes of a game: none yet, White won, Black won, drawn.
inline constexpr int game_result_none = 0;
inline constexpr int game_result_white = 1;
inline constexpr int game_result_black = 2;
inline constexpr int game_result_draw = 3;

// The draws that end a game before a move is looked for.
enum class draw_test : unsigned char { repetition, fifty_moves, material };

// A release's result lines and the order of its draw tests.  Each line ends
// with its newline.
struct game_end_texts {
  draw_test order[3];
  const char* repetition[2];  // by side to move: [0] Black, [1] White
  const char* fifty_moves;
  const char* material;
  const char* stalemate;
  const char* white_mates;  // Black to move has no move and is in check
  const char* black_mates;
  long long fifty_limit;  // half-moves without capture or pawn move that draw
};

inline constexpr game_end_texts r200_game_end_texts = {
    {draw_test::repetition, draw_test::fifty_moves, draw_test::material},
    {"1/2-1/2 {Vesk: draw by 3-fold repetition}\n", "1/2-1/2 {Vesk: draw by 3-fold repetition}\n"},
    "1/2-1/2 {Vesk: draw by fifty-move-rule}\n",
    "1/2-1/2 {Vesk: insufficient material}\n",
    "1/2-1/2 {Stalemate}\n",
    "1-0 {Vesk says White mates}\n",
    "0-1 {Vesk says Black mates}\n",
    100};

struct game_end {
  std::string text;  // empty while the game goes on
  int result = game_result_none;
};

// The end of the game in the position, or none.  The draws are tested in the
// release's order, then `before_moves()` (a game_end; result none to go on),
// then mate and stalemate.  `repetitions` is the position's repetition count;
// `no_legal_move()` tells whether the side to move has no legal move.
template <class P, class NoLegalMove, class BeforeMoves>
inline game_end game_end_of(const P& p, int repetitions, NoLegalMove no_legal_move,
                            const game_end_texts& t, BeforeMoves before_moves) {
  const long long fifty = static_cast<long long>(p.fifty);
  for (const draw_test d : t.order) {
    const bool drawn = d == draw_test::repetition    ? repetitions >= 2
                       : d == draw_test::fifty_moves ? fifty >= t.fifty_limit
                                                     : insufficient_material(p);
    if (!drawn) continue;
    const char* text = d == draw_test::repetition    ? t.repetition[p.side == white ? white : black]
                       : d == draw_test::fifty_moves ? t.fifty_moves
                                                     : t.material;
    return {text, game_result_draw};
  }
  game_end before = before_moves();
  if (before.result != game_result_none) return before;
  if (!no_legal_move()) return {};
  if (!is_attacked(p, p.king_square[p.side], static_cast<int>(p.xside)))
    return {t.stalemate, game_result_draw};
  return p.side == black ? game_end{t.white_mates, game_result_white}
                     : game_end{t.black_mates, game_result_black};
}

// The result line of a finished game of 2.00 and 1.94a, or an empty text
// while it goes on.  The draws are tested before mate and stalemate.
template <class P, class NoLegalMove>
inline std::string game_end_text_of(const P& p, int repetitions, NoLegalMove no_legal_move) {
  return game_end_of(p, repetitions, no_legal_move, r200_game_end_texts, [] { return game_end{}; })
      .text;
}

}  // namespace vesk::core
