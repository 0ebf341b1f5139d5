// Repetitions and the end of a game.
#pragma once
#include <string>
#include "board/attacks.h"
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

// Kings alone, a lone minor piece, minor against minor, or two knights
// against the bare king: looked at only in phase 2 without pawns.
template <class P>
inline bool insufficient_material(const P& p) {
  if (p.phase != 2 || p.pawn_count[0] || p.pawn_count[1]) return false;
  const int wp = p.white_pieces, bp = p.black_pieces;
  const int wm = p.material_evaluation[1], bm = p.material_evaluation[0];
  constexpr int rook_value = 500;
  if (wp == 0 && bp == 0) return true;
  if (wp + bp == 1 && wm + bm < rook_value) return true;
  if (wp == 1 && bp == 1 && wm < rook_value && bm < rook_value) return true;
  if (wp == 2 && bp == 0 && __builtin_popcountll(p.white_knights) == 2) return true;
  if (bp == 2 && wp == 0 && __builtin_popcountll(p.black_knights) == 2) return true;
  return false;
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

namespace vesk::r200 {

int repetition_count(const position* pos);
bool no_legal_move(position* pos, move_list* list);
// The result line of the position, or an empty text while the game goes on.
std::string game_end_text(position* pos);

}  // namespace vesk::r200
