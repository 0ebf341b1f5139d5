// What the search, the commands taken while thinking and the play state
// machine of releases 1.73 to 1.85 share at run time: the node counter,
// the live pondering flags, the results of the last search that the state
// machine and UCI read, a command held back until the search has returned,
// and the book's miss counter.
//
// Each release holds one think_state of its own (1.85: search_vars), named
// by its binding's vars(); reset() gives the values the
// program starts with.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "releases/r161_194a/book.h"
#include "releases/r161_194a/move.h"

namespace vesk::r161_185 {

using core::i32;
using core::u32;
using r161_194a::move_word;

// A command taken during a search that is carried out only when the search
// has returned (and a predicted move has been taken back): never on the
// position the search is walking.
enum class deferred_command : i32 {
  none,
  new_game,   // "new": a new game from the start position
  set_board,  // "setboard" / "sb": a new game from deferred_fen
  remove,     // "remove": the last two moves of the game taken back
  undo,       // "undo": the last move of the game taken back
};

inline constexpr i32 no_held_time = INT32_MIN;

struct think_state {
  think_state() { reset(); }
  think_state(const think_state&) = delete;
  think_state& operator=(const think_state&) = delete;

  // Back to the values the program starts with.
  void reset();

  // Moves made in the main and quiescence search and at the root (a
  // null-move search's are not counted), and the deepest search ply
  // reached (kept under UCI only).
  std::uint64_t nodes;
  i32 seldepth;

  // Live flags: the state machine and UCI set pondering before a ponder
  // search, the commands taken while thinking change both.
  i32 pondering;      // a ponder search runs
  i32 ponder_hit;     // the opponent played the predicted move
  i32 check_counter;  // counts "time" and "otim" lines up to a "usermove"

  // UCI "movestogo" of the line being handled: it counts for that search
  // only and leaves the clock's moves per control as they are (0: none).
  i32 given_moves_to_go;

  // Set when a search starts: limited by depth alone (no time stop; input
  // is read all the same), and the number of legal root moves.
  i32 depth_limited;
  i32 root_moves;

  // The results the state machine and UCI read (0: none).
  i32 searched_pondering;  // pondering as the search began
  u32 searched_ply;        // the position's ply as the search began
  move_word last_m;        // the position's last move as the search began
  move_word reply_m;       // best move of a normal search (or the book move)
  move_word ponder_m;      // its predicted reply
  move_word ponder_r;      // best move of a ponder search
  move_word next_ponder_move;
  i32 accepted_depth;      // depth (16ths) of the last accepted iteration, 0 none
  // No iteration was accepted (stopped in the first one): the move given
  // is the first of the ordered root moves.
  i32 first_root_move_given;

  // A command to carry out once the search has returned.
  deferred_command deferred;
  std::string deferred_fen;

  // "time" and "otim" received while the engine plays no side: the
  // engine's own time and the opponent's (ms), applied to the sides it takes
  // next (no_held_time: none held).  Nothing is written outside the clock's
  // per-side arrays.
  i32 held_own_time;
  i32 held_opponent_time;

  // A FEN was refused: there is no position to search until a valid one
  // arrives (the search answers no move).
  i32 no_position;

  // Root positions without a book hit since the last new game (at 3 the
  // book is no longer asked) and the chooser's draw (empty: the C library
  // generator).
  i32 book_misses;
  r161_194a::book_random book_random;

  // Whether a search reads standard input: 1 from the start; the bench
  // and tests that search below the protocol switch it off.
  i32 read_input;
  // Called before every poll of standard input; tests feed a scripted
  // input source from it.  Empty: nothing is called.
  std::function<void()> before_poll;
};

}  // namespace vesk::r161_185
