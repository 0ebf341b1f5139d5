// The lazy initialisation and the new game of releases 1.73 to 1.85 (1.73
// brings its own new game), and the commands taken during a search that
// wait for it to return, written over the engine object and the release's
// binding (search_rules.h).
#pragma once
#include <string>
#include <utility>

#include "core/setup.h"
#include "platform/output.h"
#include "releases/r185/clock.h"
#include "releases/r185/driver.h"
#include "releases/r185/release_rules.h"

namespace vesk::r185 {

// Runs the work the lazy initialisation has pending, once: the hash tables
// sized to the .ini hash_size when a resize is pending, then the book read
// when a load is pending (the book is then in use; without a load it is
// not).  Nothing when no initialisation is pending.
template <class E>
void lazy_init(E& e) {
  using R = release_for<E>;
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
  move_generator<P>::captures(&st, e.pos, side, 0);
  move_generator<P>::quiets(&st, e.pos, side, 0);
}

// The root of a new game: the move counters and the search ply at 0, the
// root moves of the side to move generated, the tables cleared.
template <class E>
void reset_game_root(E& e) {
  using R = release_for<E>;
  auto& p = *e.pos;
  p.ply = 0;
  p.fifty = 0;
  p.search_ply = 0;
  fill_ply0_list(e, static_cast<int>(p.side));
  R::hash().clear_hash();
  R::hash().clear_pawn_hash();
}

// A new game from the FEN text: the position, the modes of a new game (no
// force, no analysis, no fixed time, depth limit 64 with the depth mode on,
// the book in use and asked again, no result, no pondering), the engine on
// the side to move, a new search state, the move counters at 0, the root
// moves generated, the tables cleared, the state machine waiting.  A text
// that is no position is refused (set_board keeps the position before) with
// "illegal position (why): text": false, and no position is searched until
// a valid one arrives.
template <class E>
bool new_game(E& e, const char* fen) {
  using R = release_for<E>;
  using P = position_of<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  P& p = *e.pos;
  const bool taken = p.set_board(fen);
  v.no_position = taken ? 0 : 1;
  if (!taken)
    platform::out_printf("illegal position (%s): %s\n", core::fen_problem(fen), fen);
  s.force_mode = 0;
  e.analyse_flag = 0;
  e.move_time_mode = 0;
  e.max_depth = R::rules.max_depth;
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

// Carries out the command held back during the search that has just
// returned ("new": a new game from the start position; "setboard": a new
// game from its text, which "save" then starts from), with the lazy
// initialisation first when it is pending.  The play state machine calls it
// once the search has returned and a predicted move has been taken back.
// False when nothing was held.
template <class E>
bool apply_deferred_command(E& e) {
  using R = release_for<E>;
  using P = position_of<E>;
  think_state& v = R::vars();
  shell_state& s = R::shell();
  const deferred_command what = v.deferred;
  const std::string fen = std::move(v.deferred_fen);
  v.deferred = deferred_command::none;
  v.deferred_fen.clear();
  if (what == deferred_command::none) return false;
  if (e.lazy_init_pending) {
    s.hash_resize_pending = 1;
    s.book_load_pending = 1;
    lazy_init(e);
  }
  const char* start = release_of<P>::rules.pgn.start_fen;
  if (what == deferred_command::new_game) {
    new_game(e, start);
  } else if (new_game(e, fen.c_str()) && fen != start) {
    s.game_start_fen = fen;
  }
  return true;
}

}  // namespace vesk::r185
