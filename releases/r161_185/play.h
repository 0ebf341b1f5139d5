// The play state machine of releases 1.77 and 1.85 (1.73 and 1.61 bring
// their own): after every line outside UCI the main loop runs it until it
// is Waiting.
//
//   Calculating  search, play the move ("move ..."), then ponder on the
//                predicted reply when pondering is on, else wait;
//   Pondering    make the predicted reply, search it without a time stop
//                until the opponent's move arrives: the predicted one (a
//                ponder hit) lets the search go on under the clock and its
//                move is played; another one (a miss) takes the prediction
//                back, plays the opponent's move and searches it.
//
// A search that "force", "result", "resign", "quit", "new", "setboard",
// "remove" or "undo" interrupted plays nothing.  A prediction is taken back
// before the game ends or a new game starts; "new", "setboard", "remove"
// and "undo" taken during a search are carried out once the search has
// returned and the prediction is back.  A
// search that gives no move, a predicted move that cannot be made and a
// move that cannot be played all lead to Waiting: the engine never plays
// move 0.  The game end is tested before every search and after every move
// the engine plays.
#pragma once
#include <cstring>
#include <string>

#include "platform/output.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/shell_release.h"
#include "releases/r161_185/uci.h"

namespace vesk::r161_185 {

namespace play_detail {

inline void write_line(const std::string& text) { platform::write_out(text + "\n"); }

// The engine made move m on the board: recorded, printed, its colour
// kept, the game end tested.
template <class E>
void engine_moved(E& e, move_word m) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  s.add_game_move(m);
  take_sides(e, R::vars(), static_cast<i32>(e.pos->side & 1u) ^ 1);
  write_line(std::string("move ") + move2str<word_of<E>>(m));
  if (s.display_mode == 1) e.pos->print_board();
  e.check_game_end(s);
}

template <class E>
void calculate(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  v.pondering = 0;
  iterate(e);
  if (carry_out_deferred(e)) {  // its move is not played
    s.engine_state = state_waiting;
    return;
  }
  if (s.game_over == 1 || s.force_mode == 1 || s.quit_requested == 1 || v.reply_m == 0) {
    s.engine_state = state_waiting;
    return;
  }
  const move_word m = v.reply_m;
  if (!e.pos->make_move(m)) {
    write_line("Vesk played an illegal move in calculating");
    print_search_record<word_of<E>>(v);
    s.engine_state = state_waiting;
    return;
  }
  engine_moved(e, m);
  s.engine_state = s.ponder_mode == 1 && v.ponder_m != 0 && s.game_over == 0 ? state_pondering
                                                                           : state_waiting;
}

// The opponent played the predicted move: it is recorded, and the ponder
// search's move answers it; pondering goes on with the next prediction.
template <class E>
void ponder_hit(E& e, move_word predicted) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  auto& p = *e.pos;
  write_line("stm -- playing the ponder response...");
  s.add_game_move(predicted);  // the opponent played it
  e.check_game_end(s);
  if (s.game_over == 1) {
    s.engine_state = state_waiting;
    return;
  }
  const move_word reply = v.ponder_r;
  if (!reply || !p.make_move(reply)) {
    write_line("stm -- Vesk played an illegal move in  pondering");
    print_search_record<word_of<E>>(v);
    s.engine_state = state_waiting;
    return;
  }
  engine_moved(e, reply);
  if (v.next_ponder_move != 0 && s.ponder_mode == 1 && s.game_over == 0) {
    write_line("stm -- successive pondering...");
    v.ponder_m = v.next_ponder_move;
    s.engine_state = state_pondering;
  } else {
    s.engine_state = state_waiting;
  }
}

template <class E>
void ponder(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  auto& p = *e.pos;
  const move_word predicted = v.ponder_m;
  write_line("stm -- init pondering");
  std::strncpy(e.ponder_move_text, word_text<word_of<E>>(predicted).c_str(), sizeof e.ponder_move_text - 1);
  e.ponder_move_text[sizeof e.ponder_move_text - 1] = '\0';
  write_line(std::string("stm -- Vesk's hint: ") + e.ponder_move_text);
  if (!predicted || !p.make_move(predicted)) {
    s.engine_state = state_waiting;
    return;
  }
  take_sides(e, v, static_cast<i32>(p.side & 1u));
  v.pondering = 1;
  v.ponder_hit = 0;
  s.book_in_use = 0;
  iterate(e);
  write_line("stm -- Vesk has stopped pondering and need to decide what to do...");

  if (s.game_over == 1 || s.quit_requested == 1) {
    write_line("stm -- Game ends while pondering...");
    p.unmake_move();
    carry_out_deferred(e);
    s.engine_state = state_waiting;
    return;
  }

  // "remove" or "undo" ended the search: the prediction goes back (after a
  // hit it was the opponent's move and stays in the game), then the moves
  // of the game are taken back and the engine waits.
  if (v.deferred != deferred_command::none) {
    if (v.ponder_hit == 1) {
      s.add_game_move(predicted);
    } else {
      write_line("stm -- takeback the ponder move...");
      p.unmake_move();
    }
    carry_out_deferred(e);
    s.engine_state = state_waiting;
    return;
  }

  if (v.ponder_hit == 1) {
    ponder_hit(e, predicted);
    return;
  }

  write_line("stm -- takeback the ponder move...");
  p.unmake_move();
  write_line("stm -- play the actual move...");
  const move_word m = e.user_move_text[0] ? e.play(e.user_move_text) : 0;
  if (!m) {
    write_line("stm -- Vesk didn't record the move played by its opponent...");
    platform::write_out("too early...go into waiting mode\n");
    s.engine_state = state_waiting;
    return;
  }
  e.user_move_text[0] = '\0';
  write_line("stm -- change state (calculating)...");
  take_sides(e, v, static_cast<i32>(p.side & 1u));
  e.last_user_move = m;
  s.add_game_move(m);
  s.engine_state = state_calculating;
}

}  // namespace play_detail

// Runs until the state is Waiting (the state_machine hook of 1.77 and 1.85).
template <class E>
void play_state_machine(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  for (;;) {
    if (s.engine_state == state_waiting || s.game_over == 1) return;
    e.check_game_end(s);
    if (s.game_over == 1 || s.force_mode == 1) {
      s.engine_state = state_waiting;
      return;
    }
    if (s.engine_state == state_calculating)
      play_detail::calculate(e);
    else
      play_detail::ponder(e);
  }
}

}  // namespace vesk::r161_185
