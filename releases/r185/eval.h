// Static evaluation of release 1.85.
//
// The terms are those of 2.00 (core/pawns.h, core/eval_terms.h) over
// 1.85's stage tables (stage.h) and Vesk.ini weights:
//   - pawn structure: the stage's pawn table, the duo table upside down,
//     5 more per doubled pawn, pawn_backward / pawn_passer / pawn_connected,
//     no shelter in stage 3; cached in the pawn tables of hash_tables, whose
//     entries are keyed by pawn key and side to move only (not by stage);
//   - king safety: the stage's king table, the castling and attack parts in
//     stages 0 and 1, king_castled and midgame_king_attack;
//   - pieces: the stage's tables for every piece, outposts and boxed rooks
//     in stages 0 to 2, development in stage 0, bishop and queen mobility,
//     bishop_paired, 100 >> stage for a minor piece against three pawns; the
//     trapped bishops are counted once each, by the driver.
// The driver and the recognition of drawn material are 1.85's own; the
// endgame passed-pawn term is the one 1.77 and 1.73 share
// (core::eval_passers_by_stage_of, counted here from the rank before
// promotion).  The endgame term is not colour-symmetric, as the release has it: against a bare king White's passer gains half its value
// again and Black's its whole value; a lone Black bishop beside a lone Black
// passer on a rook file gains 60 whatever its colour, a White one loses 30
// more only when it is of the wrong colour.
//
// Process-wide state (eval_stage, pawn_info, the breakdown counters) is this
// release's own; reset_eval_state gives it back as at program start.
#pragma once
#include "releases/r185/config.h"
#include "releases/r161_185/hash_table.h"
#include "releases/r185/position.h"
#include "releases/r161_185/stage.h"
#include "core/eval_terms.h"
#include "core/material.h"
#include "core/pawns.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

using namespace vesk::core;

// The stage and its working tables (`stage`, `white_pst`, `black_pst`).
extern stage_state eval_stage;
// The record of the pawn term, valid for the position last evaluated.
extern pawn_info_record pawn_info;

// The stage of the position (threshold 6001), loaded with its tables; the
// search sets it at its root, "eval" and the EPD runner before they evaluate.
int set_stage(const position& p);
inline int stage() { return eval_stage.stage; }

// Drawn material, in stage 3 only: a class (0 drawish, 1 White can win, 2
// Black can win, 3 unknown) with the dead-draw flag.
win_verdict draw_by_material(const position& p);

// Score from the side to move's view in the current stage; alpha and beta
// serve only the early return, which answers the bound it passed.
i32 evaluate(const position& p, i32 alpha, i32 beta);

// Terms from White's view.  All but eval_pawns / eval_pawn_structure read
// pawn_info, so the pawn term must have run on the same position first.
i32 eval_pawns(const position& p);
i32 eval_pawn_structure(const position& p);
i32 eval_king_safety(const position& p);
i32 eval_pieces(const position& p);  // without the trapped bishops
i32 eval_passers_endgame(const position& p);

// The weights of Vesk.ini as the shared terms take them.
eval_weights piece_weights(const ini_weights& w);
pawn_structure_params pawn_params(const stage_state& st, const ini_weights& w);
king_safety_params king_params(const stage_state& st, const ini_weights& w);
piece_term_params piece_params(const stage_state& st, const ini_weights& w);

// The breakdown of the console command "eval": 16-bit counters per line and
// colour, in five sections (0 final score, 1 pawn structure, 2 material,
// 3 positional, 4 safety).  The evaluation records nothing into them, so
// after a reset every printed value is 0.
void reset_eval_trace();
// Heading, one line per term ("%6d %6d %6d\n": White, Black, difference)
// and the section's total line.  Sections outside 0..4 print nothing.
void print_eval_section(int n);
// The command: reset the counters, set the stage, print the stage and the
// evaluation with the window -30000..30000, then sections 1 to 4.
void eval_command(const position& p);

// For tests: stage 0, pawn_info cleared, counters zero, no hash tables.
void reset_eval_state();

}  // namespace vesk::r185
