// The engine object of release 2.00: the position the protocols play on,
// the attack tables, the opening database, the per-search memory of the
// search (principal variation, killers, history) and the line tables the
// exchange evaluation walks.
#pragma once
#include <functional>

#include "releases/r200/move.h"
#include "releases/r200/movegen.h"
#include "releases/r200/notation.h"
#include "releases/r200/position.h"
#include "releases/r200/opening_book.h"

namespace vesk::r200 {

// Plies the per-ply tables of the engine hold.
inline constexpr int max_ply = 64;

class chess {
 public:
  chess();
  virtual ~chess();
  chess(const chess&) = delete;
  chess& operator=(const chess&) = delete;

  // Makes the move the coordinate text names; 0 when it names no legal move.
  move_word play(const char* text, undo_record* undo = nullptr);
  move_word san_to_move(const char* text) { return r200::san_to_move(pos, text); }

  // Game end under xboard: prints the result line and answers true when over.
  bool check_game_end();

  // Perft: counts below the position, then the report.
  void perft_walk(position* p, int depth, int ply, bool make_every_leaf = false);
  // The whole "perft N" command: refuses depths outside 1..10.
  void perft(int depth);

  // Opening database: looks every move of p up and picks one, weighted by
  // its wins and draws for the side to move; the draw comes from random
  // (the C library generator when empty).  When no move is known the miss
  // counter goes up.
  bool choose_book_move(position* p, move_word* out, const std::function<int()>& random = {});

  // Move ordering (ordering.cpp).
  void score_moves(const position* p, move_list* list, move_word hash_move, int ply);
  i32 score_move(const position* p, move_word m, move_word hash_move, int ply);
  bool capture_is_safe(const position* p, move_word m) const;
  i32 score_tactical(const position* p, move_word m) const;
  i32 history_score(const position* p, move_word m) const;
  void score_qs_captures(const position* p, move_list* list, int ply) const;
  i32 static_exchange(const position* p, int from, int to) const;
  u64 static_exchange_xray(const position* p, u64 attackers, int square, int direction) const;

  // Last bare coordinate move the xboard handler received.
  char move_text[8]{};
  attack_tables* tables = nullptr;
  position* pos = nullptr;
  opening_book book;
  // Principal variation of the last search, 0-terminated when shorter.
  move_word pv[max_ply]{};
  move_word killers[max_ply][2]{};
  i32 iteration = 0;
  // By side to move, from-square and to-square.
  u32 history[2][64][64]{};
  i32 direction[64][64]{};
  u64 ray[8][64]{};
  // Root positions since the last new game the database had no move for.
  i32 book_misses = 0;
  // History lookups of the current scoring pass (restarted by score_moves).
  u32 history_lookups = 0;
};

}  // namespace vesk::r200
