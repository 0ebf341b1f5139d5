// The move stack of releases 1.77 to 1.94a: one array of scored moves for
// all plies of a search, with the index where each ply's moves start.
//
// The moves of ply p are moves[list_idx[p]] .. moves[list_idx[p + 1] - 1].
// The capture generator of a ply writes from list_idx[p] on, the quiet-move
// generator appends after it; both leave top and list_idx[p + 1] at the end.
//
// The stack is sized so that every ply of the deepest search path can hold a
// full list; a generator that would not have room for a full list refuses to
// write (the ply's list stays empty), and no write ever passes the capacity.
#pragma once
#include "core/tables.h"
#include "releases/r161_194a/move.h"

namespace vesk::r161_194a {

struct scored_move {
  move_word move;
  i32 score;
};

// Plies 0 .. stack_plies - 1 may each hold a full list.  The search never
// generates beyond ply 63 (the quiescence search evaluates from there on).
inline constexpr int stack_plies = 66;
inline constexpr int engine_stack_capacity = stack_plies * max_moves;

class move_stack {
 public:
  // The first construction in the process builds the attack tables
  // (set_mask must be filled).
  explicit move_stack(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {
    moves = new scored_move[static_cast<unsigned>(capacity_)]();
    list_idx = new i32[static_cast<unsigned>(capacity_) + 1]();
    list_idx[0] = 0;
    top = 0;
    moves[0].move = 0;
    build_attack_tables();
  }
  virtual ~move_stack() {
    delete[] moves;
    delete[] list_idx;
  }
  move_stack(const move_stack&) = delete;
  move_stack& operator=(const move_stack&) = delete;

  void reset_stack() { top = 0; }
  // top := the end of that ply's moves.
  void set_stack_top(int ply) {
    if (ply >= 0 && ply + 1 <= capacity_) top = list_idx[ply + 1];
  }

  int capacity() const { return capacity_; }
  // Whether ply p has an entry p + 1 in list_idx.
  bool ply_in_range(int ply) const { return ply >= 0 && ply + 1 <= capacity_; }
  // Whether a full list fits from `start` on.
  bool room_from(i32 start) const { return start >= 0 && start <= capacity_ - max_moves; }

  int first(int ply) const { return list_idx[ply]; }
  int last(int ply) const { return list_idx[ply + 1]; }  // one past the last move
  int count(int ply) const { return list_idx[ply + 1] - list_idx[ply]; }

  // Appends one move; never writes past the capacity.
  void push(move_word m) {
    if (top >= 0 && top < capacity_) moves[top++] = scored_move{m, 0};
  }

  scored_move* moves = nullptr;
  i32* list_idx = nullptr;  // capacity + 1 entries, all 0 at the start
  i32 top = 0;

 private:
  int capacity_;
};

}  // namespace vesk::r161_194a
