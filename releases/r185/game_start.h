// What the interpreter, the play state machine and UCI of releases 1.73 to
// 1.85 share around a new game and a search: the clock a new game plays
// on, the new game itself through the release's reset, the lazy
// initialisation of "new" and "setboard", carrying out a "new" or
// "setboard" held back during a search, and the search record printed when
// a search gives no move that can be played.
#pragma once
#include <cstring>
#include <string>

#include "platform/output.h"
#include "releases/r185/newgame.h"
#include "releases/r185/shell_release.h"

namespace vesk::r185 {

// The clock a new game plays on until "level", "st" or "sd" sets another:
// the description's minutes for the whole game, as "level 0 n 0" gives
// (without it a "go" after "new" would search 64 plies deep).
template <class E>
void set_new_game_clock(E& e) {
  const i32 base = shell_for<E>::about.new_game_minutes * 60000;
  e.clock.moves_per_control = 0;
  e.clock.increment[0] = e.clock.increment[1] = 0;
  e.clock.base_time = base;
  e.clock.time_left[0] = e.clock.time_left[1] = base;
  e.clock.mode = mode_clock;
  e.clock.used = 0;
  e.clock.unused_2 = 0;
  e.depth_mode = 0;
  e.move_time_mode = 0;
}

// A new game from the FEN text through the release's reset, on the new
// game's clock; a set-up position is kept for "save".  False when the text
// is no position (then none is searched until a valid one arrives).
template <class E>
bool start_new_game(E& e, const char* fen) {
  using B = shell_for<E>;
  using R = release_for<E>;
  bool taken;
  if constexpr (requires { B::new_game(e, fen); })
    taken = B::new_game(e, fen);
  else
    taken = new_game(e, fen);
  set_new_game_clock(e);
  const char* start = release_of<position_of<E>>::rules.pgn.start_fen;
  if (taken && std::strcmp(fen, start) != 0) R::shell().game_start_fen = fen;
  return taken;
}

// The lazy initialisation of "new", "setboard" and "sb", with both works
// pending.
template <class E>
void lazy_init_for_new_game(E& e) {
  if (!e.lazy_init_pending) return;
  shell_state& s = release_for<E>::shell();
  s.hash_resize_pending = 1;
  s.book_load_pending = 1;
  lazy_init(e);
}

// "new" or "setboard" held back during the search that has returned (and
// whose predicted move is back): carried out now, on the new game's clock.
// False when nothing was held.
template <class E>
bool carry_out_deferred(E& e) {
  if (!apply_deferred_command(e)) return false;
  set_new_game_clock(e);
  return true;
}

// The move text of a move word, "0000" for none.
inline std::string word_text(move_word m) { return m ? move2str(m) : "0000"; }

// The search record, one line a value: printed when a search gives no
// move that can be played.
inline void print_search_record(const think_state& v) {
  std::string t;
  t += platform::format("pondering %d\n", v.searched_pondering);
  t += platform::format("ply       %u\n", v.searched_ply);
  t += "last_m    " + word_text(v.last_m) + "\n";
  t += "reply_m   " + word_text(v.reply_m) + "\n";
  t += "ponder_m  " + word_text(v.ponder_m) + "\n";
  t += "ponder_r  " + word_text(v.ponder_r) + "\n";
  platform::write_out(t);
}

}  // namespace vesk::r185
