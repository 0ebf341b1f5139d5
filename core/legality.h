// What the position alone tells about a move's legality: the pieces pinned
// to their king, the pieces giving check, and from these the moves that
// certainly leave the own king attacked.  The search orders the moves of a
// node in check with it, so that only the moves it cannot rule out are made
// and taken back.
//
// Written over any position record with the piece bitboards white_pawns ..
// black_queens, the colour sets, board[], king_square and the normal and
// rotated occupancies.
#pragma once
#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/tables.h"

namespace vesk::core {

// Pieces of colour us that stand alone between their king and an enemy
// rook, bishop or queen on the same line.
template <class P>
inline u64 absolute_pins(const P& p, int us) {
  const int k = p.king_square[us];
  if (k < 0 || k > 63) return 0;
  const bool w = us == white;
  const u64 straight = w ? p.black_rooks | p.black_queens : p.white_rooks | p.white_queens;
  const u64 diagonal = w ? p.black_bishops | p.black_queens : p.white_bishops | p.white_queens;
  const u64 own = *colour_set(p, us);
  u64 snipers = (straight & rook_rays[k]) | (diagonal & bishop_rays[k]);
  u64 pinned = 0;
  while (snipers) {
    const u64 between = squares_between[k][pop_lsb(&snipers)] & p.occupied;
    if (between && !(between & (between - 1)) && (between & own)) pinned |= between;
  }
  return pinned;
}

// The enemy men attacking the king of colour us (every pawn that does,
// not only the first).
template <class P>
inline u64 checkers_of(const P& p, int us) {
  const int k = p.king_square[us];
  if (k < 0 || k > 63) return 0;
  const bool w = us == white;
  const square_lines l = lines_from(p, k);
  u64 c = (l.rook & (w ? p.black_rooks | p.black_queens : p.white_rooks | p.white_queens)) |
          (l.bishop & (w ? p.black_bishops | p.black_queens : p.white_bishops | p.white_queens)) |
          (knight_attacks[k] & (w ? p.black_knights : p.white_knights));
  // A Black pawn attacks the squares one row below it (higher squares),
  // a White pawn those one row above.
  const u64 pawns = w ? p.black_pawns : p.white_pawns;
  const int d = w ? -8 : 8;
  for (const int side_step : {-1, 1}) {
    const int file = (k & 7) + side_step, s = k + d + side_step;
    if (file >= 0 && file <= 7 && s >= 0 && s <= 63 && (pawns & set_mask[s])) c |= set_mask[s];
  }
  return c;
}

// The moves of the side to move that certainly leave its king attacked.
// Castling and en passant are never ruled out here (make them to know).
struct king_safety_filter {
  int us = 0, them = 0, king = -1;
  u64 pinned = 0;
  u64 checkers = 0;
  u64 evasion_targets = ~u64{0};  // where a man other than the king must go

  template <class P>
  static king_safety_filter of(const P& p) {
    king_safety_filter f;
    f.us = static_cast<int>(p.side) & 1;
    f.them = opponent(f.us);
    f.king = p.king_square[f.us];
    if (f.king < 0 || f.king > 63) {
      f.king = -1;
      return f;
    }
    f.pinned = absolute_pins(p, f.us);
    f.checkers = checkers_of(p, f.us);
    if (f.checkers & (f.checkers - 1)) {
      f.evasion_targets = 0;  // double check: only the king can move
    } else if (f.checkers) {
      u64 c = f.checkers;
      f.evasion_targets = f.checkers | squares_between[f.king][pop_lsb(&c)];
    }
    return f;
  }

  // A move of a man of the side to move other than the king, not en
  // passant, that goes where the check is met (anywhere, not in check) and,
  // if pinned, along its pin: certainly legal.
  template <class P>
  bool proves_legal(const P& p, int from, int to) const {
    if (king < 0 || from < 0 || from > 63 || to < 0 || to > 63) return false;
    const int piece = p.board[from];
    if (piece == none || piece == core::king || static_cast<int>(p.color[from]) != us) return false;
    if (piece == pawn && ((from ^ to) & 7) != 0 && p.board[to] == none) return false;  // en passant
    if (!(evasion_targets & set_mask[to])) return false;
    return !(pinned & set_mask[from]) || (line_through[king][from] & set_mask[to]);
  }

  // Whether a generated move is legal: no for the moves rules_out finds, yes
  // for those proves_legal finds while the position has room for a move,
  // and otherwise what `made()` answers (the release's make and unmake).
  template <class P, class Made>
  bool legal(const P& p, int from, int to, bool room, Made made) const {
    if (rules_out(p, from, to)) return false;
    if (room && proves_legal(p, from, to)) return true;
    return made();
  }

  template <class P>
  bool rules_out(const P& p, int from, int to) const {
    if (king < 0 || from < 0 || from > 63 || to < 0 || to > 63) return false;
    const int piece = p.board[from];
    if (piece == core::king) {
      if (from != king || to - from == 2 || from - to == 2) return false;  // castling: made
      return is_attacked(p, to, them);
    }
    if (piece == pawn && ((from ^ to) & 7) != 0 && p.board[to] == none) return false;  // en passant
    if (!(evasion_targets & set_mask[to])) return true;
    return (pinned & set_mask[from]) && !(line_through[king][from] & set_mask[to]);
  }
};

}  // namespace vesk::core
