/*
 * Binds the shared pawn evaluation to this release's pawn_info, pawn tables and phase-dependent
 * parameters; eval_pawns hands eval_pawn_structure to the cached form as the callback that
 * computes the term.
 */
#include "releases/r200/pawns.h"

#include "releases/r200/position.h"
#include "releases/r200/hash_table.h"

namespace vesk::r200 {

pawn_info_record pawn_info;

void reset_pawn_info() { pawn_info = pawn_info_record{}; }

i32 eval_pawn_structure(const position& p) {
  return eval_pawn_structure_of(p, pawn_info, r200_pawn_params(static_cast<int>(p.phase)));
}

i32 eval_pawns(const position& p) {
  return eval_pawns_of(p, pawn_info, hash_tables.pawn_tables(),
                       [&p] { return eval_pawn_structure(p); });
}

}  // namespace vesk::r200
