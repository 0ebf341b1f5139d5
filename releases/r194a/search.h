// Search of release 1.94a: the search state, the driver, the root search,
// alpha-beta and quiescence search over the engine's move stack, with
// depths in 256ths of a ply and a triangular principal variation.
//
// The protocol handlers use it as they use the 2.00 search: set the limits
// in search_vars after reset_search_state, then iterate.
#pragma once
#include <string>

#include "core/bench.h"
#include "core/egbb.h"
#include "core/search_state.h"
#include "protocol/thinking.h"
#include "releases/r194a/chess.h"
#include "core/search_steps.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

using core::result_exact;
using core::result_lower;
using core::result_none;
using core::result_upper;
using core::search_limits;
using core::stopwatch;
using search_result = core::basic_search_result<move_word>;

// What the 1.94a search counts in: depths in 256ths of a ply, the last
// iteration at 16256; the scores and order scores are the shared ones.  A
// bound from the table ends any node, and each iteration aims the window of
// the next one.
inline constexpr core::search_constants constants{
    .ply = 256,
    .first_iteration = 128,
    .last_iteration = 16384,
    .hash_cuts_pv_nodes = true,
    .extension = {.check = 256, .single_reply = 128, .recapture = 128, .seventh_rank = 192,
                  .most = 256},
    .null_move = {.min_depth = 512, .reduction = 768, .deep_reduction = 1024, .deep_from = 1536},
    .deepening = {.min_depth = 768, .reduction = 512},
    .aspiration = {.window = 200, .widen = 200, .open_above = 29800},
};

// ------------------------------------------------------------ search state

// The 2.00 state (limits, result, flags, clock, counters, root-move report,
// stopwatch) with the aspiration window of the next iteration and the
// single-reply flag of the root.
struct search_state : core::basic_search_state<move_word> {
  i32 next_alpha = -constants.mate;
  i32 next_beta = constants.mate;
  u8 single_reply = 0;
};

// The one search state of release 1.94a.
extern search_state search_vars;
// Back to the state at program start (for tests).
void reset_all_search_vars();

// Before a new search: clears the limits under UCI (xboard keeps them), the
// flags, counters, result, the root of the move stack and of the principal
// variation, and the material table with its counters.
void reset_search_state(chess& engine);
// Start of iterate: next search counter and hash age, iteration counter,
// killers, principal variation and history.
void new_search(chess& engine);
// Elapsed time, nodes per second and load of search_vars.
void update_search_clock();
// The first killer becomes the second and m the first, unless m is already first.
void update_killers(chess& engine, int ply, move_word m);
void clear_killers(chess& engine);

// ------------------------------------------------------------ bitbases

// The bitbase library of release 1.94a (loaded by the lazy initialisations).
extern core::egbb_state egbb;
bool load_egbb_library(const std::string& directory, int cache_bytes = core::egbb_cache_bytes);
bool probe_bitbases(const position* p, int* score);
void reset_egbb_state();

// ------------------------------------------------------------ input polling

// The protocol handler that reads and handles one input line during a
// search; the shell installs its UCI or xboard handler.
using command_handler = void (*)(chess& engine);
void set_command_handler(command_handler handler);
// No handler (program-start state).
void reset_polling_state();
// Every 10,000 nodes: the periodic UCI line, waiting input, the limits (the
// soft limit counts whenever it is reached).  True when the search must stop.
bool check_input(chess& engine);

// ------------------------------------------------------------ thinking output

// Depth printed one more than stored; xboard lines with milliseconds.
inline constexpr protocol::thinking_style thinking{1, true};
using protocol::mate_distance;
// pv[0][0] .. pv[0][pv_length[0] - 1] as coordinate moves; false when size < 512.
bool pv_to_string(const chess& engine, char* buffer, int size);
void print_pv(chess& engine);
void print_currmove();

// ------------------------------------------------------------ ordering

i32 static_exchange(const chess& engine, int from, int to);
u64 static_exchange_xray(const chess& engine, u64 attackers, int square, int direction);
bool capture_is_safe(const chess& engine, move_word m);
i32 score_tactical(const chess& engine, move_word m);
i32 history_score(const chess& engine, move_word m);
// The hash move of the ply 32766, tactical moves by score_tactical, killers
// 4 and 3, other moves by history.
i32 score_move(const chess& engine, move_word m, int ply);
void score_moves(chess& engine, int ply);
void score_qs_captures(chess& engine, int ply);
// Legality pre-pass over the moves of a ply: -50000 illegal, 50000 capture
// or promotion, 25000 other pawn move, 0 other move.  The number of legal moves.
int rate_moves(chess& engine, int ply);
// Whether the side to move has no legal move (generates at ply 0).
bool no_legal_move(chess& engine);

// ------------------------------------------------------------ search

i32 search_root(chess& engine, i32 depth, i32 alpha, i32 beta, bool full_window);
i32 search(chess& engine, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window);
i32 qsearch(chess& engine, i32 alpha, i32 beta, i32 ply);
// Keeps the legal moves of ply 0, best first; their number.
int order_root_moves(chess& engine);
// The moves of the principal variation become the hash moves of the
// positions they are played in.
void pv_to_hash(chess& engine);

// ------------------------------------------------------------ driver

bool set_position(chess& engine, const char* fen);
// Root moves of ply 0, in check flag, ordering; one legal move or none
// limits the search to four iterations and sets single_reply.
void prepare_root(chess& engine);
// The book move, or iterative deepening; the best move (pv[0][0]).
move_word iterate(chess& engine);
// The expected reply of the last search: pv[0][1] when the principal
// variation holds a second move, else 0.
move_word ponder_move(const chess& engine);

// ------------------------------------------------------------ benchmark

// A fixed-depth search of the position (plies; one of core::bench_positions)
// on a fresh engine with fresh tables, quietly and without book; the same
// input gives the same result.
core::bench_result bench_search(const char* fen, int depth);

}  // namespace vesk::r194a
