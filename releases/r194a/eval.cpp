#include "releases/r194a/eval.h"

#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"

namespace vesk::r194a {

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
  const win_verdict v = probe_win_table(p);
  if (v.win_class == win_drawish && v.draw_flag) return 0;

  const i32 material = p.material_evaluation[white] - p.material_evaluation[black];
  const i32 pawns = eval_pawns(p);
  const i32 king = eval_king_safety(p);
  const bool white_to_move = p.side == static_cast<u32>(white);
  const i32 quick = king + pawns + material;

  if (v.win_class == win_unknown) {
    const i32 q = white_to_move ? quick : -quick;
    if (q + 255 < alpha || q - 255 > beta) return q;
  }

  i32 score = quick + eval_pieces(p);
  if (p.phase == 2) score += eval_passers_endgame(p);
  return white_to_move ? score : -score;
}

void reset_eval_state() {
  reset_hash_tables();
  reset_win_table();
  pawn_info = pawn_info_record{};
}

}  // namespace vesk::r194a
