// A new game in releases 1.73 to 1.85 (1.73 and 1.61 bring their own reset
// through their binding's hooks), written over the engine object and the
// release's binding:
//
//   lazy_init              the work the lazy initialisation has pending
//   reset_game_root        the move counters, the root moves, the tables
//   shared_new_game        the new-game reset of 1.77 and 1.85 (the hook
//                          new_game of their bindings)
//   start_new_game         a new game through the release's new_game hook,
//                          on the new game's clock, keeping a set-up FEN
//                          for "save"; what "new", "setboard" and the
//                          start-up run
//   take_back_moves        "undo" and "remove": moves of the game taken back
//   carry_out_deferred     a "new", "setboard", "remove" or "undo" held back
//                          during a search, carried out once the search has
//                          returned
#pragma once
#include <cstring>
#include <string>
#include <utility>

#include "core/setup.h"
#include "platform/output.h"
#include "releases/r161_185/binding.h"
#include "releases/r161_185/clock.h"
#include "releases/r161_185/driver.h"
#include "releases/r161_185/release_rules.h"
#include "releases/r161_185/shell_release.h"

namespace vesk::r161_185 {


// Runs the work the lazy initialisation has pending, once: the hash tables
// sized to the .ini hash_size when a resize is pending, then the book read
// when a load is pending (the book is then in use; without a load it is
// not).  Nothing when no initialisation is pending.
template <class E>
void lazy_init(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  if (!e.lazy_init_pending) return;
  if (s.hash_resize_pending == 1) {
    R::hash().set_hash_size(R::hash_megabytes());
    s.hash_resize_pending = 0;
  }
  if (s.book_load_pending == 1) {
    R::load_book(e);
    s.book_in_use = 1;
    s.book_load_pending = 0;
  } else {
    s.book_in_use = 0;
  }
  e.lazy_init_pending = 0;
}

// The ply-0 list of the move stack, emptied and filled with the captures
// and then the quiet moves of `side` on the engine's position.
template <class E>
void fill_ply0_list(E& e, int side) {
  using P = position_of<E>;
  move_stack& st = *e.stack;
  st.reset_stack();
  st.list_idx[0] = 0;
  binding<P>::captures(&st, e.pos, side, 0);
  binding<P>::quiets(&st, e.pos, side, 0);
}

// The root of a new game: the move counters and the search ply at 0, the
// root moves of the side to move generated, the tables cleared.
template <class E>
void reset_game_root(E& e) {
  using R = binding_for<E>;
  auto& p = *e.pos;
  p.ply = 0;
  p.fifty = 0;
  p.search_ply = 0;
  fill_ply0_list(e, static_cast<int>(p.side));
  R::hash().clear_hash();
  R::hash().clear_pawn_hash();
}

// Sets up the position of a FEN.  A text that is no position is refused
// with "illegal position (why): text" (set_board keeps the position before),
// and no position is searched until a valid one arrives.
template <class E>
bool take_position(E& e, const char* fen) {
  const bool taken = e.pos->set_board(fen);
  binding_for<E>::vars().no_position = taken ? 0 : 1;
  if (!taken) platform::out_printf("illegal position (%s): %s\n", core::fen_problem(fen), fen);
  return taken;
}

// The new-game reset of 1.77 and 1.85 (the new_game hook of their
// bindings): the position, the modes of a new game (no
// force, no analysis, no fixed time, depth limit 64 with the depth mode on,
// the book in use and asked again, no result, no pondering), the engine on
// the side to move, a new search state, the move counters at 0, the root
// moves generated, the tables cleared, the state machine waiting.  A text
// that is no position is refused (set_board keeps the position before) with
// "illegal position (why): text": false, and no position is searched until
// a valid one arrives.
template <class E>
bool shared_new_game(E& e, const char* fen) {
  using R = binding_for<E>;
  using P = position_of<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  P& p = *e.pos;
  const bool taken = take_position(e, fen);
  s.force_mode = 0;
  e.analyse_flag = 0;
  e.move_time_mode = 0;
  e.max_depth = R::search.max_depth;
  e.depth_mode = 1;
  v.book_misses = 0;
  s.book_in_use = 1;
  s.game_over = 0;
  s.game_move_count = 0;
  s.game_result = 0;
  s.game_start_fen.clear();
  s.ponder_mode = 0;
  take_sides(e, v, static_cast<i32>(p.side & 1u));
  new_search(e);
  reset_game_root(e);
  s.engine_state = state_waiting;
  return taken;
}

// The clock a new game plays on until "level", "st" or "sd" sets another:
// the description's minutes for the whole game, as "level 0 n 0" gives
// (without it a "go" after "new" would search 64 plies deep).
template <class E>
void set_new_game_clock(E& e) {
  const i32 base = binding_for<E>::about.new_game_minutes * 60000;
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
  using B = binding_for<E>;
  const bool taken = B::hooks.new_game(e, fen);
  set_new_game_clock(e);
  if (taken && std::strcmp(fen, B::rules.pgn.start_fen) != 0) B::shell().game_start_fen = fen;
  return taken;
}

// The lazy initialisation of "new", "setboard" and "sb", with both works
// pending.
template <class E>
void lazy_init_for_new_game(E& e) {
  if (!e.lazy_init_pending) return;
  shell_state& s = binding_for<E>::shell();
  s.hash_resize_pending = 1;
  s.book_load_pending = 1;
  lazy_init(e);
}

// Takes back up to `half_moves` moves of the game ("undo" one, "remove"
// two), never more than the game has; the engine's side stays.
template <class E>
void take_back_moves(E& e, int half_moves) {
  shell_state& s = binding_for<E>::shell();
  for (int taken = 0; taken < half_moves && s.game_move_count > 0; ++taken) {
    e.pos->unmake_move();
    --s.game_move_count;
  }
}

// The command held back during the search that has just returned ("new": a
// new game from the start position, "setboard": a new game from its text,
// which "save" then starts from, each with the lazy initialisation first
// when it is pending, through start_new_game; "remove" and "undo": moves
// taken back).  The play state machine calls it once the search has
// returned and a predicted move has been taken back.  False when nothing
// was held.
template <class E>
bool carry_out_deferred(E& e) {
  using B = binding_for<E>;
  think_state& v = B::vars();
  const deferred_command what = v.deferred;
  const std::string fen = std::move(v.deferred_fen);
  v.deferred = deferred_command::none;
  v.deferred_fen.clear();
  switch (what) {
    case deferred_command::none:
      return false;
    case deferred_command::remove:
      take_back_moves(e, 2);
      return true;
    case deferred_command::undo:
      take_back_moves(e, 1);
      return true;
    case deferred_command::new_game:
    case deferred_command::set_board:
      break;
  }
  lazy_init_for_new_game(e);
  start_new_game(e, what == deferred_command::new_game ? B::rules.pgn.start_fen : fen.c_str());
  return true;
}

// The move text of a move word, "0000" for none.
template <class W>
std::string word_text(move_word m) {
  return m ? move2str<W>(m) : "0000";
}

// The search record, one line a value: printed when a search gives no
// move that can be played.
template <class W>
void print_search_record(const think_state& v) {
  std::string t;
  t += platform::format("pondering %d\n", v.searched_pondering);
  t += platform::format("ply       %u\n", v.searched_ply);
  t += "last_m    " + word_text<W>(v.last_m) + "\n";
  t += "reply_m   " + word_text<W>(v.reply_m) + "\n";
  t += "ponder_m  " + word_text<W>(v.ponder_m) + "\n";
  t += "ponder_r  " + word_text<W>(v.ponder_r) + "\n";
  platform::write_out(t);
}

}  // namespace vesk::r161_185
