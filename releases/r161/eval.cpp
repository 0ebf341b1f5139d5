// The stage, the evaluation driver and the piece terms of release 1.61 (eval.h).
#include "releases/r161/eval.h"

#include <cstdlib>

#include "core/tables.h"
#include "releases/r161_177/bitscan.h"

namespace vesk::r161 {

using namespace vesk::core;
using r161_177::first_bit;
using r161_177::last_bit;

namespace {

using rows = i32[8][8];  // rank 8 first, files a..h
// In stage 3 a pawn's table value depends on its rank alone: 15 on the fourth, 25 on the fifth, 55
// on the sixth, 100 on the seventh, and 0 before that.
constexpr rows pawn3 = {{0, 0, 0, 0, 0, 0, 0, 0},         {100, 100, 100, 100, 100, 100, 100, 100},
                        {55, 55, 55, 55, 55, 55, 55, 55}, {25, 25, 25, 25, 25, 25, 25, 25},
                        {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 0},
                        {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0}};
// Draws the king to the middle once the board has thinned out: 7 on the sixteen central squares,
// falling to -25 in the corners.
constexpr rows king3 = {{-25, -15, -10, -5, -5, -10, -15, -25}, {-15, 3, 5, 5, 5, 5, 3, -15},
                        {-10, 5, 7, 7, 7, 7, 5, -10},           {-5, 5, 7, 7, 7, 7, 5, -5},
                        {-5, 5, 7, 7, 7, 7, 5, -5},             {-10, 5, 7, 7, 7, 7, 5, -10},
                        {-15, 3, 5, 5, 5, 5, 3, -15},           {-25, -15, -10, -5, -5, -10, -15, -25}};

// Indexed by file. The outpost boxes of the pawn term span files c to f, so the entries that come
// into use are 5, 4, 3 and 6; a knight takes its entry twice, a bishop once.
constexpr i32 outpost_value[8] = {4, 5, 5, 4, 3, 6, 6, 3};
// Colour of the promotion square by file (1 light): White's on rank 8, Black's on rank 1.
constexpr int white_promotion_colour[8] = {1, 0, 1, 0, 1, 0, 1, 0};
constexpr int black_promotion_colour[8] = {0, 1, 0, 1, 0, 1, 0, 1};

// Squares count from a8 = 0 as row * 8 + file, so an even sum of row and file is a light square:
// a8 gives 0 and h1 gives 14.
constexpr int light(int sq) { return (((sq >> 3) + (sq & 7)) & 1) == 0 ? 1 : 0; }
constexpr bool edge(int sq) { return (sq >> 3) == 0 || (sq >> 3) == 7 || (sq & 7) == 0 || (sq & 7) == 7; }
// The larger of the row and file distances, which is what a king needs on an empty board: a8 to c7
// is one row and two files, so 2.
int king_steps_between(int a, int b) {
  const int dr = std::abs((a >> 3) - (b >> 3)), df = std::abs((a & 7) - (b & 7));
  return dr > df ? dr : df;
}
bool holds(const position& p, int sq, int piece, int c) { return p.board[sq] == piece && p.color[sq] == c; }

// Calls f for each square of the set, lowest first (up) or highest first.
template <class F>
void each_square(u64 set, bool up, F&& f) {
  // The set is a local copy and each bit is cleared before f runs, so f gets every square once and
  // an empty set makes no call. Callers that count pieces or remember the previous one depend on
  // the order.
  while (set) {
    const int sq = up ? first_bit(set) : last_bit(set);
    set &= clear_mask[sq];
    f(sq);
  }
}

// The endgame passed-pawn terms of stage 3.
i32 eval_endgame_passers(const position& p, int stage) {
  // These are the passers eval_pawns has just published, so that term must have run for the same
  // position.
  const pawn_results& res = eval_vars.pawns;
  i32 score = 0;
  const int wk = p.king_square[white], bk = p.king_square[black];
  if (res.white_passed) {
    int bishop_colour = -1;
    // The bishop's colour matters when White has exactly one passer and one bishop; -1 keeps the
    // test below switched off otherwise.
    if (pop_count(res.white_passed) == 1 && pop_count(p.white_bishops) == 1)
      bishop_colour = light(first_bit(p.white_bishops));
    each_square(res.white_passed, true, [&](int sq) {
      const int r = sq >> 3, f = sq & 7;
      // Grows with each step past rank 2: in stage 3 a pawn on rank 7 (row 1) has u = 11 * 5 * 3 =
      // 165. This comes on top of what eval_pawn_structure gave the same passer; an enemy king
      // more than three files away adds half of it again, 82.
      const i32 u = 11 * (6 - r) * stage;
      if (std::abs(f - (bk & 7)) > 3) score += u >> 1;
      if (p.black_pieces == 0) {
        // A race to the promotion square against a side without pieces; d is the king's distance
        // to that square. For a pawn on e5 (r = 3, u = 99) a king on h8 has d = 3, and 3 < 5 adds
        // 198; a king on e7 has d = 1, and 3 < 3 adds nothing.
        const int rows_to_king = bk >> 3, files = std::abs((bk & 7) - f);
        const int d = rows_to_king > files ? rows_to_king : files;
        if (r < d + 2) score += 2 * u;
      }
      if (bishop_colour >= 0 && bishop_colour != white_promotion_colour[f]) {
        score -= 30;
        if (f == 0 || f == 7) score -= 300;
      }
    });
  }
  if (res.black_passed) {
    int bishop_colour = -1;
    if (pop_count(res.black_passed) == 1 && pop_count(p.black_bishops) == 1)
      bishop_colour = light(first_bit(p.black_bishops));
    each_square(res.black_passed, true, [&](int sq) {
      const int r = sq >> 3, f = sq & 7;
      // Mirrored for Black: r - 1 steps are behind the pawn and 7 - r lie ahead, and gains are
      // subtracted because the score is White's.
      const i32 u = 11 * (r - 1) * stage;
      if (std::abs(f - (wk & 7)) > 3) score -= u >> 1;
      if (p.white_pieces == 0) {
        const int rows_to_king = 7 - (wk >> 3), files = std::abs((wk & 7) - f);
        const int d = rows_to_king > files ? rows_to_king : files;
        if (7 - r < d + 2) score -= 2 * u;
      }
      if (bishop_colour >= 0) {
        if (bishop_colour != black_promotion_colour[f]) score += 30;
        if (f == 0 || f == 7) score += 300;
      }
    });
  }
  return score;
}

// A bishop shut in on a7 / h7 (White) or a2 / h2 (Black) by two pawns.
i32 trapped_bishops(const position& p) {
  i32 score = 0;
  // White bishop a7 with black pawns b6 and c7, then h7 with g6 and f7; the Black cases below are
  // the same patterns on ranks 2 and 3. This is tested in every stage.
  if (holds(p, 8, bishop, white) && holds(p, 17, pawn, black) && holds(p, 10, pawn, black)) score -= 230;
  if (holds(p, 15, bishop, white) && holds(p, 22, pawn, black) && holds(p, 13, pawn, black)) score -= 230;
  if (holds(p, 48, bishop, black) && holds(p, 41, pawn, white) && holds(p, 50, pawn, white)) score += 230;
  if (holds(p, 55, bishop, black) && holds(p, 46, pawn, white) && holds(p, 53, pawn, white)) score += 230;
  return score;
}

// A rook against a bare king in stage 3: the side with the rook gains as
// the kings close in on a king on the edge.
i32 rook_mates(const position& p) {
  // With no pawns and a single piece on the board, a side whose material equals one rook must own
  // that piece, so comparing values is enough to find the rook.
  if (p.pawn_count[white] + p.pawn_count[black] != 0 || p.white_pieces + p.black_pieces != 1) return 0;
  const int wk = p.king_square[white], bk = p.king_square[black];
  // From 30 with the kings seven steps apart to 180 at two steps, the closest they can legally
  // stand.
  const i32 closeness = 30 * (8 - king_steps_between(wk, bk));
  if (p.material_evaluation[white] == piece_value[rook] && edge(bk)) return closeness;
  if (p.material_evaluation[black] == piece_value[rook] && edge(wk)) return -closeness;
  return 0;
}

}  // namespace

// Starts from the shared tables and replaces two stage-3 entries, pawn first and then king; all
// other stages and pieces stay as they are there.
const r161_185::stage_table_set pst_by_stage = r161_185::with_stage_table(
    r161_185::with_stage_table(r161_185::pst_by_stage, 3, r161_185::kind_pawn, table_by_rank(pawn3)), 3,
    r161_185::kind_king, table_by_rank(king3));

eval_state eval_vars;

void reset_eval_state() {
  // Also puts the lazy margin back to 0, so reset_lazy_margin has to follow before a game. Loading
  // stage 0 gives the piece terms tables to read before the first set_stage.
  eval_vars = eval_state{};
  eval_vars.stage.load(0, pst_by_stage);
}

void reset_lazy_margin() { eval_vars.lazy_margin = 200; }

void decay_lazy_margin() {
  // A margin of 400 goes to 300, 225 and then 200, since 168 is below the floor.
  const i32 m = eval_vars.lazy_margin * 3 / 4;
  eval_vars.lazy_margin = m < 200 ? 200 : m;
}

int set_stage(const position& p) {
  const int pawns = p.pawn_count[white] + p.pawn_count[black];
  const int pieces = p.white_pieces + p.black_pieces;
  int s = 3;
  // Both counts must reach the limit, so the scarcer kind decides: 16 pawns with 8 pieces is stage
  // 2. A full set has 14 pieces, so without promotions stage 0 ends at the first exchange of one.
  if (pawns >= 14 && pieces >= 14) s = 0;
  else if (pawns >= 9 && pieces >= 9) s = 1;
  else if (pawns >= 7 && pieces >= 7) s = 2;
  eval_vars.stage.load(s, pst_by_stage);
  return s;
}

i32 evaluate(const position& p, i32 alpha, i32 beta) {
  // The stage is taken as last loaded, not worked out here, so set_stage has to come first.
  // eval_pawns then runs before the other terms because they read what it publishes.
  const int stage = eval_vars.stage.stage;
  i32 score = p.material_evaluation[white] - p.material_evaluation[black] + eval_pawns(p);
  if (stage == 3) score += eval_endgame_passers(p, stage);
  score += trapped_bishops(p);
  const i32 partial = score + eval_king_safety(p);

  const i32 s = p.side == white ? partial : -partial;
  // With a margin of 200 and alpha 50, a cheap score of -160 reaches at most 40, so alpha is
  // answered and the piece terms are skipped.
  if (s + eval_vars.lazy_margin <= alpha) return alpha;
  if (s - eval_vars.lazy_margin >= beta) return beta;

  i32 full = partial + eval_knights(p) + eval_bishops(p) + eval_rooks(p) + eval_queens(p);
  if (stage == 3) full += rook_mates(p);
  const i32 moved = std::abs(full - partial);
  // The margin learns only from full evaluations, so the answer for a position can depend on those
  // evaluated before it.
  if (moved > eval_vars.lazy_margin) eval_vars.lazy_margin = moved;
  return p.side == white ? full : -full;
}

i32 eval_knights(const position& p) {
  const pawn_results& res = eval_vars.pawns;
  const bool outposts = eval_vars.stage.stage <= 2;
  const auto& wpst = eval_vars.stage.white_pst[r161_185::kind_knight];
  const auto& bpst = eval_vars.stage.black_pst[r161_185::kind_knight];
  i32 score = 0;
  each_square(p.white_knights, true, [&](int sq) {
    score += wpst[sq];
    if (outposts && (res.white_outposts & set_mask[sq])) score += 2 * outpost_value[sq & 7];
  });
  each_square(p.black_knights, false, [&](int sq) {
    score -= bpst[sq];
    if (outposts && (res.black_outposts & set_mask[sq])) score -= 2 * outpost_value[sq & 7];
  });
  return score;
}

i32 eval_bishops(const position& p) {
  const pawn_results& res = eval_vars.pawns;
  const bool outposts = eval_vars.stage.stage <= 2;
  const auto& wpst = eval_vars.stage.white_pst[r161_185::kind_bishop];
  const auto& bpst = eval_vars.stage.black_pst[r161_185::kind_bishop];
  // The own king's square counts as a square the bishop reaches.
  const u64 white_own = p.white_occupied & clear_mask[p.king_square[white]];
  // Squares held by other own pieces are left out of mobility, while captures count.
  const u64 black_own = p.black_occupied & clear_mask[p.king_square[black]];
  i32 score = 0;
  int n = 0;
  each_square(p.white_bishops, true, [&](int sq) {
    ++n;
    score += wpst[sq];
    // Half a point per square, rounded down for each bishop: seven squares give 3.
    score += pop_count(bishop_attacks_of(p, sq) & ~white_own) / 2;
    // Given once, when the second bishop is met; a third adds no more.
    if (n == 2) score += 40;
    if (outposts && (res.white_outposts & set_mask[sq])) score += outpost_value[sq & 7];
  });
  // Both walks share this counter, so without the reset Black's first bishop could be taken for a
  // second.
  n = 0;
  each_square(p.black_bishops, false, [&](int sq) {
    ++n;
    score -= bpst[sq];
    score -= pop_count(bishop_attacks_of(p, sq) & ~black_own) / 2;
    if (n == 2) score -= 40;
    if (outposts && (res.black_outposts & set_mask[sq])) score -= outpost_value[sq & 7];
  });
  return score;
}

namespace {

// One colour's rooks, walked in its order, from that colour's view: table
// value, open and half-open files with the second rook on the first one's
// file, and a rook boxed in beside its king on the back rank.
template <class Table>
i32 rooks_of(const position& p, u64 rooks, bool up, const Table& pst, u8 open, u8 half_open,
             int king, int home_row, int second_row) {
  const bool boxes = eval_vars.stage.stage <= 2;
  i32 score = 0;
  int n = 0, previous_file = -1;
  each_square(rooks, up, [&](int sq) {
    ++n;
    const int f = sq & 7;
    const u8 bit = static_cast<u8>(0x80u >> f);
    const bool beside_first = n == 2 && f == previous_file;
    score += pst[sq];
    // An open file is also free of own pawns, so it must be tested first. Two rooks on one open
    // file earn 10 + 20 = 30, on a half-open one 5 + 12 = 17.
    if (open & bit) {
      score += 10;
      if (beside_first) score += 10;
    } else if (half_open & bit) {
      score += 5;
      if (beside_first) score += 7;
    }
    if (boxes && ((sq >> 3) == home_row || (sq >> 3) == second_row) && (king >> 3) == home_row) {
      const int kf = king & 7;
      // The rook stands between its king and the corner side: king g1 with a rook on h1 or h2 pays
      // 40, king g1 with a rook on f1 does not.
      if (f > 4 && kf > 4 && kf < f) score -= 40;
      else if (f < 3 && kf < 3 && kf > f) score -= 40;
    }
    previous_file = f;
  });
  return score;
}

}  // namespace

i32 eval_rooks(const position& p) {
  const pawn_results& res = eval_vars.pawns;
  // Each call scores from its own colour's view, hence the subtraction; rows 7 and 6 are White's
  // first two ranks, 0 and 1 Black's.
  return rooks_of(p, p.white_rooks, true, eval_vars.stage.white_pst[r161_185::kind_rook], res.open_files,
                  res.no_white_pawn_files, p.king_square[white], 7, 6) -
         rooks_of(p, p.black_rooks, false, eval_vars.stage.black_pst[r161_185::kind_rook], res.open_files,
                  res.no_black_pawn_files, p.king_square[black], 0, 1);
}

i32 eval_queens(const position& p) {
  i32 score = 0;
  each_square(p.white_queens, true, [&](int sq) { score += eval_vars.stage.white_pst[r161_185::kind_queen][sq]; });
  each_square(p.black_queens, false, [&](int sq) { score -= eval_vars.stage.black_pst[r161_185::kind_queen][sq]; });
  return score;
}

}  // namespace vesk::r161
