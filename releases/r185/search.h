// The search of release 1.85: its node search, its binding of the search
// pieces, driver and input poll that 1.73 to 1.85 share (search_rules.h,
// search_shared.h, driver.h, polling.h, newgame.h), and the benchmark.
//
// The node search (search) is 1.85's own: the transposition table with its
// null-move hint and mate-threat flag, bitbases from ply 6 in the endgame
// stage, a null move made in place, internal deepening, a principal
// variation search with check, single-reply and mate-threat extensions and
// a recapture reduction, killers and history.
#pragma once
#include "core/bench.h"
#include "core/see.h"
#include "releases/r185/chess.h"
#include "releases/r185/config.h"
#include "releases/r185/egbb.h"
#include "releases/r185/eval.h"
#include "releases/r185/hash_table.h"
#include "releases/r185/search_rules.h"
#include "releases/r185/shell_state.h"
#include "releases/r185/think_state.h"

namespace vesk::r185 {

// The book file of 1.73 to 1.85, in the working directory.
inline constexpr const char* book_file_name = "Vesk.bin";

// An inner node of the 1.85 search at the position's search ply: depth in
// sixteenths (below 16 the caller runs the quiescence search, except in
// check), null_ok 1 allows the null move, node_kind 1 for the first move of
// its parent, 2 for a later one.  A stop noticed on entry answers -77777, a
// stopped child 77777; callers test the stop flag.
i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind);

template <>
struct search_release_of<position> {
  static constexpr const search_rules& rules = search_rules_185;
  static shell_state& shell() { return session; }
  static think_state& vars() { return search_vars; }
  static hash_table& hash() { return hash_tables; }
  static const i32 (&piece_values())[7] { return piece_value; }
  static i32 evaluate(const position& p, i32 alpha, i32 beta) {
    return r185::evaluate(p, alpha, beta);
  }
  static int set_stage(const position& p) { return r185::set_stage(p); }
  static int stage() { return r185::stage(); }
  static bool bitbases_loaded() { return egbb.egbb_loaded != 0; }
  static bool probe_bitbases(const position& p, int* score) {
    return r185::probe_bitbases(p, score);
  }
  template <class E>
  static i32 see(const E& e, int from, int to) {
    return core::static_exchange(*e.pos, e.direction, e.ray, piece_value, from, to);
  }
  template <class E>
  static i32 node(E& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
    return r185::search(e, depth, alpha, beta, null_ok, node_kind);
  }
  static long long hash_megabytes() { return weights.hash_size; }
  template <class E>
  static void load_book(E& e) {
    r161_194a::load_book_file(book_file_name, r161_194a::book_messages::r173_to_r185, e.book_records,
                          e.book_record_count);
  }
};

// Fixed-depth search of a position on a fresh engine with 16 MB tables, no
// book, no bitbases and no input: nodes, best move and score.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r185

#include "releases/r185/driver.h"
#include "releases/r185/newgame.h"
#include "releases/r185/polling.h"
#include "releases/r185/search_shared.h"
