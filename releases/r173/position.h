// The board of release 1.73: the record of 1.77 (releases/r177/position.h:
// the 1.85 record plus rooks_queens and bishops_queens per colour, its
// set-up, consistency check and attack queries) with 1.73's piece values,
// and three ways of making a move in the flags-byte word of move.h:
//
//   make_move / unmake_move     everything: pieces, keys, material, counts,
//                               rights, en passant, fifty-move counter,
//                               last move
//   try_move / undo_try_move    pieces, king squares, rights, castled flags,
//                               en passant; keys, fifty-move counter and
//                               last move stay as they were (material and
//                               counts follow the pieces and come back)
//   make_capture / unmake_move  captures and promotions only: pieces,
//                               material, counts, pawn_key; hash_key only
//                               loses its en-passant term, the rights stay
//
// The word names neither the moving nor the captured piece: both are read
// from the board.  Every make refuses, changing nothing, move 0, a
// from-square without a piece of the side to move, a word that does not fit
// the board (squares off the board, a capture flag onto an empty square
// that is no en-passant capture, a move onto an own piece or a king, a
// castling word for a king or rook not on its square, a promotion of
// something other than a pawn or to another piece than knight .. queen) and
// a nearly full history.  A move that leaves the mover's king attacked is
// taken back before false is returned.
//
// Keys after make_move are those of a fresh set-up of the position reached:
// piece-square terms, one constant per castling right held and the
// en-passant square's entry.  A double push leaves an en-passant square when
// their pawn stands on the destination's square number - 1 or + 1 (as 1.85
// finds it, across the board's edge too); the generators still produce only
// real en-passant captures.
//
// The undo record is 1.85's (r161_185::ply_record) with the flags byte of the
// word in its flags field, the captured piece as the board held it on the
// to-square (0 for en passant) and the promotion piece actually made.
#pragma once
#include "releases/r173/config.h"
#include "releases/r161_173/move.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_173/perft.h"
#include "releases/r161_177/position.h"
#include "core/perft_walk.h"
#include "releases/r161_185/movegen.h"

namespace vesk::r173 {

using namespace vesk::r161_173;

using record = r161_177::combined_position<piece_value>;

// Castling rights kept when a piece leaves or reaches a square: a8 7, e8 3,
// h8 11, a1 13, e1 12, h1 14, every other square 15.
extern const core::u8 castle_rights_mask[64];

class position : public record {
 public:
  position() = default;
  ~position() override = default;

  bool make_move(move_word m);
  // Takes back the last move of make_move or make_capture; nothing when no
  // move was made since the set-up.
  void unmake_move();

  bool try_move(move_word m);
  // try_move of a move known to be legal (the mover's king is not tested).
  bool try_legal_move(move_word m);
  void undo_try_move();

  // For the moves of gen_captures (a word without the capture or promotion
  // flag is refused); taken back with unmake_move.
  bool make_capture(move_word m);

 private:
  template <bool Verify>
  bool try_move_as(move_word m);
};

// The perft walk over this board: its generators, and try_move /
// undo_try_move, which keep the pieces, rights and en-passant square but
// not the keys, as counting needs no more.
using stack_walker = r161_173::perft_walker<position, r161_173::walk_moves::tried>;

}  // namespace vesk::r173

extern template class vesk::r161_177::combined_position<vesk::r173::piece_value>;
