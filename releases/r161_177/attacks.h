// Attack queries of releases 1.61 to 1.77, over any position record with the
// bitboard names of release 1.85 (1.61 reaches them over its own record).
//
// attacked, count_attackers and attackers_to give the answers of the shared
// queries (core/attacks.h): which pieces are walked, and whether the rook-
// and bishop-like attackers come from the combined sets or from rooks |
// queens and bishops | queens, changes no yes/no, count or set -- the
// combined sets hold exactly those by invariant, and check_board reports any
// position where they do not.  So the one body serves here too.
//
// attackers_of_type is the one query whose answer shows the walking order:
// these releases list White's attackers from the highest square down and
// Black's from the lowest square up.
#pragma once
#include <algorithm>

#include "core/attacks.h"

namespace vesk::r161_177 {

using core::i32;
using core::u64;

// True when a piece of colour c (1 White, 0 Black) attacks square s; false
// for any other colour.
template <class P>
inline bool attacked(const P& p, int s, int c) {
  return core::is_attacked(p, s, c);
}

// Pieces of colour c attacking s, pawns counted at most once; 0 for a colour
// other than 0 and 1.
template <class P>
inline int count_attackers(const P& p, int s, int c) {
  return core::count_attackers_of(p, s, c);
}

// The squares of the pieces of both colours attacking s, at most one pawn a
// colour, no x-rays.
template <class P>
inline u64 attackers_to(const P& p, int s) {
  return core::attackers_to_square(p, s);
}

enum class square_order { ascending, descending };

// The order in which these releases list a colour's attackers.
constexpr square_order attacker_order(int c) {
  return c == 1 ? square_order::descending : square_order::ascending;
}

// Writes the from-squares of the pieces of type `piece` (2 knight .. 6 king)
// and colour c (1 White, anything else Black) that attack s, in the given
// order, and returns their number.  A pawn or any other code writes nothing.
// `squares` must have room for every piece of that type the colour has.
template <class P>
inline int attackers_of_type(const P& p, int piece, int c, int s, i32 squares[],
                             square_order order) {
  const int n = core::attackers_of_type_list(p, piece, c, s, squares);  // ascending
  if (order == square_order::descending) std::reverse(squares, squares + n);
  return n;
}

template <class P>
inline int attackers_of_type(const P& p, int piece, int c, int s, i32 squares[]) {
  return attackers_of_type(p, piece, c, s, squares, attacker_order(c));
}

}  // namespace vesk::r161_177
