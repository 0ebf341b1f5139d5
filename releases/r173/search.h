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

// What the node's rules read of one of its moves, made.
struct move_facts {
  i32 depth = 0;                      // the node's depth
  int ply = 0;                        // the node's search ply
  int stage = 0;                      // its game stage
  int legal = 0;                      // legal moves so far, this one included
  i32 base = 0;                       // the node's single-reply extension (12 or 0)
  bool threat = false;                // the node's null move found a mate against it
  bool check = false;                 // the move gives check
  bool recapture = false;             // an even recapture on the square of the last capture
  bool seventh = false;               // a pawn reaching its seventh rank, in the endgame
  bool capture = false;               // the move captures (flag 0x01)
  int first_line = 0;                 // the node's first_line
  bool best_found = false;            // a move before this one has a score
  i32 alpha = 0, beta = 0;            // the child's window as the node sees it
  i32 root_alpha = 0, root_beta = 0;  // the window of the root pass
  i32 balance = 0;                    // material of the side now to move minus the mover's
};

// The depth n a move is searched with (its child at n - 16, the quiescence
// search below 16 unless it gives check) and the child's first_line:
//   - extension: the single reply 12, a mate threat 16, a check 16, an even
//     recapture 12, a pawn to the seventh rank in the endgame 12; from the
//     second legal move on only a checking move keeps any; at most 16;
//   - marking: a move without extension, no check, from ply 4 on, on the
//     root window's edge with the window short of the mates, whose mover is
//     far ahead in material (balance + 300 below depth 48, balance + 600 at
//     depths 48 to 79, at most the lower bound), gets first_line 2 and at
//     depths 48 to 79 a ply less;
//   - late moves: out of the endgame, the seventh legal move on, n 48 or
//     more, quiet, no check, no extension, off the first line: a ply less
//     and first_line 2.
// The first move (no best yet) has first_line 1, the others the node's.
struct child_plan {
  i32 depth;
  int first_line;
};
child_plan plan_child(const move_facts& f);

// The null move's reduction at `depth` for a side with `pieces` knights,
// bishops, rooks and queens: 48 deeper than 96 (128 with fewer than 3
// pieces), else 32; 0 when no null move is tried (no piece, or at most 5
// pieces at depth 112 or more).
i32 null_move_reduction(i32 depth, i32 pieces);

// The aspiration window of an iteration: the full window (-30000, 30000)
// in the first, else the last score -+ 50 inside it.  After a failed pass
// the failing side is widened by 200, or opened fully for a mate score.
struct window {
  i32 alpha, beta;
};
window iteration_window(int iteration, i32 last_score);
window widened_window(window w, i32 score);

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
