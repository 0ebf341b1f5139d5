// Static evaluation of release 1.73.
//
// The 1.77 evaluation (releases/r161_177/eval_terms.h) with 1.73's own order
// and pieces:
//   - quick score: material, the pawn term, king safety, the trapped
//     bishops and the endgame passed pawns (in every stage); more than the
//     stage's lazy margin (250, 250, 400, 1000) outside the window answers
//     the bound it passed; otherwise the pieces are added;
//   - pawn structure: the stage's pawn table, the doubled (the front pawn of
//     a pair pays), isolated, backward and duo tables by the pawn's own
//     index; a backward pawn that can step up beside a neighbour pays half
//     and is not recorded; passers by a table of the index row (0, 10, 18,
//     30, 60, 110, 150), half of it again when protected by a pawn;
//   - shelter counters, per colour and wing (a-d queen side, e-h king side):
//     one for each doubled, isolated or (recorded) backward pawn of the
//     wing, and in stages 0 to 2 the missing pawns of f2 12, g2 15, h2 10,
//     a2 8, b2 10, c2 15 (Black: the seventh rank), each half as much again
//     (rounded down) when the square in front of it holds no pawn either.
//     They travel with the pawn entry (hash_table.h) and are published in
//     pawn_info.shelter_gaps;
//   - king safety in stages 0 and 1: the king's table, king_castled for a
//     king that has not castled (three times in stage 0 once its rights are
//     gone), the counters of both wings for an uncastled king and of its
//     own wing for a castled one, and the attacks of 1.77;
//   - pieces: the core piece term as 1.77 weighs it, the bishop pair gaining
//     bishop_paired whatever the pawns.
// The weights are 1.73's Vesk.ini (config.h); the stage tables are those of
// 1.61 to 1.85 (releases/r161_185/stage.h).  Process-wide state (eval_stage,
// pawn_info) is this release's own; reset_eval_state gives it back as at
// program start.
#pragma once
#include "core/pawns.h"
#include "releases/r173/config.h"
#include "releases/r173/hash_table.h"
#include "releases/r173/position.h"
#include "releases/r161_185/stage.h"

namespace vesk::r173 {

using namespace vesk::r161_173;

using core::pawn_info_record;

extern r161_185::stage_state eval_stage;
// The record of the pawn term, valid for the position last evaluated.
extern pawn_info_record pawn_info;

inline constexpr i32 lazy_margin[4] = {250, 250, 400, 1000};
// Passed-pawn bonus by index row (1 = the pawn's start row), every file.
inline constexpr i32 passer_bonus[8] = {0, 10, 18, 30, 60, 110, 150, 0};

// The stage of the position (threshold 5001) with its tables: the search
// sets it at its root, "eval" and the EPD runner before they evaluate.
int set_stage(const position& p);
// The stage alone, from the material; the tables stay those of the root.
int compute_stage(const position& p);

// Score from the side to move's view; alpha and beta serve only the lazy
// exit, which answers the bound it passed.
i32 evaluate(const position& p, i32 alpha, i32 beta);
// What the lazy exit weighs, from White's view: everything but the pieces.
i32 quick_score(const position& p);

// Terms from White's view.  The others read pawn_info, so the pawn term
// must have run on the same position first.
i32 eval_pawns(const position& p);
i32 eval_pawn_structure(const position& p);
i32 eval_king_safety(const position& p);
i32 eval_pieces(const position& p);
i32 eval_passers_endgame(const position& p);

// The console command "eval": sets the stage from the position, prints
// "stage = N" and the evaluation with the window -30000..30000.
void eval_command(const position& p);

// For tests: stage 0 with its tables, pawn_info cleared, no hash tables.
void reset_eval_state();

}  // namespace vesk::r173
