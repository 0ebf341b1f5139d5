// Pseudo-legal move generation of releases 1.73 and 1.61: the generators of
// 1.77 (releases/r177/movegen.h) writing the flags-byte move word of
// move.h.  The groups, their order and the order of squares inside a group
// are 1.77's, with two differences that the word policy below carries:
//   - a castling candidate looks only at the mover's own pieces between
//     king and rook (an enemy piece there is make_move's business, which
//     also wants the right and safe squares);
//   - Black's pawn captures toward the higher file run from the lowest
//     target up, as every other pawn-capture group does.
// The generators are templates over the position, so 1.61 runs them over
// its own record.  Legality is not tested here: make_move refuses a move
// that leaves the king attacked, and castling without the right, through
// pieces or through check.
#pragma once
#include "core/core_types.h"
#include "releases/r173/move.h"
#include "releases/r177/movegen.h"
#include "releases/r194a/move_stack.h"

namespace vesk::r173 {

using r177::move_kind;
using r194a::move_stack;

// The move-word policy of 1.73 and 1.61 for the shared generators.
struct flags_byte_move_word {
  static constexpr bool castle_path_own_pieces_only = true;
  static constexpr bool black_high_file_captures_descending = false;

  // captured: the piece on the to-square (a pawn for en passant); piece:
  // the moving piece; side is not part of this word.
  static constexpr move_word encode(int from, int to, int captured, int promotion, int piece,
                                    int /*side*/, move_kind kind) {
    u32 flags = 0;
    if (captured != 0 || kind == move_kind::en_passant) flags |= flag_capture;
    switch (kind) {
      case move_kind::castle: flags |= flag_castle; break;
      case move_kind::en_passant: flags |= flag_en_passant | flag_pawn_move; break;
      case move_kind::double_push: flags |= flag_double_push; break;
      case move_kind::plain:
        if (piece == core::pawn) flags |= flag_pawn_move;
        break;
    }
    if (promotion != 0) flags |= flag_promotion;
    return make_move_word(static_cast<u32>(from), static_cast<u32>(to), flags,
                          static_cast<u32>(promotion));
  }
};

// Captures (never of the king), queen promotions by a push and en-passant
// captures of `side` (1 White, 0 Black), from list_idx[ply] on; top and
// list_idx[ply + 1] then hold the end.  The number of moves written.
template <class P>
int gen_captures(move_stack* st, const P* p, int side, int ply) {
  return r177::gen_captures<flags_byte_move_word>(st, p, side, ply);
}

// Castling candidates, quiet piece moves, pushes, double pushes and the
// rook, bishop and knight promotions by a push, appended after the
// captures of the same ply.
template <class P>
void gen_quiets(move_stack* st, const P* p, int side, int ply) {
  r177::gen_quiets<flags_byte_move_word>(st, p, side, ply);
}

// Both for one ply; the number of moves of the ply.
template <class P>
int gen_all(move_stack* st, const P* p, int side, int ply) {
  return r177::gen_all<flags_byte_move_word>(st, p, side, ply);
}

}  // namespace vesk::r173
