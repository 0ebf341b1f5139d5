// The board of releases 1.73 and 1.77: the 1.85 record plus, per colour,
// rooks_queens (rooks | queens) and bishops_queens (bishops | queens), which
// the evaluation and the exchange evaluation read directly.
//
// The set-up and the consistency check are 1.85's (position_shared.h), which
// fill and test the combined sets for any record that has them; check_board
// adds "ERROR bishops_queens is bad!" and "ERROR rooks_queens is bad!" after
// the rotated-occupancy lines.  Material is counted with the piece values of
// the release that builds the record: 1.77 instantiates it over its own
// table (r177::position), 1.73 over its own.
//
// Make and unmake are 1.85's (releases/r185/makemove.h) over this record,
// which moves the combined sets with their pieces.
//
// set_board, set_board_unchecked, make_move, unmake_move, check_board and
// the attack queries hide those of the 1.85 record; call them on this type,
// never through a reference to the 1.85 record (which would leave the
// combined sets stale).
#pragma once
#include <cstdint>

#include "core/setup.h"
#include "releases/r177/attacks.h"
#include "releases/r177/config.h"
#include "releases/r177/movegen.h"
#include "releases/r185/makemove.h"
#include "releases/r185/movegen.h"
#include "releases/r185/position.h"

namespace vesk::r177 {

using core::u32;

template <const std::int32_t* PieceValues>
class basic_position : public r185::position {
 public:
  basic_position() = default;
  ~basic_position() override = default;

  // Replaces the position by the one the FEN text describes; a text that is
  // no position is refused (false) and the position stays as it was.
  bool set_board(const char* fen) {
    if (!core::fen_is_playable(fen)) return false;
    set_board_unchecked(fen);
    return true;
  }
  // The set-up without the check, for tools that must take any text;
  // returns in_check.
  u32 set_board_unchecked(const char* fen) {
    core::read_fen_fields(*this, fen);
    return r185::finish_set_board(*this);
  }

  // As the 1.85 record's, keeping the combined sets.
  bool make_move(r185::move_word m) { return r185::make_move(*this, m); }
  void unmake_move() { r185::unmake_move(*this); }

  // One line on standard output per inconsistency; the number of lines.
  int check_board() const { return r185::check_board(*this, PieceValues); }

  bool attacked(int square, int c) const { return r177::attacked(*this, square, c); }
  int count_attackers(int square, int c) const { return r177::count_attackers(*this, square, c); }
  u64 attackers_to(int square) const { return r177::attackers_to(*this, square); }
  // White's attackers from the highest square down, Black's from the lowest up.
  int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
    return r177::attackers_of_type(*this, piece, c, square, squares);
  }

  static constexpr const std::int32_t* piece_values = PieceValues;

  u64 white_rooks_queens{};
  u64 white_bishops_queens{};
  u64 black_rooks_queens{};
  u64 black_bishops_queens{};
};

// The position of release 1.77.
using position = basic_position<piece_value>;
extern template class basic_position<piece_value>;

}  // namespace vesk::r177

// 1.77 generates its moves with its own generators (movegen.h), in its own
// order of squares.
template <>
struct vesk::r185::move_generator<vesk::r177::position> {
  using P = vesk::r177::position;
  static int captures(move_stack* st, const P* p, int side, int ply) {
    return r177::gen_captures(st, p, side, ply);
  }
  static void quiets(move_stack* st, const P* p, int side, int ply) {
    r177::gen_quiets(st, p, side, ply);
  }
  static int all(move_stack* st, const P* p, int side, int ply) {
    return r177::gen_all(st, p, side, ply);
  }
};
