// The search of release 1.77: its node search, its binding of the search
// pieces, driver and input poll that 1.73 to 1.85 share
// (releases/r185/search_rules.h, search_shared.h, driver.h, polling.h,
// newgame.h), its exchange evaluation, the console command "." and the
// benchmark.
//
// The node search (search) is the 1.77 form of the node that 1.85 shares
// (releases/r185/node_search.h): the probe, null move and internal
// deepening at every ply, the stage computed at every node, bitbases from
// ply above half the iteration count, only the first legal move keeping an
// extension other than the check extension, a reduction of later moves at
// depths 3 and 4 plies when the mover's material lead is large, and a
// late-move reduction of quiet moves whose success count is below 64.  A
// stop answers -1234567 at every exit.
//
// What the shell of 1.77 uses from here: the process-wide shell state
// (session), think state (search_vars) and bitbase state (egbb.h), and
// search_release_of<position>, over which iterate, new_game, lazy_init,
// check_input and the rest of releases/r185 run for r177::chess.
#pragma once
#include "core/bench.h"
#include "core/see.h"
#include "releases/r177/chess.h"
#include "releases/r177/config.h"
#include "releases/r177/egbb.h"
#include "releases/r177/eval.h"
#include "releases/r177/hash_table.h"
#include "releases/r185/search.h"
#include "releases/r185/search_rules.h"
#include "releases/r185/shell_state.h"
#include "releases/r185/think_state.h"

namespace vesk::r177 {

using r185::move_word;

// The shell flags, game record and log of release 1.77.
extern r185::shell_state session;
// Its search counters, live pondering flags and results.
extern r185::think_state search_vars;

// An inner node of the 1.77 search at the position's search ply: depth in
// sixteenths (below 16 the caller runs the quiescence search, except in
// check), null_ok 1 allows the null move, node_kind 1 for a node searched
// with the full window, 2 for a null window.  After a stop every exit
// answers -1234567; callers test the stop flag.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind);

// The exchange on `to` that the piece on `from` begins, with 1.77's piece
// values (king 10,000 by default).
i32 static_exchange(const chess& e, int from, int to);

// The console command ".": the moves of ply 0 as the last generation left
// them, "(C)from-to value," for a capture and "(M)from-to value," for
// another move, the value their exchange evaluation; a newline after every
// tenth move (none after a last shorter group).
void print_moves_see(const chess& e);

// Fixed-depth search of a position on a fresh engine with 16 MB tables, no
// book, no bitbases and no input: nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r177

template <>
struct vesk::r185::search_release_of<vesk::r177::position> {
  using P = vesk::r177::position;
  static constexpr const search_rules& rules = search_rules_177;
  static shell_state& shell() { return r177::session; }
  static think_state& vars() { return r177::search_vars; }
  static r177::hash_table& hash() { return r177::hash_tables; }
  static const i32 (&piece_values())[7] { return r177::piece_value; }
  static i32 evaluate(const P& p, i32 alpha, i32 beta) { return r177::evaluate(p, alpha, beta); }
  static int set_stage(const P& p) { return r177::set_stage(p); }
  static int stage() { return r177::stage(); }
  static bool bitbases_loaded() { return r177::egbb.egbb_loaded != 0; }
  static bool probe_bitbases(const P& p, int* score) { return r177::probe_bitbases(p, score); }
  template <class E>
  static i32 see(const E& e, int from, int to) {
    return r177::static_exchange(e, from, to);
  }
  template <class E>
  static i32 node(E& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
    return r177::search(e, depth, alpha, beta, null_ok, node_kind);
  }
  static long long hash_megabytes() { return r177::weights.hash_size; }
  template <class E>
  static void load_book(E& e) {
    r161_194a::load_book_file(book_file_name, r161_194a::book_messages::r173_to_r185, e.book_records,
                          e.book_record_count);
  }
  // A new search starts with every success count at 0.
  template <class E>
  static void on_new_search(E& e) {
    for (auto& by_piece : e.success_count)
      for (auto& by_square : by_piece)
        for (u32& n : by_square) n = 0;
  }
};
