/*
 * Scores a position from White's view and turns the sign for the side to move at the very end. A
 * caller first loads eval_stage through set_stage; evaluate then sums material, pawns and kings,
 * and goes on to pieces, trapped bishops and endgame passers only if that sum is close enough to
 * the window. The pawn term leaves file masks and pawn sets in pawn_info, which later terms take
 * as input, so their results belong to the position whose pawns were scored last.
 */
#include "releases/r177/eval.h"

#include <span>

#include "releases/r161_185/stage.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

r161_185::stage_state eval_stage;
pawn_info_record pawn_info;

namespace {

using core::pop_lsb;
using core::set_mask;

// ---------------------------------------------------------------- pawn cover

// Squares in White's orientation (a8 = 0); Black's pattern is the same with
// every square ^ 56.
enum square_name : int {
  // The row is square >> 3 and the file square & 7, so row 7 is rank 1: g2 = 54 is row 6, file 6,
  // and 54 ^ 56 = 14 is g7.
  a1 = 56, b1 = 57, h1 = 63,
  a2 = 48, b2 = 49, c2 = 50, f2 = 53, g2 = 54, h2 = 55,
  a3 = 40, b3 = 41, c3 = 42, f3 = 45, g3 = 46, h3 = 47,
  a4 = 32, b4 = 33, c4 = 34, f4 = 37, g4 = 38, h4 = 39,
};

// Decides which fields of a pattern eval_king_shelter reads. The unused ones are zero, which as a
// square would mean a8, so they must not be tested for the other kinds.
enum class cover_kind { fixed, fianchetto, advanced };

// A pattern of three own pawns and what it is worth: a fixed value; a
// fianchetto (-42 with an enemy pawn on either of `enemy`, else 12 with an
// own bishop on bishop[0], 10 on bishop[1], else 8); or an advanced wing
// pawn (4 with the king on `king_file`, else -4).
struct cover_pattern {
  int pawns[3];
  cover_kind kind;
  i32 value;
  int enemy[2];
  int bishop[2];
  int king_file;
};

// The first match wins, so order counts when pawns are doubled: with own pawns on f2, g2, h2 and
// h3 the first row answers 12 before the second can answer 11.
constexpr cover_pattern king_side[] = {
    {{f2, g2, h2}, cover_kind::fixed, 12, {}, {}, 0},
    {{f2, g2, h3}, cover_kind::fixed, 11, {}, {}, 0},
    {{f2, g2, h4}, cover_kind::fixed, 3, {}, {}, 0},
    {{f2, g3, h2}, cover_kind::fianchetto, 0, {f3, h3}, {g2, h1}, 0},
    {{f2, g4, h2}, cover_kind::fixed, -4, {}, {}, 0},
    {{f3, g2, h2}, cover_kind::advanced, 0, {}, {}, 7},
    {{f4, g2, h2}, cover_kind::advanced, 0, {}, {}, 7},
};
constexpr cover_pattern queen_side[] = {
    {{a2, b2, c2}, cover_kind::fixed, 12, {}, {}, 0},
    {{a3, b2, c2}, cover_kind::fixed, 11, {}, {}, 0},
    {{a4, b2, c2}, cover_kind::fixed, 3, {}, {}, 0},
    {{a2, b3, c2}, cover_kind::fianchetto, 0, {c3, a3}, {b2, a1}, 0},
    {{a2, b4, c2}, cover_kind::fixed, -4, {}, {}, 0},
    {{a2, b2, c3}, cover_kind::advanced, 0, {}, {}, 1},
    {{a2, b2, c4}, cover_kind::advanced, 0, {}, {}, 1},
};

}  // namespace

// The terms below read eval_stage and do not load the piece-square tables themselves; without this
// call they score with the tables of an earlier position.
int set_stage(const position& p) { return r161_185::set_stage(p, eval_stage, r161_185::stage_threshold_177); }

int compute_stage(const position& p) { return r161_177::compute_stage(p, eval_stage); }

// ---------------------------------------------------------------- pawn structure

i32 eval_pawn_structure(const position& p) {
  pawn_info_record& info = pawn_info;
  const u64 wp = p.white_pawns, bp = p.black_pawns;
  // The file masks are rebuilt from zero here, but the isolated, backward and passer sets are only
  // OR-ed into below, so they must be empty on entry.
  info.open_files = 0;
  info.half_open_files[0] = info.half_open_files[1] = 0;
  for (int f = 0; f < 8; ++f) {
    const u64 fm = core::file_bb(f);
    const u8 b = static_cast<u8>(1u << f);
    // A file without any pawn sets its bit in all three masks; one with only black pawns sets it
    // in half_open_files[pawn_white] alone.
    if (!((wp | bp) & fm)) info.open_files |= b;
    if (!(wp & fm)) info.half_open_files[pawn_white] |= b;
    if (!(bp & fm)) info.half_open_files[pawn_black] |= b;
  }

  const i32 stage = eval_stage.stage;
  i32 score = 0;
  for (int c : {pawn_white, pawn_black}) {
    const i32* pst = (c == pawn_white ? eval_stage.white_pst : eval_stage.black_pst)[r161_185::kind_pawn].data();
    const int ahead = step_ahead(c);
    for (u64 set = c == pawn_white ? wp : bp; set;) {
      const int s = pop_lsb(&set);
      const int i = pawn_index(s, c);
      const int row = s >> 3;
      i32 v = pst[s];
      if (r161_177::pawn_is_doubled(p, s, c)) v -= doubled_penalty[i];
      if (pawn_is_duo(p, s, c)) v += duo_bonus[i];
      // The isolated test comes first, so a pawn never pays both the isolated and the backward
      // penalty.
      if (pawn_is_isolani(p, s, c)) {
        v -= isolated_penalty[i];
        info.isolated_pawns |= set_mask[s];
      } else if (pawn_is_backward(p, s, c)) {
        // A pawn that can step up beside a neighbour is not backward.
        const bool catches_up = !is_blocked_by_pawn(p, s, c) &&
                                (pawn_is_duo(p, s + ahead, c) ||
                                 (row == start_row(c) && pawn_is_duo(p, s + 2 * ahead, c)));
        if (!catches_up) {
          v -= no_enemy_pawn_ahead(p, s, c) ? backward_penalty[i] : backward_penalty[i] >> 1;
          info.backward_pawns |= set_mask[s];
        }
      }
      if (pawn_is_passer(p, s, c)) {
        // Rows advanced from the start row, 0 to 5 for either colour. A white passer on e5 is on
        // row 3 and counts 6 - 3 = 3, so in stage 2 it earns 6 x pawn_passer; in stage 0 the
        // product is zero.
        const int rows = c == pawn_white ? 6 - row : row - 1;
        v += rows * stage * weights.pawn_passer;
        info.passers[c] |= set_mask[s];
        if (passer_is_connected(p, s, c)) v += weights.pawn_connected;
      }
      score += c == pawn_white ? v : -v;
    }
  }
  return score;
}

i32 eval_pawns(const position& p) {
  // The structure score is handed over as a callback. A stored entry gives back file masks,
  // passers and outposts through load_pawn_entry, but not the isolated and backward sets.
  return eval_pawns_through(p, pawn_info, hash_tables.pawn_tables(), [&p] { return eval_pawn_structure(p); });
}

// ---------------------------------------------------------------- king safety

i32 eval_king_shelter(const position& p, int colour) {
  if (colour != pawn_white && colour != pawn_black) return 0;
  const bool white = colour == pawn_white;
  const int flip = white ? 0 : 56;
  const u64 own = white ? p.white_pawns : p.black_pawns;
  const u64 enemy = white ? p.black_pawns : p.white_pawns;
  const u64 bishops = white ? p.white_bishops : p.black_bishops;
  const int king_file = p.king_square[colour] & 7;
  auto on = [flip](u64 set, int sq) { return (set & set_mask[sq ^ flip]) != 0; };

  // Files f to h use the king-side patterns; all others, the d- and e-files included, use the
  // queen-side ones.
  for (const cover_pattern& k : king_file >= 5 ? std::span<const cover_pattern>(king_side)
                                               : std::span<const cover_pattern>(queen_side)) {
    if (!on(own, k.pawns[0]) || !on(own, k.pawns[1]) || !on(own, k.pawns[2])) continue;
    switch (k.kind) {
      case cover_kind::fixed:
        return k.value;
      case cover_kind::fianchetto:
        // An enemy pawn beside the fianchetto pawn outweighs the bishop, so it is tested before
        // either bishop square.
        if (on(enemy, k.enemy[0]) || on(enemy, k.enemy[1])) return -42;
        if (on(bishops, k.bishop[0])) return 12;
        if (on(bishops, k.bishop[1])) return 10;
        return 8;
      case cover_kind::advanced:
        return king_file == k.king_file ? 4 : -4;
    }
  }
  return 0;
}

// From stage 2 on only the king tables count. Before that a castled king gets its shelter value,
// while an uncastled one that still has a castling right gets neither bonus nor penalty.
i32 eval_king_safety(const position& p) {
  const int wk = p.king_square[pawn_white], bk = p.king_square[pawn_black];
  i32 score = eval_stage.white_pst[r161_185::kind_king][wk] - eval_stage.black_pst[r161_185::kind_king][bk];
  const i32 stage = eval_stage.stage;
  if (stage >= 2) return score;

  const i32 castled = weights.king_castled;
  if (p.has_castled[pawn_white])
    score += eval_king_shelter(p, pawn_white);
  else if (stage == 0 && !(p.castle_rights & (core::white_short_right | core::white_long_right)))
    score -= 2 * castled;
  // The shelter value is good for its own king, so Black's is subtracted and Black's lost-rights
  // penalty is added.
  if (p.has_castled[pawn_black])
    score -= eval_king_shelter(p, pawn_black);
  else if (stage == 0 && !(p.castle_rights & (core::black_short_right | core::black_long_right)))
    score += 2 * castled;

  score -= king_attack_of(p, pawn_info, pawn_black, weights.midgame_king_attack);
  score += king_attack_of(p, pawn_info, pawn_white, weights.midgame_king_attack);
  return score;
}

// ---------------------------------------------------------------- pieces, passers, driver

i32 eval_pieces(const position& p) {
  return core::eval_pieces_with(p, pawn_info, piece_params(eval_stage, weights, true));
}

// Does not test the stage itself; evaluate calls it in stage 3 only.
i32 eval_passers_endgame(const position& p) {
  return core::eval_passers_by_stage_of(p, pawn_info, weights.pawn_passer, passer_top_row);
}

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  const bool white_to_move = p.side == static_cast<u32>(pawn_white);
  i32 score = p.material_evaluation[pawn_white] - p.material_evaluation[pawn_black] + eval_pawns(p) +
              eval_king_safety(p);
  const i32 quick = white_to_move ? score : -score;
  // The terms still to come are taken to be worth at most 255. With alpha 100, a quick score of
  // -156 gives 99 and returns 100 at once, while -155 gives 100 and is evaluated in full.
  if (quick + 255 < alpha) return alpha;
  if (quick - 255 > beta) return beta;

  score += eval_pieces(p);
  score -= weights.bishop_trapped * core::trapped_bishop_patterns(p, pawn_white);
  score += weights.bishop_trapped * core::trapped_bishop_patterns(p, pawn_black);
  if (eval_stage.stage == 3) score += eval_passers_endgame(p);
  return white_to_move ? score : -score;
}

void eval_command(const position& p) {
  const int s = set_stage(p);
  // The window is wide enough that ordinary scores do not take the early return, so the full
  // evaluation is printed.
  r161_185::print_stage_and_score(s, evaluate(p, -30000, 30000));
}

void reset_eval_state() {
  eval_stage = r161_185::stage_state{};
  pawn_info = pawn_info_record{};
  // Stored pawn scores contain the stage and weights of their time, which the pawn key does not
  // record, so they are dropped along with the state.
  hash_tables.reset();
}

}  // namespace vesk::r177
