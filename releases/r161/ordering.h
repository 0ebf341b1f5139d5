// Move ordering and exchange evaluation of release 1.61.
//
// The exchange evaluation is the one every bitboard release shares
// (core/see.h) with 1.61's piece values: static_exchange for a capture from
// one square to another, and static_exchange_square for the piece standing
// on a square, taken first by the least valuable attacker.  The selection
// of the next move is the shared one (core::pick_best_to).  Moves are read
// through the flags-byte word's policy (r161_173::flags_word), which takes
// the moving and the captured piece from the board.
//
// The scores are this release's own:
//   score_moves (main search): -40,000,000 to start with; a promotion the
//     promoted piece's value + 45,000,000; a capture by its exchange e --
//     20,000,000 when even, the captured piece's value less the capturer's
//     + 40,000,000 when winning, -40,000,000 when losing; the first four
//     quiet moves of the list their history count, later ones
//     -40,000,000.  The search then puts the hash move at 50,000,000 and the
//     killers at 40,000,002.
//   score_qs_captures: a promotion the promoted piece's value - 100; a
//     capture of a piece with a larger code, worth more than the margin, the
//     values' difference; any other its exchange value, or -1,000 when that
//     is negative.
//   order_root_moves: the legal root moves, a checking move first at
//     40,000,000, every other by minus the best exchange the opponent then
//     has against the mover's pieces; a stable sort, so equal keys keep
//     generation order.
#pragma once
#include "releases/r161/chess.h"

namespace vesk::r161 {

inline constexpr i32 order_base = -40000000;
inline constexpr i32 order_promotion = 45000000;
inline constexpr i32 order_even_capture = 20000000;
inline constexpr i32 order_winning_capture = 40000000;
inline constexpr i32 order_hash_move = 50000000;
inline constexpr i32 order_killer = 40000002;
inline constexpr i32 order_root_check = 40000000;

// The exchange on `to` that the piece on `from` begins, with 1.61's piece
// values (king 10,000).
i32 static_exchange(const chess& e, int from, int to);
// What the other colour gains by taking the piece of `side` on `square`
// (0 when only its king, or nothing, attacks it).
i32 static_exchange_square(const chess& e, int square, int side);

// Order scores of the moves of `ply` of the engine's stack.
void score_moves(chess& e, int ply);
void score_qs_captures(chess& e, int ply, i32 margin);

// The ply-0 list rewritten as the legal root moves in order, with their
// keys as scores, ending after them; their number.
int order_root_moves(chess& e);

}  // namespace vesk::r161
