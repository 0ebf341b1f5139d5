// The searches of release 1.61: one iteration over the root moves
// (search_root), the principal-variation alpha-beta node (search) and the
// capture search (qsearch), with the two repetition tests.
//
// Depths are in sixtieths of a ply; scores in centipawns from the side to
// move's view; a side mated p plies from the root scores p - 32768; a draw
// scores the engine's draw_score of the side to move.  Moves live on the
// engine's move stack, one list a ply.  A stop (the clock, or a command
// read by check_input) unwinds the whole search: each node takes its move
// back and answers the last completed score, which no caller uses as a
// result (each tests the stop flag after a child).
//
// What a node does, in order: count itself and, every node_interval nodes,
// apply the time stop and read the input (every search reads input; only
// the time stop is off in a ponder search or one limited by depth); the
// draws -- an endgame of bare minor pieces, the fifty-move rule, a
// repetition of a search root; beta from ply 63 on; a check extends the
// node once; below depth 0 the capture search; the hash table; the null
// move; the moves (only the legal ones in check, a single reply extended);
// internal deepening; hash move and killers first; then the moves best
// first, each extended for a check, for recapturing a piece of the same
// value, or (late in the game) for a pawn nearing promotion, searched with
// a null window after the first and again with an open one when it fails
// high inside the window.  History and the table take the depth of the
// move searched before the one that improved.
#pragma once
#include "releases/r161/chess.h"

namespace vesk::r161 {

// One iteration at `depth` over the ply-0 list in its order; the best
// score (a stop answers the last completed score).
i32 search_root(chess& e, i32 depth, i32 alpha, i32 beta);
// The node at the engine's position for search ply `ply`; null_allowed 1
// lets it try the null move and internal deepening.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int ply, int null_allowed);
// Stand pat, then the captures and promotions above the material margin,
// best first; never below max(alpha, the static score).
i32 qsearch(chess& e, i32 alpha, i32 beta, int ply);

// 1 when the position's key stands in the root-key list at index fifty,
// fifty - 4, fifty - 8, ... 0.
int tree_repetition(const chess& e, const position& p);
// Keeps the position's key at index fifty of the game-key list; 1 when it
// is there twice more at fifty - 4, fifty - 6, ... (its third occurrence).
int record_repetition(chess& e, const position& p);

}  // namespace vesk::r161
