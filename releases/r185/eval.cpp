/*
 * Scores a position by summing material, pawn, king, piece and endgame terms from White's view,
 * then turning the sign for the side to move. Small adapters translate the current stage and the
 * settings into the parameter records that the shared term functions take. The stage is not worked
 * out per evaluation: set_stage must have stored it, with its tables, beforehand. Within one
 * evaluation the pawn term runs first, because the later terms read the pawn record it leaves
 * behind.
 */
#include "releases/r185/eval.h"
#include "releases/r185/hash_table.h"

#include <cstdlib>

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

stage_state eval_stage;
pawn_info_record pawn_info;

namespace {

// Duo bonus growing with the pawn's advance (2.00's table upside down):
// rank 7: 10, rank 6: 6, rank 5: 3, ranks 4 to 2: 2.
constexpr i32 duo_rows[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {10, 10, 10, 10, 10, 10, 10, 10},
                                {6, 6, 6, 6, 6, 6, 6, 6},         {3, 3, 3, 3, 3, 3, 3, 3},
                                {2, 2, 2, 2, 2, 2, 2, 2},         {2, 2, 2, 2, 2, 2, 2, 2},
                                {2, 2, 2, 2, 2, 2, 2, 2},         {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr square_table duo_bonus_185 = table_by_rank(duo_rows);

}  // namespace

// Writes the result into eval_stage, which every term below reads; until the next call they keep
// using that stage, whatever position they are given.
int set_stage(const position& p) { return r161_185::set_stage(p, eval_stage, stage_threshold_185); }

// Copied again for each eval_pieces call, so a changed setting counts from the next piece
// evaluation.
eval_weights piece_weights(const ini_weights& w) {
  eval_weights e;
  e.knight_outpost = w.knight_outpost;
  e.bishop_outpost = w.bishop_outpost;
  e.bishop_pair = w.bishop_paired;
  e.bishop_trapped = w.bishop_trapped;
  e.rook_seven_rank = w.rook_seven_rank;
  e.rook_open_file = w.rook_open_file;
  e.rook_half_open_file = w.rook_half_open_file;
  e.rook_connected = w.rook_connected;
  e.rook_boxed = w.rook_boxed;
  e.opening_bishop_developped = w.opening_bishop_developped;
  e.opening_knight_developped = w.opening_knight_developped;
  e.opening_bishop_exit_blocked = w.opening_bishop_exit_blocked;
  return e;
}

pawn_structure_params pawn_params(const stage_state& st, const ini_weights& w) {
  pawn_structure_params q;
  // Points into st rather than copying the table, so st must outlive the returned record.
  q.pawn_pst = st.white_pst[kind_pawn].data();
  q.duo_bonus = duo_bonus_185.data();
  q.doubled_extra = 5;
  q.backward = w.pawn_backward;
  q.passer_step = w.pawn_passer;
  q.connected = w.pawn_connected;
  q.shelter = st.stage != 3;
  return q;
}

king_safety_params king_params(const stage_state& st, const ini_weights& w) {
  king_safety_params q;
  q.king_table = st.white_pst[kind_king].data();
  q.full = st.stage < 2;
  q.opening = st.stage == 0;
  q.king_castled = w.king_castled;
  q.king_attack = w.midgame_king_attack;
  return q;
}

piece_term_params piece_params(const stage_state& st, const ini_weights& w) {
  piece_term_params q;
  q.knight_table = st.white_pst[kind_knight].data();
  q.bishop_table = st.white_pst[kind_bishop].data();
  q.rook_table = st.white_pst[kind_rook].data();
  q.queen_table = st.white_pst[kind_queen].data();
  q.outposts = st.stage < 3;
  q.development = st.stage == 0;
  q.trapped_per_bishop = false;
  q.bishop_mobility = true;
  q.queen_mobility = true;
  // Halves with each stage: 100, 50, 25, then 12 in stage 3, as the shift drops the fraction.
  q.imbalance = 100 >> st.stage;
  q.w = piece_weights(w);
  return q;
}

i32 eval_pawn_structure(const position& p) {
  return eval_pawn_structure_of(p, pawn_info, pawn_params(eval_stage, weights));
}

i32 eval_pawns(const position& p) {
  // The lambda hands the shared cache code this release's full computation, to run when the pawn
  // tables cannot supply the score.
  return eval_pawns_of(p, pawn_info, hash_tables.pawn_tables(),
                       [&p] { return eval_pawn_structure(p); });
}

i32 eval_king_safety(const position& p) {
  return eval_king_safety_of(p, pawn_info, king_params(eval_stage, weights));
}

i32 eval_pieces(const position& p) {
  return eval_pieces_with(p, pawn_info, piece_params(eval_stage, weights));
}

// Passed pawns by rank and king distance, the square of a bare king, and a
// lone bishop beside a lone passer: the term 1.77 and 1.73 share, counted
// from the rank before promotion.
i32 eval_passers_endgame(const position& p) {
  return eval_passers_by_stage_of(p, pawn_info, weights.pawn_passer, 7);
}

// Only pawnless stage 3 positions are classified; everything else stays unknown. The flag matters
// as much as the class: evaluate returns 0 at once only for drawish with the flag set.
win_verdict draw_by_material(const position& p) {
  win_verdict v;  // class 3, no flag
  if (eval_stage.stage < 3) return v;
  const bool pawns = (p.white_pawns | p.black_pawns) != 0;
  const u64 majors = p.white_rooks | p.white_queens | p.black_rooks | p.black_queens;
  const u64 minors = p.white_knights | p.white_bishops | p.black_knights | p.black_bishops;
  if (pawns) return v;
  if (majors == 0) {
    if (minors == 0) return {win_drawish, true};
    const i32 d = p.material_evaluation[white] - p.material_evaluation[black];
    const i32 m = piece_value[2] + piece_value[3];
    // The winning tests come before the draw test because their limits can meet. At 325 for both
    // minors, m and twice the knight are both 650: a lead of 650 is a win, one of 325 a dead draw.
    // With bishops at 350, m is 675 and leads of 651 to 674 stay unknown.
    if (d >= m) return {win_white, false};
    if (d <= -m) return {win_black, false};
    if (std::abs(d) <= 2 * piece_value[2]) return {win_drawish, true};
    return v;
  }
  // Exactly two majors and no minors: one queen each or one rook each is drawish but without the
  // flag, so it is still scored in full. Two majors on one side, or a queen against a rook, stay
  // unknown.
  if (minors == 0 && pop_count(majors) == 2) {
    const bool queens = pop_count(p.white_queens) == 1 && pop_count(p.black_queens) == 1;
    const bool rooks = pop_count(p.white_rooks) == 1 && pop_count(p.black_rooks) == 1;
    if (queens || rooks) return {win_drawish, false};
  }
  return v;
}

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  const win_verdict v = draw_by_material(p);
  if (v.win_class == win_drawish && v.draw_flag) return 0;
  const bool white_to_move = p.side == static_cast<u32>(white);

  const i32 material = p.material_evaluation[white] - p.material_evaluation[black];
  const i32 pawns = eval_pawns(p);
  const i32 safety = eval_king_safety(p);
  if (v.win_class == win_unknown) {
    // Unscaled estimate from the cheaper terms, turned to the side to move because alpha and beta
    // are seen from there.
    const i32 quick = white_to_move ? material + pawns + safety : -(material + pawns + safety);
    // Leaves out the piece term when a margin of 255 cannot bring the estimate back into the
    // window. With alpha 300, an estimate of 40 gives 295 and returns 300; 45 gives exactly 300
    // and goes on.
    if (quick + 255 < alpha) return alpha;
    if (quick - 255 > beta) return beta;
  }

  i32 positional = eval_pieces(p);
  // The piece term was told not to count these (trapped_per_bishop is false), so they enter once,
  // before the positional scaler applies.
  positional -= weights.bishop_trapped * trapped_bishop_patterns(p, pawn_white);
  positional += weights.bishop_trapped * trapped_bishop_patterns(p, pawn_black);

  // The four products are added as doubles and cut to an integer once, toward zero: 12.7 becomes
  // 12 and -12.7 becomes -12, so neither colour gains by the rounding.
  i32 score = static_cast<i32>(positional * static_cast<double>(weights.positional_scaler) +
                               safety * static_cast<double>(weights.safety_scaler) +
                               pawns * static_cast<double>(weights.pawns_scaler) +
                               material * static_cast<double>(weights.material_scaler));
  // Added after the scaling, so none of the four scalers affects the passer term.
  if (eval_stage.stage >= 1) score += eval_passers_endgame(p);
  return white_to_move ? score : -score;
}

}  // namespace vesk::r185
