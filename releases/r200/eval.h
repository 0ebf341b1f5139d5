// Static evaluation of release 2.00.
//
// evaluate and eval_pawns could be methods of the engine object, but they
// depend on nothing of the engine but its position, so they are free
// functions here (the search calls evaluate(*position, alpha, beta)).
// The release-neutral forms of the terms are in core/eval_terms.h and
// core/pawns.h.
#pragma once
#include "releases/r200/position.h"
#include "core/eval_terms.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/pawns.h"

namespace vesk::r200 {

// The fixed weights of release 2.00.
inline constexpr eval_weights r200_eval_weights{};

// Score from the side to move's view; alpha and beta serve only the early
// return.  Uses win_table, the pawn tables of hash_tables and
// pawn_info; without allocated tables it computes everything uncached.
i32 evaluate(const position& p, i32 alpha, i32 beta);

// Terms from White's view.  eval_pieces, eval_king_safety and
// eval_passers_endgame read pawn_info, so eval_pawns (or
// eval_pawn_structure) must have run on the same position first.
i32 eval_pieces(const position& p);
i32 eval_king_safety(const position& p);
i32 eval_passers_endgame(const position& p);  // meant for phase 2

// For tests: every process-wide cache of the evaluation as at program start
// (hash_tables without tables, no material table, pawn_info cleared).
void reset_eval_state();

}  // namespace vesk::r200
