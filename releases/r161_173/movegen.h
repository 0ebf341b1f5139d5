// Pseudo-legal move generation of releases 1.73 and 1.61: the generators of
// 1.77 (releases/r161_177/movegen.h) writing the flags-byte move word of
// move.h.  The groups, their order and the order of squares inside a group
// are 1.77's, with two differences that the word policy (word.h) carries:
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
#include "releases/r161_173/word.h"
#include "releases/r161_177/movegen.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_173 {

using r161_194a::move_stack;

// Captures (never of the king), queen promotions by a push and en-passant
// captures of `side` (1 White, 0 Black), from list_idx[ply] on; top and
// list_idx[ply + 1] then hold the end.  The number of moves written.
template <class P>
int gen_captures(move_stack* st, const P* p, int side, int ply) {
  return r161_177::gen_captures<flags_word>(st, p, side, ply);
}

// Castling candidates, quiet piece moves, pushes, double pushes and the
// rook, bishop and knight promotions by a push, appended after the
// captures of the same ply.
template <class P>
void gen_quiets(move_stack* st, const P* p, int side, int ply) {
  r161_177::gen_quiets<flags_word>(st, p, side, ply);
}

// Both for one ply; the number of moves of the ply.
template <class P>
int gen_all(move_stack* st, const P* p, int side, int ply) {
  return r161_177::gen_all<flags_word>(st, p, side, ply);
}

// The three generators as a release's binding takes them: the bindings of
// 1.61 and 1.73 derive from this.
struct flags_word_generators {
  template <class P>
  static int captures(move_stack* st, const P* p, int side, int ply) {
    return r161_173::gen_captures(st, p, side, ply);
  }
  template <class P>
  static void quiets(move_stack* st, const P* p, int side, int ply) {
    r161_173::gen_quiets(st, p, side, ply);
  }
  template <class P>
  static int all(move_stack* st, const P* p, int side, int ply) {
    return r161_173::gen_all(st, p, side, ply);
  }
};

}  // namespace vesk::r161_173
