/*
 * Owns the state shared by the whole search and the resets run between searches. The killer and
 * history tables live in the engine object, so the functions that touch them take it as an
 * argument.
 */
#include "releases/r200/state.h"

#include <cstring>

#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

search_state search_vars;

void reset_all_search_vars() { search_vars = search_state{}; }

void update_search_clock() { core::update_search_clock(search_vars); }

void reset_search_state(chess& engine) {
  core::reset_search_flags(search_vars);
  // The line is zero-terminated, so two zeros leave neither a best move nor a reply to read.
  engine.pv[0] = 0;
  engine.pv[1] = 0;
  clear_win_table();
}

void new_search(chess& engine) {
  next_hash_age();
  engine.iteration = 0;
  clear_killers(engine);
  std::memset(engine.history, 0, sizeof engine.history);
  search_vars.search_stopped = 0;
}

void update_killers(chess& engine, int ply, move_word m) {
  if (ply < 0 || ply >= 64) return;
  // Refusing a repeat of slot 0 keeps the two killers different.
  if (m != 0 && m != engine.killers[ply][0]) {
    engine.killers[ply][1] = engine.killers[ply][0];
    engine.killers[ply][0] = m;
  }
}

void clear_killers(chess& engine) { std::memset(engine.killers, 0, sizeof engine.killers); }

void copy_move_list(const move_list* source, move_list* target) {
  target->count = source->count;
  for (int i = 0; i < source->count; ++i) {
    target->move[i] = source->move[i];
    target->score[i] = source->score[i];
  }
}

}  // namespace vesk::r200
