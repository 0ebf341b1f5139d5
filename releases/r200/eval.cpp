/*
 * Binds the shared evaluation templates to this release's position, weights and process-wide
 * pawn_info, which the king, piece and passer terms read once the pawn term has filled it.
 */
#include "releases/r200/eval.h"

namespace vesk::r200 {

i32 eval_pieces(const position& p) {
  return eval_pieces_of(p, pawn_info, static_cast<int>(p.phase), r200_eval_weights);
}

i32 eval_king_safety(const position& p) {
  return eval_king_safety_of(p, pawn_info, r200_king_params(static_cast<int>(p.phase)));
}

i32 eval_passers_endgame(const position& p) { return eval_passers_endgame_of(p, pawn_info); }

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  // The terms go in as callables, so an early return can skip their cost.
  return core::evaluate_of(
      p, probe_win_table(p), alpha, beta, true, [&] { return eval_pawns(p); },
      [&] { return eval_king_safety(p); }, [&] { return eval_pieces(p); },
      [&] { return eval_passers_endgame(p); });
}

void reset_eval_state() {
  reset_hash_tables();
  reset_win_table();
  reset_pawn_info();
}

}  // namespace vesk::r200
