// Static exchange evaluation and the line tables it walks.
//
// Written over any position record that has the piece bitboards
// white_pawns .. black_queens, king_square, the normal and rotated
// occupancies and xside, so every release with such a record shares it.
#pragma once
#include "core/attacks.h"
#include "core/bits.h"

namespace vesk::core {

// direction[from][to]: 0..7 when `to` lies on a rank, file or diagonal of
// `from` (0 toward rank 8, then clockwise: 1 rank 8 / h-file, 2 h-file,
// 3 rank 1 / h-file, 4 rank 1, 5 rank 1 / a-file, 6 a-file, 7 rank 8 /
// a-file), else -1.  direction[s][s] is -1.
// ray[d][s]: s and every square from s in direction d up to the edge.
// The king step table must be built (build_attack_tables) before this runs.
void build_direction_and_ray(i32 direction[64][64], u64 ray[8][64]);

namespace see_detail {

// The squares seen from `square` along the one line of direction d: the
// file (d 0, 4), the rank (2, 6), the diagonal of constant file + row
// (1, 5) or that of constant file - row (3, 7).
template <class P>
inline u64 line_reach(const P& p, int square, int d) {
  switch (d & 3) {
    case 0:
      return file_attack(square, p.occupied_rl90 | set_mask[rot90_index[square]]);
    case 2:
      return rank_attack(square, p.occupied | set_mask[square]);
    case 1:
      return diag_a1h8_attack(square, p.occupied_rr45 | set_mask[rot45r_index[square]]);
    default:
      return diag_a8h1_attack(square, p.occupied_rl45 | set_mask[rot45l_index[square]]);
  }
}

// The men of the board by colour ([0] Black, [1] White) and kind (pawn ..
// queen, then the king), and the rooks and queens, bishops and queens, of
// both colours: what every step of one exchange reads.
struct exchange_sets {
  u64 kind[2][6];
  u64 straight, diagonal;

  template <class P>
  explicit exchange_sets(const P& p)
      : kind{{p.black_pawns, p.black_knights, p.black_bishops, p.black_rooks, p.black_queens,
              p.king_square[black] < 64 ? set_mask[p.king_square[black]] : 0},
             {p.white_pawns, p.white_knights, p.white_bishops, p.white_rooks, p.white_queens,
              p.king_square[white] < 64 ? set_mask[p.king_square[white]] : 0}},
        straight(p.white_rooks | p.white_queens | p.black_rooks | p.black_queens),
        diagonal(p.white_bishops | p.white_queens | p.black_bishops | p.black_queens) {}

  // As static_exchange_xray, with d already known to lie in 0..7.
  template <class P>
  u64 xray(const P& p, const u64 (&ray)[8][64], u64 attackers, int square, int d) const {
    return attackers |
           (line_reach(p, square, d) & ray[d][square] & ((d & 1) ? diagonal : straight));
  }

  // As least_valuable_attacker, for side 0 or 1.
  int least_valuable(u64 attackers, int side, int* piece) const {
    for (int k = 0; k < 6; ++k) {
      u64 mine = kind[side][k] & attackers;
      if (mine) {
        *piece = k + 1;
        return pop_lsb(&mine);
      }
    }
    return -1;
  }
};

}  // namespace see_detail

// Attackers plus the rook or queen (d even) or bishop or queen (d odd), of
// either colour, that stands first beyond `square` in direction d.  A d
// outside 0..7 (-1: no line) leaves the attackers as they are.
template <class P>
inline u64 static_exchange_xray(const P& p, const u64 (&ray)[8][64], u64 attackers, int square,
                                int d) {
  if (d < 0 || d > 7 || square < 0 || square > 63) return attackers;
  const u64 sliders = (d & 1) == 0
                          ? p.white_rooks | p.white_queens | p.black_rooks | p.black_queens
                          : p.white_bishops | p.white_queens | p.black_bishops | p.black_queens;
  return attackers | (see_detail::line_reach(p, square, d) & ray[d][square] & sliders);
}

// The least valuable piece of `side` among the attackers, in the order
// pawn, knight, bishop, rook, queen, king (the lowest square of a kind);
// -1 when the side has none there.  *piece receives its code.
template <class P>
inline int least_valuable_attacker(const P& p, u64 attackers, int side, int* piece) {
  const bool w = side == white;
  const u64 sets[5] = {w ? p.white_pawns : p.black_pawns, w ? p.white_knights : p.black_knights,
                       w ? p.white_bishops : p.black_bishops, w ? p.white_rooks : p.black_rooks,
                       w ? p.white_queens : p.black_queens};
  for (int k = 0; k < 5; ++k) {
    u64 mine = sets[k] & attackers;
    if (mine) {
      *piece = k + 1;
      return pop_lsb(&mine);
    }
  }
  const int ks = p.king_square[side];
  if (ks < 64 && (attackers & set_mask[ks])) {
    *piece = king;
    return ks;
  }
  return -1;
}

// The exchange on `to` once its first capture is made: gain0 is what that
// capture took, on_square the value of the capturer now standing there,
// `attackers` those left, `side` the colour that captures next.  Each side
// takes back with its least valuable attacker while it has one; sliders
// uncovered behind a capturer join in.  The first capture's balance for
// the side that made it, each side stopping when going on would lose.
template <class P>
inline i32 exchange_after_first_capture(const P& p, const see_detail::exchange_sets& sets,
                                        const i32 (&direction)[64][64], const u64 (&ray)[8][64],
                                        const i32 (&value)[7], u64 attackers, int to, i32 gain0,
                                        i32 on_square, int side) {
  // One entry per capture; every capture removes an attacker and the board
  // holds at most 32 men, so 40 entries are never reached.
  i32 gains[40];
  gains[0] = gain0;
  int depth = 1;
  side &= 1;
  while (attackers && depth < 39) {
    int piece = 0;
    const int sq = sets.least_valuable(attackers, side, &piece);
    if (sq < 0) break;
    gains[depth] = on_square - gains[depth - 1];
    on_square = value[piece];
    attackers &= clear_mask[sq];
    if (sq != to) {
      const int d = direction[to][sq];
      if (d >= 0 && d <= 7) attackers = sets.xray(p, ray, attackers, sq, d);
    }
    ++depth;
    side ^= 1;
  }
  for (int k = depth - 1; k >= 1; --k)
    if (gains[k] > -gains[k - 1]) gains[k - 1] = -gains[k];
  return gains[0];
}

template <class P>
inline i32 exchange_after_first_capture(const P& p, const i32 (&direction)[64][64],
                                        const u64 (&ray)[8][64], const i32 (&value)[7],
                                        u64 attackers, int to, i32 gain0, i32 on_square, int side) {
  return exchange_after_first_capture(p, see_detail::exchange_sets(p), direction, ray, value,
                                      attackers, to, gain0, on_square, side);
}

// Material balance, for the side making it, of the exchange on `to` that
// starts with the piece on `from`.  Pieces stay on the board; only the
// attacker set shrinks, and sliders uncovered behind a capturer join it.
// The king takes part like any other piece.
template <class P>
inline i32 static_exchange(const P& p, const i32 (&direction)[64][64], const u64 (&ray)[8][64],
                           const i32 (&value)[7], int from, int to) {
  if (from < 0 || from > 63 || to < 0 || to > 63) return 0;
  u64 attackers = attackers_to_square(p, to) & clear_mask[from];
  const i32 gain0 = value[p.board[to] < 7 ? p.board[to] : 0];
  if (from != to) attackers = static_exchange_xray(p, ray, attackers, from, direction[to][from]);
  // Most captures meet no defender: the first capture's gain is the answer,
  // without gathering the men for a whole exchange.
  const int side = static_cast<int>(p.xside) & 1;
  const int ks = p.king_square[side];
  const u64 defenders =
      (side == white
           ? p.white_pawns | p.white_knights | p.white_bishops | p.white_rooks | p.white_queens
           : p.black_pawns | p.black_knights | p.black_bishops | p.black_rooks | p.black_queens) |
      (ks < 64 ? set_mask[ks] : 0);
  if ((attackers & defenders) == 0) return gain0;
  const i32 on_square = value[p.board[from] < 7 ? p.board[from] : 0];
  return exchange_after_first_capture(p, see_detail::exchange_sets(p), direction, ray, value,
                                      attackers, to, gain0, on_square, side);
}

// What the other colour gains by taking the piece of `side` on `square`,
// capturing first with its least valuable attacker and both sides going on
// in the best order for them: the same exchange as static_exchange, its
// first capturer chosen.  0 when no piece of the other colour but its king
// attacks the square.
template <class P>
inline i32 static_exchange_square(const P& p, const i32 (&direction)[64][64],
                                  const u64 (&ray)[8][64], const i32 (&value)[7], int square,
                                  int side) {
  if (square < 0 || square > 63) return 0;
  const int them = opponent(side & 1);
  u64 attackers = attackers_to_square(p, square);
  const int their_king = p.king_square[them];
  const u64 their_king_bit = their_king < 64 ? set_mask[their_king] : 0;
  const u64 theirs =
      them == white
          ? p.white_pawns | p.white_knights | p.white_bishops | p.white_rooks | p.white_queens
          : p.black_pawns | p.black_knights | p.black_bishops | p.black_rooks | p.black_queens;
  if ((attackers & theirs & ~their_king_bit) == 0) return 0;
  int piece = 0;
  const int first = least_valuable_attacker(p, attackers, them, &piece);
  const i32 gain0 = value[p.board[square] < 7 ? p.board[square] : 0];
  attackers &= clear_mask[first];
  if (first != square)
    attackers = static_exchange_xray(p, ray, attackers, first, direction[square][first]);
  return exchange_after_first_capture(p, direction, ray, value, attackers, square, gain0,
                                      value[piece], side & 1);
}

}  // namespace vesk::core
