// The board of release 1.73: the record of 1.77 (releases/r177/position.h:
// the 1.85 record plus rooks_queens and bishops_queens per colour, its
// set-up, consistency check and attack queries) with 1.73's piece values.
// It moves pieces by the flags-byte move word of move.h.
#pragma once
#include "releases/r173/config.h"
#include "releases/r173/move.h"
#include "releases/r173/movegen.h"
#include "releases/r177/position.h"
#include "releases/r185/movegen.h"

namespace vesk::r173 {

using record = r177::basic_position<piece_value>;

class position : public record {
 public:
  position() = default;
  ~position() override = default;

  // The record's make and unmake read the 1.77 word: not for this board.
  bool make_move(r185::move_word) = delete;
  void unmake_move() = delete;
};

}  // namespace vesk::r173

extern template class vesk::r177::basic_position<vesk::r173::piece_value>;

// 1.73 generates with its own word (movegen.h); the perft walk and the
// engine's legal-move list find its generators here.
template <>
struct vesk::r185::move_generator<vesk::r173::position> {
  using P = vesk::r173::position;
  static int captures(move_stack* st, const P* p, int side, int ply) {
    return r173::gen_captures(st, p, side, ply);
  }
  static void quiets(move_stack* st, const P* p, int side, int ply) {
    r173::gen_quiets(st, p, side, ply);
  }
  static int all(move_stack* st, const P* p, int side, int ply) {
    return r173::gen_all(st, p, side, ply);
  }
};
