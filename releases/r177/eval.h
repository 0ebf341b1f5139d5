// Static evaluation of release 1.77.
//
// Material, the pawn term (through the 1.77 pawn tables, keyed by pawn key
// and side to move only, not by stage) and the king term make a quick score;
// more than 255 outside the window it answers the bound.  Then the pieces,
// the trapped bishops and, in stage 3, the endgame passers.  The terms read
// the stage and the stage tables of eval_stage (the tables of releases 1.61
// to 1.85, releases/r161_185/stage.h) and the Vesk.ini weights of 1.77.
//
//   - pawn structure: the stage's pawn table, 1.77's doubled (the rear pawn
//     pays), isolated, backward and duo tables by the pawn's own index, a
//     backward pawn that can step up beside a neighbour not counted, half the
//     penalty with an enemy pawn ahead; passers (6 - row) x stage x
//     pawn_passer (+ pawn_connected when protected); the outposts in front of
//     the enemy's weak pawns (eval_terms.h);
//   - king safety: the stage's king table; in stages 0 and 1 the pawn cover
//     of a castled king (eval_king_shelter) or 2 x king_castled for a king
//     that lost its rights in stage 0, and the attack of rooks and queens on
//     near files without pawns or of a queen within two steps;
//   - pieces: the core piece term (eval_terms.h: piece_params), the bishop
//     pair gaining bishop_paired - pawns on the board;
//   - endgame passers: the term 1.85 and 1.73 share, counted from the
//     seventh rank (6 - row).
// Where the terms are not colour-symmetric (as the release has them): with
// two queens of a colour the king term looks at the one nearer a8; with
// three rooks of a colour the rook order decides the connected pair; the
// endgame term's bare-king and lone-bishop rules differ by colour.
//
// Process-wide state (eval_stage, pawn_info) is this release's own;
// reset_eval_state gives it back as at program start.
#pragma once
#include "core/pawns.h"
#include "releases/r177/config.h"
#include "releases/r161_177/eval_terms.h"
#include "releases/r177/hash_table.h"
#include "releases/r177/position.h"
#include "releases/r161_185/stage.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

// The stage and its working tables (`stage`, `white_pst`, `black_pst`).
extern r161_185::stage_state eval_stage;
// The record of the pawn term, valid for the position last evaluated.
extern pawn_info_record pawn_info;

// The stage of the position (threshold 5001), loaded with its tables: the
// search sets it at its root, "eval" and the EPD runner before they evaluate.
int set_stage(const position& p);
// The stage alone, from the material (the search, at every node); the
// tables stay those of the root.
int compute_stage(const position& p);
inline int stage() { return eval_stage.stage; }

// Score from the side to move's view in the current stage; alpha and beta
// serve only the early return, which answers the bound it passed.
i32 evaluate(const position& p, i32 alpha, i32 beta);

// Terms from White's view.  All but eval_pawns / eval_pawn_structure read
// pawn_info, so the pawn term must have run on the same position first.
i32 eval_pawns(const position& p);
i32 eval_pawn_structure(const position& p);
i32 eval_king_safety(const position& p);
// The pawn cover of a colour's king (1 White, 0 Black; 0 for any other).
i32 eval_king_shelter(const position& p, int colour);
i32 eval_pieces(const position& p);  // without the trapped bishops
i32 eval_passers_endgame(const position& p);

// The console command "eval": sets the stage from the position, prints
// "stage = N" and the evaluation with the window -30000..30000.
void eval_command(const position& p);

// For tests: stage 0 with its tables, pawn_info cleared, no hash tables.
void reset_eval_state();

}  // namespace vesk::r177
