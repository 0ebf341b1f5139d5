// The engine object of release 2.00: the position the protocols play on and
// the per-search memory of the search.
#pragma once
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/notation.h"

namespace vesk::r200 {

class chess {
 public:
  chess();
  virtual ~chess();
  chess(const chess&) = delete;
  chess& operator=(const chess&) = delete;

  // Makes the move the coordinate text names; 0 when it names no legal move.
  move_word play(const char* text, undo_record* undo = nullptr);
  move_word san_to_move(const char* text) { return r200::san_to_move(pos, text); }
  move_word parse_castling(const char* text, u32 side) { return r200::parse_castling(text, side); }

  // Game end under xboard: prints the result line and answers true when over.
  bool check_game_end();

  // Perft: counts below the position, then the report.
  void perft_walk(position* p, int depth, int ply);
  // The whole "perft N" command: refuses depths outside 1..10.
  void perft(int depth);

  char move_text[8]{};
  attack_tables* tables = nullptr;
  position* pos = nullptr;
};

}  // namespace vesk::r200
