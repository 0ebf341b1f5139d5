// The search state of release 2.00: its process-wide instance of the state
// in core/search_state.h, and the engine methods that reset it before a
// search and keep the killer moves.
#pragma once
#include "releases/r200/move.h"
#include "core/search_state.h"

namespace vesk::r200 {

class chess;

using search_result = core::basic_search_result<move_word>;
using search_state = core::basic_search_state<move_word>;

// The one search state of release 2.00.
extern search_state search_vars;
// Back to the state at program start (for tests).
void reset_all_search_vars();

// Before a new search: clears the limits under UCI (xboard keeps them), the
// flags, counters, result and the material table.
void reset_search_state(chess& engine);
// Start of iterate: new hash age, iteration counter, killers and history.
void new_search(chess& engine);
// Elapsed time, nodes per second and load of search_vars.
void update_search_clock();
void update_killers(chess& engine, int ply, move_word m);
void clear_killers(chess& engine);
void copy_move_list(const move_list* source, move_list* target);

}  // namespace vesk::r200
