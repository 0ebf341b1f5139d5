// Where a release's shell and search do otherwise than the shared ones: the
// `hooks` of its binding (binding.h), set by designated initialisers, so
// that a hook named wrongly does not compile.  A hook left out keeps the
// shared routine (or, where the default is nullptr, nothing is done).
//
//   start_up       what runs at start after the hash line (1.73: nothing;
//                  its first lazy initialisation waits for a command)
//   new_game       the new-game reset of "new", "setboard" and the
//                  start-up (1.73 and 1.61: their own)
//   uci_new_game   the reset of "ucinewgame" and "isready"
//   state_machine  the play state machine after every line outside UCI
//   main_loop      the loop that reads and handles the lines (1.61: its
//                  own reader, empty lines skipped)
//   iterate        the search driver that UCI, the EPD runner and the
//                  benchmark run (1.73: its own driver and root)
//   print_moves    the listing of a ply's moves ("pml"; 1.73: with the
//                  order scores)
//   uci_bestmove   what follows a UCI search (1.73: nothing; its driver
//                  prints "bestmove" itself)
//   uci_go         the search of a UCI line with "go" (1.61: its own)
//   uci_rows       the word rows where its UCI differs
//   console_rows   the rows where its interpreter differs (add,
//                  insert_before/after, replace, set_handler, remove --
//                  protocol/command_table.h)
//   thinking_rows  the rows where its commands taken while thinking differ
//   on_new_search  what it clears besides at a new search (1.77: its
//                  success counts)
//   resigned       a resignation, tested before the draws (1.61)
//   lost_on_time   a loss on time, tested after the draws (1.73)
//   repetitions    the game-end test's count of earlier occurrences of the
//                  position (default: over the undo history; 1.61: its
//                  game-key list)
//
// A hook whose call type-checks for every release is tested with a plain
// `if`: GCC under -fsanitize=undefined does not take the address of an
// inline function as a constant, so `if constexpr` on it fails to build
// there.  resigned and lost_on_time keep `if constexpr`: the game-end test
// is also instantiated on the shared engine base, which a release's own
// hook does not take.
#pragma once
#include "core/gameend.h"
#include "releases/r161_185/console.h"
#include "releases/r161_185/entry.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/play.h"
#include "releases/r161_185/polling.h"
#include "releases/r161_185/uci.h"

namespace vesk::r161_185 {

template <class E>
struct shell_hooks {
  void (*start_up)(E&) = &shared_start_up<E>;
  bool (*new_game)(E&, const char* fen) = &shared_new_game<E>;
  void (*uci_new_game)(E&) = &shared_uci_new_game<E>;
  void (*state_machine)(E&) = &play_state_machine<E>;
  void (*main_loop)(E&) = &r161_185::main_loop<E>;
  move_word (*iterate)(E&) = &r161_185::iterate<E>;
  void (*print_moves)(const E&, int ply) = &r161_185::print_moves<E>;
  void (*uci_bestmove)(E&) = &uci_detail::print_bestmove<E>;
  int (*uci_go)(uci_line<E>&) = &r161_185::uci_go<E>;
  void (*uci_rows)(uci_table<E>&) = nullptr;
  void (*console_rows)(console_table<E>&) = nullptr;
  void (*thinking_rows)(thinking_table<E>&) = nullptr;
  void (*on_new_search)(E&) = nullptr;
  core::game_end (*resigned)(const E&) = nullptr;
  core::game_end (*lost_on_time)(const E&) = nullptr;
  int (*repetitions)(E&) = nullptr;
};

}  // namespace vesk::r161_185
