// Static evaluation of release 1.94a: the 2.00 pawn, king, piece and
// endgame terms under a driver of its own, which scores its dead draws 0
// and makes no adjustment by material class.
#pragma once
#include "core/pawns.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

using namespace vesk::core;

// The record of the pawn term, valid for the position last evaluated.
extern pawn_info_record pawn_info;

// Score from the side to move's view; alpha and beta serve only the early
// return.  Uses the material table, the pawn tables of hash_tables and
// pawn_info; without allocated tables everything is computed uncached.
i32 evaluate(const position& p, i32 alpha, i32 beta);

// Terms from White's view; all but eval_pawns read pawn_info, so
// eval_pawns must have run on the same position first.
i32 eval_pawns(const position& p);
i32 eval_pieces(const position& p);
i32 eval_king_safety(const position& p);
i32 eval_passers_endgame(const position& p);

// For tests: the evaluation's caches as at program start (no hash tables,
// no material table, pawn_info cleared).
void reset_eval_state();

}  // namespace vesk::r194a
