// Static evaluation of release 1.61.  Every weight is a constant; Vesk.ini
// changes only the piece values.  Terms are centipawns from White's view;
// evaluate answers for the side to move.
//
//   - stage: 0 with at least 14 pawns and 14 knights, bishops, rooks and
//     queens on the board, 1 with at least 9 of each, 2 with at least 7,
//     else 3 (material and castling rights play no part); set_stage loads
//     the stage's tables, which are those of 1.61 to 1.85
//     (releases/r161_185/stage.h) with the stage-3 pawn and king tables of
//     this release;
//   - pawn term (eval_pawns, through the pawn tables of hash_table.h, keyed
//     by the pawn key and the side to move only, not by the stage): table
//     value, duo, doubled (the rear pawn pays; White from rank 4 down and
//     b5-h5, Black from rank 4 up, so White's a5 is never tested and
//     Black's a4 is), a level or rear neighbour taking away the "candidate"
//     penalty, isolated, backward, passed with its protection and the pair
//     on the sixth and seventh ranks; missing shelter pawns in stages 0-2.
//     It publishes the file masks, passers, outposts, shelter counters and
//     rearmost rows (pawn_results).  A look-up off the board finds no pawn;
//   - king term: the stage's king table; in stages 0 and 1 castling and
//     shelter, and the attack on a king through near files without the
//     attacker's opposing pawns or by a queen close by;
//   - endgame passers (stage 3), trapped bishops, the piece terms and a
//     mating term for a rook against a bare king;
//   - the lazy exit: when the cheap terms lie lazy_margin or more outside
//     the window the bound is answered; the margin grows to the largest
//     difference the skipped terms have made and is decayed at each search.
// Where the terms are not colour-symmetric (as the release has them):
// the doubled test (White's a5), the lone-bishop rule of the endgame
// passers (Black's rook-pawn passer pays 300 with any lone bishop, White's
// only with the wrong one), the pair bonus of three or more passers on the
// last ranks (both colours walk from a8 on), and the queen nearest a8
// standing for a colour's queens in the king term.
#pragma once
#include <cstdint>

#include "releases/r161/position.h"
#include "releases/r161_185/stage.h"

namespace vesk::r161 {

// The stage-indexed piece-square tables of 1.61.
extern const r161_185::stage_table_set pst_by_stage;

// What the pawn term publishes for the king and piece terms: file masks
// with the a-file in bit 0x80, the pawns by kind, the outposts, the shelter
// counters and each file's rearmost pawn of each colour (White: the largest
// row, 0 without a pawn; Black: the smallest row, 7 without one).
struct pawn_results {
  u8 open_files = 0;
  u8 no_white_pawn_files = 0;
  u8 no_black_pawn_files = 0;
  u64 white_passed = 0, black_passed = 0;
  u64 isolated_pawns = 0, backward_pawns = 0;  // both colours
  u64 white_outposts = 0, black_outposts = 0;
  u8 shelter_white_kingside = 0, shelter_white_queenside = 0;
  u8 shelter_black_kingside = 0, shelter_black_queenside = 0;
  std::int8_t white_rearmost_row[8]{};
  std::int8_t black_rearmost_row[8]{7, 7, 7, 7, 7, 7, 7, 7};
};

// The evaluation's process-wide state.
struct eval_state {
  r161_185::stage_state stage;  // stage, white_pst, black_pst
  i32 lazy_margin = 0;      // 0 until a new game sets it
  pawn_results pawns;
};
extern eval_state eval_vars;

// The state as at program start.
void reset_eval_state();

// The lazy margin of a new game and of the EPD set-ups: 200.
void reset_lazy_margin();
// At the start of each search: three quarters of it, not below 200.
void decay_lazy_margin();

// The stage of the position, loaded with its tables; returns it.
int set_stage(const position& p);
inline int stage() { return eval_vars.stage.stage; }

// Score for the side to move; alpha and beta serve the lazy exit, which
// answers the bound it passed.  The pawn term reads and writes the pawn
// table of the side to move of the process-wide hash object (none: no
// caching).
i32 evaluate(const position& p, i32 alpha, i32 beta);

// The pawn term with its cache; publishes eval_vars.pawns.
i32 eval_pawns(const position& p);
// The same without the cache (outposts are eval_pawns' business).
i32 eval_pawn_structure(const position& p);
// The king term; reads the shelter counters and file masks of the pawn
// term of the same position.
i32 eval_king_safety(const position& p);
// The piece terms; knights, bishops and rooks read the pawn term's results.
i32 eval_knights(const position& p);
i32 eval_bishops(const position& p);
i32 eval_rooks(const position& p);
i32 eval_queens(const position& p);

}  // namespace vesk::r161
