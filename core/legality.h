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

// What stands on the lines of the king of colour us: the pieces of ours
// pinned to it (alone between it and an enemy rook, bishop or queen on the
// same line) and the enemy men giving check (every pawn that does, not
// only the first).  One pass over the enemy sliders on the king's lines
// finds both.
struct king_lines {
  u64 pinned = 0, checkers = 0;
};
template <class P>
inline king_lines king_lines_of(const P& p, int us) {
  king_lines l;
  const int k = p.king_square[us];
  if (k < 0 || k > 63) return l;
  const bool w = us == white;
  const u64 straight = w ? p.black_rooks | p.black_queens : p.white_rooks | p.white_queens;
  const u64 diagonal = w ? p.black_bishops | p.black_queens : p.white_bishops | p.white_queens;
  const u64 own = *colour_set(p, us);
  u64 snipers = (straight & rook_rays[k]) | (diagonal & bishop_rays[k]);
  while (snipers) {
    const int s = pop_lsb(&snipers);
    const u64 between = squares_between[k][s] & p.occupied;
    if (!between)
      l.checkers |= set_mask[s];
    else if (!(between & (between - 1)) && (between & own))
      l.pinned |= between;
  }
  // Pawns of theirs on the squares from which a pawn of that colour
  // attacks the king's square (as is_attacked finds them).
  const u64 bit = set_mask[k];
  const u64 pawn_squares = w ? ((bit & ~file_h_mask) >> 7) | ((bit & ~file_a_mask) >> 9)
                             : ((bit & ~file_a_mask) << 7) | ((bit & ~file_h_mask) << 9);
  l.checkers |= (knight_attacks[k] & (w ? p.black_knights : p.white_knights)) |
                (pawn_squares & (w ? p.black_pawns : p.white_pawns));
  return l;
}

// The pinned pieces and the checkers alone.
template <class P>
inline u64 absolute_pins(const P& p, int us) {
  return king_lines_of(p, us).pinned;
}
template <class P>
inline u64 checkers_of(const P& p, int us) {
  return king_lines_of(p, us).checkers;
}

// Whether the record's make_move takes the move; it is taken back at once.
template <class P>
inline bool takes_move(P& p, u32 m) {
  if (!p.make_move(m)) return false;
  p.unmake_move();
  return true;
}

// What the pins and checkers of the king of the side to move tell of its
// moves: those that certainly leave the king attacked, and those certainly
// legal.  Castling and en passant are never told here (make them to know).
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
    const king_lines l = king_lines_of(p, f.us);
    f.pinned = l.pinned;
    f.checkers = l.checkers;
    if (f.checkers & (f.checkers - 1)) {
      f.evasion_targets = 0;  // double check: only the king can move
    } else if (f.checkers) {
      u64 c = f.checkers;
      f.evasion_targets = f.checkers | squares_between[f.king][pop_lsb(&c)];
    }
    return f;
  }

  // What the pins and checkers tell of a move: certainly illegal (a man
  // leaving the check unmet or its pin, a king step onto an attacked
  // square), certainly legal (a man of the side to move other than the
  // king, not en passant, that meets the check and keeps to its pin), or
  // nothing (castling, en passant and the other king moves: make them).
  enum class verdict { illegal, legal, unknown };
  template <class P>
  verdict judge(const P& p, int from, int to) const {
    if (king < 0 || from < 0 || from > 63 || to < 0 || to > 63) return verdict::unknown;
    const int piece = p.board[from];
    if (piece == core::king) {
      if (from != king || to - from == 2 || from - to == 2) return verdict::unknown;  // castling
      return is_attacked(p, to, them) ? verdict::illegal : verdict::unknown;
    }
    if (piece == pawn && ((from ^ to) & 7) != 0 && p.board[to] == none) return verdict::unknown;
    if (!keeps_king_safe(from, to)) return verdict::illegal;
    return piece != none && static_cast<int>(p.color[from]) == us ? verdict::legal
                                                                  : verdict::unknown;
  }

  template <class P>
  bool rules_out(const P& p, int from, int to) const {
    return judge(p, from, to) == verdict::illegal;
  }
  template <class P>
  bool proves_legal(const P& p, int from, int to) const {
    return judge(p, from, to) == verdict::legal;
  }

  // For a move of a man other than the king that does not take en passant
  // (squares 0..63, a king on the board): whether it goes where the check
  // is met and, if pinned, along its pin, that is, whether it is legal.
  bool keeps_king_safe(int from, int to) const {
    return (evasion_targets & set_mask[to]) &&
           (!(pinned & set_mask[from]) || (line_through[king][from] & set_mask[to]));
  }

  // Whether a generated move is legal: what judge tells (a move it shows
  // legal only while the position has room for a move), and otherwise what
  // `made()` answers (the release's make and unmake).
  template <class P, class Made>
  bool legal(const P& p, int from, int to, bool room, Made made) const {
    const verdict v = judge(p, from, to);
    if (v == verdict::illegal) return false;
    if (v == verdict::legal && room) return true;
    return made();
  }
};

}  // namespace vesk::core
