/*
 * Puts the run-time state of a search back to its starting values; the constructor runs it too,
 * since the number fields have no initialisers of their own.
 */
#include "releases/r161_185/think_state.h"

namespace vesk::r161_185 {

void think_state::reset() {
  nodes = 0;
  seldepth = 0;
  pondering = 0;
  ponder_hit = 0;
  check_counter = 0;
  given_moves_to_go = 0;
  depth_limited = 0;
  root_moves = 0;
  searched_pondering = 0;
  searched_ply = 0;
  last_m = 0;
  reply_m = 0;
  ponder_m = 0;
  ponder_r = 0;
  next_ponder_move = 0;
  accepted_depth = 0;
  first_root_move_given = 0;
  deferred = deferred_command::none;
  deferred_fen.clear();
  // A marker outside ordinary clock values, because 0 would read as a held time.
  held_own_time = no_held_time;
  held_opponent_time = no_held_time;
  no_position = 0;
  book_misses = 0;
  book_random = nullptr;
  read_input = 1;
  before_poll = nullptr;
}

}  // namespace vesk::r161_185
