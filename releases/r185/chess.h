// The engine object of releases 1.73, 1.77 and 1.85: the position, the move
// stack, the book records and the direction and ray tables of the 1.94a
// object (engine_base), plus what the console shell, the search driver and
// the search keep per engine -- the move texts, the sides, the modes of the
// clock, the clock record, the stop flag, the iteration and node counters,
// the principal variation, killers, hash moves and history.
//
// shell_engine is written over the position type: 1.85 builds it over its
// own position (r185::chess); 1.77 derives from it over its position and
// adds its success counts; 1.73 builds it unchanged over its position.
// Whatever works on the moves of a ply (collect_legal_moves) calls the
// position's own make_move and unmake_move.
// Every field starts at zero (the clock record at mode clock); the new-game
// reset gives them their game values.
#pragma once
#include "releases/r185/movegen.h"
#include "releases/r185/position.h"
#include "releases/r185/shell_state.h"
#include "releases/r194a/engine_base.h"

namespace vesk::r185 {

inline constexpr int max_ply = 64;
// Room in the legal-move list: more than any position has (218 at most).
inline constexpr int legal_move_capacity = 256;

struct killer_entry {
  move_word move;
  i32 count;  // hits
};

template <class Position>
class shell_engine : public r194a::engine_base<Position> {
 public:
  shell_engine() = default;
  ~shell_engine() override = default;

  char user_move_text[16]{};    // the last move text typed
  char ponder_move_text[16]{};  // the expected reply while pondering

  // Search driver.
  move_word best_root_move{};
  move_word predicted_reply{};
  i32 pv_score{};
  i32 aspiration_alpha{};
  i32 aspiration_beta{};
  i32 search_done{};
  i32 max_depth{};
  i32 move_time_mode{};

  i32 computer_side{};  // colour the engine plays
  i32 opponent_side{};
  move_word last_user_move{};
  i32 analyse_flag{};
  i32 stop_flag{};   // the running search must end
  i32 depth_mode{};  // the search is limited by depth ("sd")
  time_control clock{};
  i32 iteration_count{};  // 0 before the first iteration, 1 in the first
  i32 node_interval{};    // nodes between two input polls
  i32 node_counter{};

  // The moves of the ply's list on the move stack that make_move takes (each
  // made and taken back at once), copied into legal_moves in list order;
  // their number, which legal_move_count keeps too.  The list of the ply is
  // the one the generators left there; nothing is generated here.
  int collect_legal_moves(Position* p, int ply) {
    legal_move_count = 0;
    move_stack& st = *this->stack;
    if (!st.ply_in_range(ply)) return 0;
    for (int i = st.first(ply); i < st.last(ply); ++i) {
      const move_word m = st.moves[i].move;
      if (!p->make_move(m)) continue;
      p->unmake_move();
      if (legal_move_count < legal_move_capacity) legal_moves[legal_move_count++] = m;
    }
    return legal_move_count;
  }
  i32 legal_move_count{};
  move_word legal_moves[legal_move_capacity]{};

  // Search tables, by ply of the search.
  u32 history[2][64][64]{};  // by side to move, from and to
  i32 pv_length[max_ply]{};
  move_word pv[max_ply][max_ply]{};
  killer_entry killer1[max_ply]{};
  killer_entry killer2[max_ply]{};
  move_word hash_moves[max_ply]{};

  i32 lazy_init_pending{};  // the lazy initialisation has work to do
};

// The engine object of release 1.85.
class chess : public shell_engine<position> {
 public:
  chess() = default;
  ~chess() override = default;
};

}  // namespace vesk::r185
