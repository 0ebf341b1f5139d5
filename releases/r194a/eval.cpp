/*
 * Binds the shared evaluation terms to this release's pawn_info, hash tables and material table.
 * eval_pawns fills the pawn_info that the other three terms read, so it has to run first on each
 * position.
 */
#include "releases/r194a/eval.h"

#include "core/eval_terms.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

pawn_info_record pawn_info;

i32 eval_pawns(const position& p) {
  return eval_pawns_of(p, pawn_info, hash_tables.pawn_tables(), [&p] {
    return eval_pawn_structure_of(p, pawn_info, r200_pawn_params(static_cast<int>(p.phase)));
  });
}

i32 eval_pieces(const position& p) {
  return eval_pieces_of(p, pawn_info, static_cast<int>(p.phase), eval_weights{});
}

i32 eval_king_safety(const position& p) {
  return eval_king_safety_of(p, pawn_info, r200_king_params(static_cast<int>(p.phase)));
}

i32 eval_passers_endgame(const position& p) { return eval_passers_endgame_of(p, pawn_info); }

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  // The material verdict is an argument, so it is probed on every call, even one that returns
  // early on alpha and beta; the terms are callbacks.
  return core::evaluate_of(
      p, probe_win_table(p), alpha, beta, false, [&] { return eval_pawns(p); },
      [&] { return eval_king_safety(p); }, [&] { return eval_pieces(p); },
      [&] { return eval_passers_endgame(p); });
}

void reset_eval_state() {
  reset_hash_tables();
  reset_win_table();
  pawn_info = pawn_info_record{};
}

}  // namespace vesk::r194a
