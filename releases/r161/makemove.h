// Make and unmake of release 1.61 over its record (position.h) and the
// flags-byte move word of 1.73 and 1.61 (releases/r173/move.h).
//
// The pieces move through the primitives every bitboard release shares
// (core/board_ops.h), which keep the integer arrays, the bitboards with the
// combined sets, the rotated occupancies, material, counts and keys in step;
// the legality test, the castling tests and the move of the side to move
// are the shared make step.  What is this release's own:
//   - a side that has castled once may not castle again (has_castled);
//     castling wants the right, an empty path between king and rook, and
//     the king's square, the square it passes and its destination not
//     attacked;
//   - keys: no side-to-move term; the castling constants of the rights a
//     move gives up leave hash_key; the en-passant square a move finds
//     leaves it and the one it leaves enters it; a pawn taken en passant
//     leaves both keys -- so both keys always equal those of a fresh
//     set-up of the same position;
//   - a double push leaves an en-passant square when their pawn stands on
//     the destination's square number - 1 or + 1 (across the board's edge
//     too: the book keys depend on it);
//   - rights: a king move gives up both of its side's, a rook leaving its
//     side's corner that corner's, a rook of theirs taken on their corner
//     that corner's;
//   - the fifty-move counter starts again after a capture, a castling or
//     any pawn move (a double push included) and counts up otherwise;
//   - the history record keeps the material and the piece and pawn counts,
//     which unmake_move copies back.
// make_move refuses move 0, a square number off the board, a from-square
// without a piece of the side to move, a to-square holding a piece of the
// side to move or a king, a capture of nothing, a promotion to anything but
// a knight, bishop, rook or queen, and a move while the history is nearly
// full -- without changing anything.
#pragma once
#include "releases/r161/position.h"
#include "releases/r161_173/move.h"

namespace vesk::r161 {

using r161_173::move_word;

// True when the move was made and is legal; false when it is refused, the
// position then being exactly as before.
bool make_move(position& p, move_word m);
// make_move of a move the caller knows to be legal: the mover's king is not
// tested after it (the perft walk tells legality by pins and checkers).
bool make_legal_move(position& p, move_word m);
// Takes back the last move made; nothing when no move was made since the set-up.
void unmake_move(position& p);

}  // namespace vesk::r161
