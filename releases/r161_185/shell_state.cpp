/*
 * Puts the shared shell record into its start state, appends moves to the game record and measures
 * time on a 32-bit millisecond counter that may wrap.
 */
#include "releases/r161_185/shell_state.h"

#include "platform/clock.h"

namespace vesk::r161_185 {

void shell_state::reset() {
  uci_mode = 0;
  xboard_mode = 0;
  post_mode = 0;
  ponder_mode = 0;
  force_mode = 1;
  game_over = 0;
  engine_state = state_waiting;
  quit_requested = 0;
  pending_pong = 0;
  display_mode = 0;
  book_in_use = 1;
  hash_resize_pending = 1;
  book_load_pending = 1;
  cmd_counter = 0;
  option_selector = 0;
  for (u32& m : game_moves) m = 0;
  game_move_count = 0;
  game_start_fen.clear();
  game_result = 0;
  no_time_stop = 0;
  analysis_mode = 0;
  if (log_file.is_open()) log_file.close();
  // Drops error bits left by a failed write or close, which close() itself keeps.
  log_file.clear();
  log_open = 0;
  log_thinking = 0;
}

bool shell_state::add_game_move(u32 move) {
  // The limit is 2048 - 64 = 1984 moves; a negative count is refused before it can index the
  // array.
  if (game_move_count < 0 || game_move_count >= game_moves_limit) return false;
  game_moves[game_move_count++] = move;
  return true;
}

i32 get_time_ms() { return static_cast<i32>(platform::ms_clock()); }

i32 ms_since(i32 since) {
  // Unsigned subtraction carries across a wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  return static_cast<i32>(static_cast<u32>(get_time_ms()) - static_cast<u32>(since));
}

}  // namespace vesk::r161_185
