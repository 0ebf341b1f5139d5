// The search of release 1.85: its node search and benchmark, and its
// process-wide shell and think state.  The pieces it runs with the other
// releases of 1.73 to 1.85 -- root, quiescence search, ordering, driver,
// input poll -- are bound to it in binding.h.
//
// The node search (search) is 1.85's own form of the node that 1.77
// shares (releases/r161_185/node_search.h): the transposition table with
// its null-move hint and mate-threat flag, bitbases from ply 6 in the
// endgame stage, a null move made in place, internal deepening, a
// principal variation search with check, single-reply and mate-threat
// extensions and a recapture reduction, killers and history.
#pragma once
#include "core/bench.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"
#include "releases/r185/chess.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

// The shell flags, game record and log of release 1.85.
extern shell_state session;
// Its search counters, live pondering flags and results.
extern think_state search_vars;

// An inner node of the 1.85 search at the position's search ply: depth in
// sixteenths (below 16 the caller runs the quiescence search, except in
// check), null_ok 1 allows the null move, node_kind 1 for the first move of
// its parent, 2 for a later one.  A stop noticed on entry answers -77777, a
// stopped child 77777; callers test the stop flag.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind);

// Fixed-depth search of a position on a fresh engine with 16 MB tables, no
// book, no bitbases and no input: nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r185
