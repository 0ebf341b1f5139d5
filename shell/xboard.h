// The xboard side of release 2.00.
#pragma once
#include <string>

#include "board/position.h"

namespace vesk::r200 {

class chess;

struct xboard_state {
  bool search_running = false;
  bool force_mode = false;
  bool ponder_enabled = false;
  bool pondering = false;
  bool await_signal = false;
  bool ponder_miss = false;
  bool game_over = false;
  bool display_board = false;
  bool analyzing = false;  // "analyze" until "exit"
  bool lazy_init_done = false;
  std::string ponder_move;
  std::string usermove;
  std::string held;  // a command held back while a search ran
  bool has_held = false;
  int depth = 0;  // nesting of the handler (it is re-entered from the input poll)
  undo_record undo_stack[history_capacity];
  int undo_count = 0;
};
extern xboard_state xb;
void reset_xboard_state();

void xboard_lazy_init(chess& engine);
[[noreturn]] void xboard_main(chess& engine);
// Reads one line and handles it.
void xb_command(chess& engine);
// Handles one line as if it had just been read.
void xb_handle(chess& engine, const std::string& line);
bool xb_str_equal(const char* a, const char* b);
// The entry used by the first-command loop: lazy initialisation, the empty line, the loop.
void xboard_entry(chess& engine);
// Limits from the xboard clock commands (seconds).
void xb_time_limits(double seconds, int ply, int moves_per_control, double increment,
                    double* soft, double* hard);

// EPD suite files of "test" 1..9.
const char* epd_suite_path(int n);

}  // namespace vesk::r200
