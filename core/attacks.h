// Who attacks a square.  Written over any position record that has the
// piece bitboards white_pawns .. black_queens, king_square and the normal
// and rotated occupancies, so several releases share it.
//
// The sets are taken from the target square outward; since the sliding
// tables are only filled for occupancies that hold the piece's own square,
// the target's bit is added to the occupancy used for the lookup.  The
// answers are those of walking each attacking piece's own attack set.
#pragma once
#include "core/core_types.h"
#include "core/tables.h"

namespace vesk::core {

struct square_lines {
  u64 rook;
  u64 bishop;
};

template <class P>
inline square_lines lines_from(const P& p, int s) {
  const u64 occ = p.occupied | set_mask[s];
  const u64 rl90 = p.occupied_rl90 | set_mask[rot90_index[s]];
  const u64 rl45 = p.occupied_rl45 | set_mask[rot45l_index[s]];
  const u64 rr45 = p.occupied_rr45 | set_mask[rot45r_index[s]];
  return {rank_attack(s, occ) | file_attack(s, rl90),
          diag_a8h1_attack(s, rl45) | diag_a1h8_attack(s, rr45)};
}

// Square of the White pawn attacking s that the engine names first (s + 7,
// then s + 9), or -1.
template <class P>
inline int white_pawn_attacker(const P& p, int s) {
  if ((s & 7) != 0 && s + 7 <= 63 && (p.white_pawns & set_mask[s + 7])) return s + 7;
  if ((s & 7) != 7 && s + 9 <= 63 && (p.white_pawns & set_mask[s + 9])) return s + 9;
  return -1;
}
template <class P>
inline int black_pawn_attacker(const P& p, int s) {
  if ((s & 7) != 7 && s - 7 >= 0 && (p.black_pawns & set_mask[s - 7])) return s - 7;
  if ((s & 7) != 0 && s - 9 >= 0 && (p.black_pawns & set_mask[s - 9])) return s - 9;
  return -1;
}

// Cheapest tests first; a slider attacks s when it stands on one of s's
// lines with nothing between (the same answer as the rotated lookups).
template <class P>
inline bool is_attacked(const P& p, int s, int c) {
  if (!is_colour(c)) return false;
  const u64 bit = u64{1} << (s & 63);
  u64 rq, bq;
  if (c == white) {
    if ((((bit & ~file_a_mask) << 7) | ((bit & ~file_h_mask) << 9)) & p.white_pawns) return true;
    if (knight_attacks[s] & p.white_knights) return true;
    if (king_attacks[p.king_square[white]] & bit) return true;
    rq = (p.white_rooks | p.white_queens) & rook_rays[s];
    bq = (p.white_bishops | p.white_queens) & bishop_rays[s];
  } else {
    if ((((bit & ~file_h_mask) >> 7) | ((bit & ~file_a_mask) >> 9)) & p.black_pawns) return true;
    if (knight_attacks[s] & p.black_knights) return true;
    if (king_attacks[p.king_square[black]] & bit) return true;
    rq = (p.black_rooks | p.black_queens) & rook_rays[s];
    bq = (p.black_bishops | p.black_queens) & bishop_rays[s];
  }
  u64 sliders = rq | bq;
  const u64* between = squares_between[s];
  while (sliders)
    if (!(between[pop_lsb(&sliders)] & p.occupied)) return true;
  return false;
}

// Pieces of colour c attacking s; pawns count at most once.
template <class P>
inline int count_attackers_of(const P& p, int s, int c) {
  if (!is_colour(c)) return 0;
  const square_lines l = lines_from(p, s);
  const bool w = c == white;
  const u64 rq = w ? (p.white_rooks | p.white_queens) : (p.black_rooks | p.black_queens);
  const u64 bq = w ? (p.white_bishops | p.white_queens) : (p.black_bishops | p.black_queens);
  const u64 kn = w ? p.white_knights : p.black_knights;
  int n = pop_count(l.rook & rq) + pop_count(l.bishop & bq) + pop_count(knight_attacks[s] & kn);
  if (king_attacks[p.king_square[c]] & set_mask[s]) ++n;
  if ((w ? white_pawn_attacker(p, s) : black_pawn_attacker(p, s)) >= 0) ++n;
  return n;
}

// Attackers of both colours (no x-rays), at most one pawn a side.
template <class P>
inline u64 attackers_to_square(const P& p, int s) {
  const square_lines l = lines_from(p, s);
  u64 a = l.rook & (p.white_rooks | p.white_queens | p.black_rooks | p.black_queens);
  a |= l.bishop & (p.white_bishops | p.white_queens | p.black_bishops | p.black_queens);
  a |= knight_attacks[s] & (p.white_knights | p.black_knights);
  a &= clear_mask[s];
  if (king_attacks[p.king_square[white]] & set_mask[s]) a |= set_mask[p.king_square[white]];
  const int wp = white_pawn_attacker(p, s);
  if (wp >= 0) a |= set_mask[wp];
  if (king_attacks[p.king_square[black]] & set_mask[s]) a |= set_mask[p.king_square[black]];
  const int bp = black_pawn_attacker(p, s);
  if (bp >= 0) a |= set_mask[bp];
  return a;
}

// From-squares (a8 toward h1) of the pieces of one type (knight..king) and
// colour (White, anything else Black) that attack s.
template <class P>
inline int attackers_of_type_list(const P& p, int piece, int c, int s, i32 squares[]) {
  const bool w = c == white;
  u64 from = 0;
  switch (piece) {
    case knight:
      from = knight_attacks[s] & (w ? p.white_knights : p.black_knights);
      break;
    case bishop:
      from = lines_from(p, s).bishop & (w ? p.white_bishops : p.black_bishops);
      break;
    case rook:
      from = lines_from(p, s).rook & (w ? p.white_rooks : p.black_rooks);
      break;
    case queen: {
      const square_lines l = lines_from(p, s);
      from = (l.rook | l.bishop) & (w ? p.white_queens : p.black_queens);
      break;
    }
    case king: {
      const int k = p.king_square[w ? white : black];
      if (king_attacks[k] & set_mask[s]) from = set_mask[k];
      break;
    }
    default:
      return 0;
  }
  int n = 0;
  while (from) squares[n++] = pop_lsb(&from);
  return n;
}

}  // namespace vesk::core
