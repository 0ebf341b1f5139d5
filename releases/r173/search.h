// The search of release 1.73: its node search, root search and driver,
// the benchmark, and its process-wide shell, think and bitbase state.
//
// The pieces it runs with the other releases of 1.73 to 1.85 -- the
// ordering (score_moves, rate_moves, the quiescence order, order_root_moves),
// the quiescence search, killers, the input poll and the thinking lines --
// are bound to it in binding.h, through its word policy and values
// (search_rules.h).
//
// Depths are in sixteenths of a ply (the iterations are 24, 40, 56, ...);
// scores are from the side to move's view, -32767 standing for no move
// searched yet.  A stopped search answers 0 at every level; callers test
// the engine's stop flag after every child.
#pragma once
#include "core/bench.h"
#include "core/egbb.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"
#include "releases/r173/chess.h"

namespace vesk::r173 {

using r161_173::move_word;

// The shell flags, game record and log of release 1.73.
extern r161_185::shell_state session;
// Its node counter, live pondering flags and search results.
extern r161_185::think_state search_vars;
// Its endgame bitbases, bound at start-up.
extern core::egbb_state egbb;

// The node search at the position's search ply: depth in sixteenths (the
// caller runs the quiescence search below 16, except for a move giving
// check), null_ok 1 allows the null move, first_line 1 for a node on the
// first-move line of its parent, 2 for one its parent reduced or marked, 0
// otherwise (only 0 allows the late-move reduction below it).
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int first_line);

// One iteration over the root list (ply 0) at `depth` with the window
// (alpha, beta): the first iteration in list order, later ones the move
// with the most nodes searched under it first; a new best move takes the
// principal variation.  The best score, -30000 or 0 without a legal move.
i32 search_root(chess& e, i32 depth, i32 alpha, i32 beta);

// The search driver: the book move, or iterative deepening with an
// aspiration window of +-50 over search_root, printing its thinking lines
// and its own result ("move", "bestmove" or the console's numbered move);
// the move chosen (0: none).
move_word iterate(chess& e);

// Fixed-depth search of a position on a fresh engine with 16 MB tables, no
// book, no bitbases and no input: nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r173
