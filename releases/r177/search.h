// The search of release 1.77: its node search, its exchange evaluation, the
// console command "." and the benchmark, and its process-wide shell and
// think state.
//
// The node search (search) is the 1.77 form of the node that 1.85 shares
// (releases/r161_185/node_search.h): the probe, null move and internal
// deepening at every ply, the stage computed at every node, bitbases from
// ply above half the iteration count, only the first legal move keeping an
// extension other than the check extension, a reduction of later moves at
// depths 3 and 4 plies when the mover's material lead is large, and a
// late-move reduction of quiet moves whose success count is below 64.  A
// stop answers -1234567 at every exit.
//
// The pieces it runs with the other releases of 1.73 to 1.85 -- root,
// quiescence search, ordering, driver, input poll -- are bound to it in
// binding.h.
#pragma once
#include "core/bench.h"
#include "releases/r177/chess.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

using r161_194a::move_word;

// The shell flags, game record and log of release 1.77.
extern r161_185::shell_state session;
// Its search counters, live pondering flags and results.
extern r161_185::think_state search_vars;

// An inner node of the 1.77 search at the position's search ply: depth in
// sixteenths (below 16 the caller runs the quiescence search, except in
// check), null_ok 1 allows the null move, node_kind 1 for a node searched
// with the full window, 2 for a null window.  After a stop every exit
// answers -1234567; callers test the stop flag.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind);

// The exchange on `to` that the piece on `from` begins, with 1.77's piece
// values (king 10,000 by default).
i32 static_exchange(const chess& e, int from, int to);

// Fixed-depth search of a position on a fresh engine with 16 MB tables, no
// book, no bitbases and no input: nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r177
