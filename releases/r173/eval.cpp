/*
 * Sums the evaluation terms from White's view and hands the result back from the side to move's
 * view. Two records are shared: eval_stage, whose stage and tables set_stage must have chosen
 * beforehand, and pawn_info, which the pawn term fills and the king, piece and passer terms read.
 * evaluate starts from quick_score, leaves early when that lies too far outside the window, and
 * otherwise adds the piece term.
 */
#include "releases/r173/eval.h"

#include "releases/r161_177/eval_terms.h"
#include "releases/r161_185/stage.h"

namespace vesk::r173 {

r161_185::stage_state eval_stage;
pawn_info_record pawn_info;

namespace {

using core::pawn_black;
using core::pawn_white;
using core::pop_lsb;
using core::set_mask;
using core::shelter_king_side;
using core::shelter_queen_side;

// A shelter square of White's second rank (a8 = 0) and what its missing
// pawn adds to which wing; Black's square is the same ^ 56.
struct shelter_square {
  int square;
  int wing;
  // The two add up: with no pawn on g2 or g3 the wing takes 15 + 7 = 22.
  i32 missing, open_in_front;
};
constexpr shelter_square shelter_squares[] = {
    {53, shelter_king_side, 12, 6},   // f2, f3
    {54, shelter_king_side, 15, 7},   // g2, g3
    {55, shelter_king_side, 10, 5},   // h2, h3
    {48, shelter_queen_side, 8, 4},   // a2, a3
    {49, shelter_queen_side, 10, 5},  // b2, b3
    {50, shelter_queen_side, 15, 7},  // c2, c3
};

int wing_of(int square) { return (square & 7) < 4 ? shelter_queen_side : shelter_king_side; }

// The counters are bytes. A wing gains at most 55 from the shelter squares and two for each pawn,
// well below 255.
void add_gap(pawn_info_record& info, int c, int wing, i32 n) {
  info.shelter_gaps[c][wing] = static_cast<u8>(info.shelter_gaps[c][wing] + n);
}

}  // namespace

int set_stage(const position& p) { return r161_185::set_stage(p, eval_stage, r161_185::stage_threshold_177); }

int compute_stage(const position& p) { return r161_177::compute_stage(p, eval_stage); }

// ---------------------------------------------------------------- pawn structure

i32 eval_pawn_structure(const position& p) {
  using namespace r161_177;  // the pawn tables, predicates and steps of 1.73 and 1.77
  pawn_info_record& info = pawn_info;
  const u64 wp = p.white_pawns, bp = p.black_pawns;
  info.open_files = 0;
  info.half_open_files[0] = info.half_open_files[1] = 0;
  for (int f = 0; f < 8; ++f) {
    const u64 fm = core::file_bb(f);
    const u8 b = static_cast<u8>(1u << f);
    // A file without pawns sets its bit in all three masks, so the half-open masks include the
    // open files.
    if (!((wp | bp) & fm)) info.open_files |= b;
    if (!(wp & fm)) info.half_open_files[pawn_white] |= b;
    if (!(bp & fm)) info.half_open_files[pawn_black] |= b;
  }
  // add_gap only accumulates, so the four counters must start from zero on each run.
  info.shelter_gaps[0][0] = info.shelter_gaps[0][1] = 0;
  info.shelter_gaps[1][0] = info.shelter_gaps[1][1] = 0;

  i32 score = 0;
  for (int c : {pawn_white, pawn_black}) {
    const i32* pst = (c == pawn_white ? eval_stage.white_pst : eval_stage.black_pst)[r161_185::kind_pawn].data();
    const int ahead = step_ahead(c);
    for (u64 set = c == pawn_white ? wp : bp; set;) {
      const int s = pop_lsb(&set);
      // The tables below are read by this index from the pawn's own side, while the piece-square
      // table takes the real square.
      const int i = pawn_index(s, c);
      const int wing = wing_of(s);
      i32 v = pst[s];
      if (core::pawn_is_doubled(p, s, c)) {  // an own pawn behind: the front pawn pays
        v -= doubled_penalty[i];
        add_gap(info, c, wing, 1);
      }
      if (pawn_is_duo(p, s, c)) v += duo_bonus[i];
      // Isolated excludes backward, so a pawn pays for one of the two at most; the doubled penalty
      // can come on top.
      if (pawn_is_isolani(p, s, c)) {
        v -= isolated_penalty[i];
        info.isolated_pawns |= set_mask[s];
        add_gap(info, c, wing, 1);
      } else if (pawn_is_backward(p, s, c)) {
        // A pawn that can step up beside a neighbour pays half and is not counted.
        const bool catches_up = !is_blocked_by_pawn(p, s, c) &&
                                (pawn_is_duo(p, s + ahead, c) ||
                                 ((s >> 3) == start_row(c) && pawn_is_duo(p, s + 2 * ahead, c)));
        // The halves round down: a penalty of 9 would cost 4.
        if (catches_up) {
          v -= backward_penalty[i] >> 1;
        } else {
          // An enemy pawn ahead halves the penalty, yet the pawn is still recorded and still
          // counts as a gap.
          v -= no_enemy_pawn_ahead(p, s, c) ? backward_penalty[i] : backward_penalty[i] >> 1;
          info.backward_pawns |= set_mask[s];
          add_gap(info, c, wing, 1);
        }
      }
      if (pawn_is_passer(p, s, c)) {
        // i >> 3 is the row seen from the pawn's side. On row 4 the bonus is 60, and a connected
        // passer gets 60 + 30 = 90.
        const i32 bonus = passer_bonus[i >> 3];
        v += bonus;
        info.passers[c] |= set_mask[s];
        if (passer_is_connected(p, s, c)) v += bonus / 2;
      }
      // v is the pawn's worth to its owner, so Black's is subtracted to keep the sum in White's
      // view.
      score += c == pawn_white ? v : -v;
    }
  }

  // In stage 3 the counters hold pawn faults alone, with nothing for missing shelter pawns.
  if (eval_stage.stage < 3) {
    const u64 pawns = wp | bp;
    for (int c : {pawn_white, pawn_black}) {
      const u64 own = c == pawn_white ? wp : bp;
      const int flip = c == pawn_white ? 0 : 56;
      const int ahead = step_ahead(c);
      for (const shelter_square& q : shelter_squares) {
        const int s = q.square ^ flip;
        if (own & set_mask[s]) continue;
        add_gap(info, c, q.wing, q.missing);
        // Reached only when the own pawn is missing; a pawn of either colour in front spares the
        // extra. With f2 empty the cost is 12 when f3 is occupied and 18 when it is not.
        if (!(pawns & set_mask[s + ahead])) add_gap(info, c, q.wing, q.open_in_front);
      }
    }
  }
  return score;
}

i32 eval_pawns(const position& p) {
  // The structure term goes in as a callable, which leaves it to the shared step whether to run
  // it.
  return r161_177::eval_pawns_through(
      p, pawn_info, hash_tables.pawn_tables(), [&p] { return eval_pawn_structure(p); }, true);
}

// ---------------------------------------------------------------- king safety

i32 eval_king_safety(const position& p) {
  const int wk = p.king_square[pawn_white], bk = p.king_square[pawn_black];
  i32 score = eval_stage.white_pst[r161_185::kind_king][wk] - eval_stage.black_pst[r161_185::kind_king][bk];
  const i32 stage = eval_stage.stage;
  // From stage 2 on only the king tables count; the shelter counters and attacks are left out.
  if (stage >= 2) return score;

  const i32 castled = weights.king_castled;
  const auto& gaps = pawn_info.shelter_gaps;
  // Per colour, the cost from its own view: an uncastled king feels both wings.
  const auto cover = [&](int c, int k, u32 rights) {
    i32 cost = 0;
    const bool has_castled = p.has_castled[c] != 0;
    if (!has_castled) {
      cost += castled;
      // Comes on top of the cost just added: a weight of 10 makes 10 while a right remains and 30
      // once both are gone.
      if (stage == 0 && !(p.castle_rights & rights)) cost += 2 * castled;
    }
    const bool queen_side_king = (k & 7) < 4;
    // A castled king on g1 (file 6) pays for the king side only, one on c1 (file 2) for the queen
    // side only; without castling both conditions hold.
    if (!(has_castled && queen_side_king)) cost += gaps[c][shelter_king_side];
    if (!(has_castled && !queen_side_king)) cost += gaps[c][shelter_queen_side];
    return cost;
  };
  score -= cover(pawn_white, wk, core::white_short_right | core::white_long_right);
  score += cover(pawn_black, bk, core::black_short_right | core::black_long_right);

  // The colour passed is the side that profits: Black's term lowers White's score, White's raises
  // it.
  score -= r161_177::king_attack_of(p, pawn_info, pawn_black, weights.midgame_king_attack);
  score += r161_177::king_attack_of(p, pawn_info, pawn_white, weights.midgame_king_attack);
  return score;
}

// ---------------------------------------------------------------- pieces, passers, driver

i32 eval_pieces(const position& p) {
  return core::eval_pieces_with(p, pawn_info, r161_177::piece_params(eval_stage, weights, false));
}

i32 eval_passers_endgame(const position& p) {
  return core::eval_passers_by_stage_of(p, pawn_info, weights.pawn_passer, r161_177::passer_top_row);
}

i32 quick_score(const position& p) {
  i32 score = p.material_evaluation[pawn_white] - p.material_evaluation[pawn_black] + eval_pawns(p) +
              eval_king_safety(p);
  // Each pattern counts against the colour it is found for, hence the opposite signs.
  score -= weights.bishop_trapped * core::trapped_bishop_patterns(p, pawn_white);
  score += weights.bishop_trapped * core::trapped_bishop_patterns(p, pawn_black);
  return score + eval_passers_endgame(p);
}

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  const bool white_to_move = p.side == static_cast<u32>(pawn_white);
  i32 score = quick_score(p);
  const i32 s = white_to_move ? score : -score;
  // Keeps the index within the four entries of lazy_margin.
  const int stage = eval_stage.stage < 0 ? 0 : eval_stage.stage > 3 ? 3 : eval_stage.stage;
  const i32 margin = lazy_margin[stage];
  // s is the mover's view, as alpha and beta are. In stage 2 (margin 400) with alpha 50, a quick
  // score of -400 reaches 0 at best and answers 50; a sum equal to the bound does not exit.
  if (s + margin < alpha) return alpha;
  if (s - margin > beta) return beta;
  score += eval_pieces(p);
  return white_to_move ? score : -score;
}

void eval_command(const position& p) {
  // Must come before evaluate, which reads the stage and its tables from eval_stage.
  const int s = set_stage(p);
  // The margin is at least 250, so the lazy exit would need a quick score beyond 30,250 either
  // way.
  r161_185::print_stage_and_score(s, evaluate(p, -30000, 30000));
}

void reset_eval_state() {
  eval_stage = r161_185::stage_state{};
  pawn_info = pawn_info_record{};
  // Releases the tables too, so that no stored pawn entry outlives the reset.
  reset_hash_tables();
}

}  // namespace vesk::r173
