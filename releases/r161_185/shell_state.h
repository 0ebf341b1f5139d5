// What the console shell, the play state machine and the search of releases
// 1.73, 1.77 and 1.85 share at run time: the shell flags, the game record, the
// log file, the search-mode bytes, the clock record of the engine object and
// the millisecond clock.
//
// Each of these releases holds one shell_state of its own (1.85:
// r185::session) and a time_control per engine object; both have a reset to
// the values the program starts with, so one test binary can run several
// releases side by side.  The bitbase binding is not part of this record.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

namespace vesk::r161_185 {

using i32 = std::int32_t;
using u32 = std::uint32_t;

// States of the play state machine.
inline constexpr i32 state_waiting = 1;
inline constexpr i32 state_calculating = 2;
inline constexpr i32 state_pondering = 3;

// Moves a game record holds; the game refuses moves well before that.
inline constexpr int game_moves_capacity = 2048;
inline constexpr int game_moves_limit = game_moves_capacity - 64;

struct shell_state {
  shell_state() { reset(); }
  shell_state(const shell_state&) = delete;
  shell_state& operator=(const shell_state&) = delete;

  // Back to the values the program entry sets before its loop; closes the log.
  void reset();

  // Appends a move to game_moves; false (nothing recorded) once the record
  // is at its limit.
  bool add_game_move(u32 move);

  i32 uci_mode;        // 1 once "uci" was read: every line goes to the UCI handler
  i32 xboard_mode;     // 1 once "xboard" was read: no console prompt
  i32 post_mode;       // thinking lines wanted
  i32 ponder_mode;     // pondering allowed; a new game clears it
  i32 force_mode;      // 1: the engine plays no side (1 at start)
  i32 game_over;       // the game is finished
  i32 engine_state;    // state_waiting at start
  i32 quit_requested;  // leave the main loop
  i32 pending_pong;    // number of the last "ping" still to answer, 0 none
  i32 display_mode;    // print the board after moves
  i32 book_in_use;     // the search driver consults the book (1 at start)
  i32 hash_resize_pending;  // work for the next lazy initialisation (1 at start)
  i32 book_load_pending;    // (1 at start)

  // Debug counter of the interpreter: "time" and "otim" lines since the
  // last user move.
  i32 cmd_counter;
  // The option that "setoption name ..." selected (UCI), 0 none.
  i32 option_selector;

  // The moves played since the last new game, in order.
  u32 game_moves[game_moves_capacity];
  i32 game_move_count;
  // The position the game began from when "setboard" set it (the FEN text
  // as given); empty for the standard start.  "save" replays the game from
  // it.  A new game clears it.
  std::string game_start_fen;
  // 0 none, 1 White won, 2 Black won, 3 drawn: set when the game ends,
  // cleared by a new game; "save" writes it.
  i32 game_result;

  // Search-mode bytes: the running search ignores the clock (started while
  // pondering; a ponder hit, "stop" or "ponderhit" clears it), and the
  // running search is an analysis.
  i32 no_time_stop;
  i32 analysis_mode;

  // The log file ("log" opens it; the thinking output copies its lines into
  // it when log_thinking is 1).
  std::ofstream log_file;
  i32 log_open;
  i32 log_thinking;
};

inline constexpr i32 mode_depth = 1;     // "sd"
inline constexpr i32 mode_per_move = 2;  // "st"
inline constexpr i32 mode_clock = 4;     // "level"

// The clock record of the engine object: fully zeroed, mode clock, until a
// command sets it.  Times are milliseconds; arrays indexed by colour hold
// Black first.
struct time_control {
  void reset() { *this = time_control{}; }

  i32 mode = mode_clock;       // mode_depth, mode_per_move or mode_clock
  i32 moves_per_control = 0;   // 0: the whole game is one control
  i32 unused_1 = 0;
  i32 moves_to_go = 0;         // moves left in the current control
  i32 increment[2] = {0, 0};   // per move, [0] Black, [1] White
  i32 base_time = 0;           // "level" base time
  i32 time_left[2] = {0, 0};   // [0] Black, [1] White
  i32 allotted = 0;            // for the current move
  i32 used = 0;                // used so far on the current move
  i32 unused_2 = 0;
  i32 start_time = 0;          // get_time_ms() when the current search started
};

// The wall clock in milliseconds as a wrapping 32-bit counter (the
// platform's replaceable clock).
i32 get_time_ms();
// Milliseconds from `since` (an earlier get_time_ms) to now, across a wrap.
i32 ms_since(i32 since);

}  // namespace vesk::r161_185
