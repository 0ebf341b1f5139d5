// Repetitions and the end of a game in releases 1.61 to 1.85 (1.61 over its
// own engine and position): the repetition count over the undo history, and
// check_game_end, which prints the result line and ends the game.  A
// release's resignations and losses on time come in through the hooks of
// its binding (resigned, before the draws; lost_on_time, after them), and
// so does a count of repetitions of its own (repetitions: 1.61 counts over
// its game-key list).
#pragma once
#include <type_traits>

#include "core/gameend.h"
#include "platform/output.h"
#include "releases/r161_185/binding.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/release_rules.h"
#include "releases/r161_185/shell_state.h"

namespace vesk::r161_185 {

// Earlier positions with the same side to move since the last capture or
// pawn move (fifty / 2 of them looked at) whose key equals the current one;
// each undo record keeps the key from before its move.
template <class P>
int repetition_count(const P& p) {
  return core::count_repetitions(static_cast<int>(p.ply), static_cast<int>(p.fifty), p.hash_key,
                                 [&p](int at) { return p.ply_history[at].hash_key; });
}

// Tests the engine's position: a game already over answers 1.  Otherwise,
// in the release's order, the draws (threefold repetition, the fifty-move
// rule, material with which no sequence of legal moves can mate), then mate
// and stalemate; a game that ends prints its result line, the engine plays
// no side, pondering goes off, game_over and game_result are set.  Answers
// 0 unless the game was over before.  The legal moves of the side to move
// are listed at ply 0 of the engine's stack, which is left empty.
template <class E>
int check_game_end(E& e, shell_state& s) {
  using P = position_of<E>;
  using R = binding<P>;
  if (s.game_over == 1) return 1;
  P& p = *e.pos;
  // The hooks take the release's engine object, which e is (shell_engine
  // calls this with itself).  (A hook is tested at run time: a sanitizer
  // build cannot compare a function's address in a constant expression.)
  auto& engine = static_cast<typename R::engine&>(e);
  core::game_end end;
  if (R::hooks.resigned != nullptr) end = R::hooks.resigned(engine);
  if (end.result == core::game_result_none) {
    const auto no_legal_move = [&e, &p] {
      e.stack->reset_stack();
      binding<P>::all(e.stack, &p, static_cast<int>(p.side), 0);
      return e.collect_legal_moves(&p, 0) == 0;
    };
    const auto before_moves = [&engine] {
      return R::hooks.lost_on_time != nullptr ? R::hooks.lost_on_time(engine) : core::game_end{};
    };
    const int repetitions =
        R::hooks.repetitions != nullptr ? R::hooks.repetitions(engine) : repetition_count(p);
    end = core::game_end_of(p, repetitions, no_legal_move, R::rules.game_end, before_moves);
  }
  e.stack->reset_stack();
  if (end.result == core::game_result_none) return 0;
  e.computer_side = -1;
  s.ponder_mode = 0;
  s.game_over = 1;
  if (!end.text.empty()) platform::write_out(end.text);
  s.game_result = end.result;
  return 0;
}

}  // namespace vesk::r161_185
