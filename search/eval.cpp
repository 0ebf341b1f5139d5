/*
 * Scores a position in White's view from material, pawns, king safety and pieces, plus passers in
 * phase 2, and flips the sign for Black at the end. The win table is asked first and can settle a
 * draw at once. The king, piece and passer terms read the shared pawn_info; eval_pawns runs before
 * them.
 */
#include "search/eval.h"

namespace vesk::r200 {

i32 eval_pieces(const position& p) {
  return eval_pieces_of(p, pawn_info, static_cast<int>(p.phase), r200_eval_weights);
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

  if (v.win_class == win_unknown) {
    const i32 quick = white_to_move ? king + pawns + material : -(king + pawns + material);
    // The piece terms are skipped when a swing of 255 would not reach the window: quick -200 gives
    // 55, below an alpha of 100.
    if (quick + 255 < alpha || quick - 255 > beta) return quick;
  }

  i32 score = king + pawns + material + eval_pieces(p);
  if (p.phase == 2) score += eval_passers_endgame(p);

  if (v.draw_flag) {
    if (material > 0) score -= 5;
    else if (material < 0) score += 5;
  } else if (v.win_class == win_black && white_to_move) {
    score -= 10;
  } else if (v.win_class == win_white && !white_to_move) {
    score -= 10;
  }
  return white_to_move ? score : -score;
}

void reset_eval_state() {
  reset_hash_tables();
  reset_win_table();
  reset_pawn_info();
}

}  // namespace vesk::r200
