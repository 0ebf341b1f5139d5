// The game in progress, kept across a console command that sets up
// positions of its own: "epd" and "test" search every position of a suite
// on the engine's board, and "book" replays games.  Afterwards the game,
// its history, the side to move, the sides the engine plays and the clock
// are what they were before, so the prompt, "fen" and the next move go on
// from there.
//
// What is kept: the whole position (its undo history included), the game
// record and how the game stands (over, its result, the set-up FEN), the
// state of the play state machine, the sides, the search limits and the
// clock, the book's miss count and the reply the engine predicts.  What
// such a command leaves in the hash tables and the search tables is
// harmless to the game and stays.  A "quit" typed while it ran still ends
// the program.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "releases/r161_185/binding.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r161_185 {

template <class E>
class kept_game {
 public:
  using P = std::remove_reference_t<decltype(*std::declval<E&>().pos)>;

  explicit kept_game(E& e) : e_(e), position_(std::make_unique<P>(*e.pos)) {
    const shell_state& s = binding_for<E>::shell();
    const think_state& v = binding_for<E>::vars();
    std::copy_n(s.game_moves, game_moves_capacity, game_moves_.get());
    game_move_count_ = s.game_move_count;
    game_start_fen_ = s.game_start_fen;
    game_result_ = s.game_result;
    game_over_ = s.game_over;
    engine_state_ = s.engine_state;
    force_mode_ = s.force_mode;
    ponder_mode_ = s.ponder_mode;
    no_position_ = v.no_position;
    book_misses_ = v.book_misses;
    pondering_ = v.pondering;
    computer_side_ = e.computer_side;
    opponent_side_ = e.opponent_side;
    max_depth_ = e.max_depth;
    depth_mode_ = e.depth_mode;
    move_time_mode_ = e.move_time_mode;
    analyse_flag_ = e.analyse_flag;
    clock_ = e.clock;
    predicted_reply_ = e.predicted_reply;
    last_user_move_ = e.last_user_move;
  }
  kept_game(const kept_game&) = delete;
  kept_game& operator=(const kept_game&) = delete;

  // Puts the game back as it was when this was made.
  void restore() {
    shell_state& s = binding_for<E>::shell();
    think_state& v = binding_for<E>::vars();
    *e_.pos = *position_;
    std::copy_n(game_moves_.get(), game_moves_capacity, s.game_moves);
    s.game_move_count = game_move_count_;
    s.game_start_fen = game_start_fen_;
    s.game_result = game_result_;
    s.game_over = game_over_ || s.quit_requested;
    s.engine_state = engine_state_;
    s.force_mode = force_mode_;
    s.ponder_mode = ponder_mode_;
    v.no_position = no_position_;
    v.book_misses = book_misses_;
    v.pondering = pondering_;
    e_.computer_side = computer_side_;
    e_.opponent_side = opponent_side_;
    e_.max_depth = max_depth_;
    e_.depth_mode = depth_mode_;
    e_.move_time_mode = move_time_mode_;
    e_.analyse_flag = analyse_flag_;
    e_.clock = clock_;
    e_.predicted_reply = predicted_reply_;
    e_.last_user_move = last_user_move_;
    e_.stack->reset_stack();
  }

 private:
  E& e_;
  std::unique_ptr<P> position_;
  std::unique_ptr<u32[]> game_moves_ = std::make_unique<u32[]>(game_moves_capacity);
  i32 game_move_count_;
  std::string game_start_fen_;
  i32 game_result_, game_over_, engine_state_, force_mode_, ponder_mode_;
  i32 no_position_, book_misses_, pondering_;
  i32 computer_side_, opponent_side_, max_depth_, depth_mode_, move_time_mode_, analyse_flag_;
  time_control clock_;
  move_word predicted_reply_, last_user_move_;
};

// Runs the command, then puts the game back as it was before it.
template <class E, class Command>
void with_game_kept(E& e, Command&& command) {
  kept_game<E> kept(e);
  command();
  kept.restore();
}

}  // namespace vesk::r161_185
