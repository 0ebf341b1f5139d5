// The board of releases 1.73 and 1.77: the record of 1.85 plus, per colour,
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
// Make and unmake are 1.85's (releases/r161_185/makemove.h) over this record,
// which moves the combined sets with their pieces.
//
// set_board, set_board_unchecked, make_move, unmake_move, check_board and
// the attack queries hide those of the 1.85 record; call them on this type,
// never through a reference to the 1.85 record (which would leave the
// combined sets stale).  1.77 instantiates it over its piece values
// (releases/r177/position.h), 1.73 over its own.
#pragma once
#include <cstdint>

#include "core/setup.h"
#include "releases/r161_177/attacks.h"
#include "releases/r161_177/movegen.h"
#include "releases/r161_185/makemove.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/position.h"

namespace vesk::r161_177 {

using core::u32;

template <const std::int32_t* PieceValues>
class combined_position : public r161_185::basic_position<PieceValues> {
 public:
  combined_position() = default;
  ~combined_position() override = default;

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
    return r161_185::finish_set_board(*this);
  }

  // As the 1.85 record's, keeping the combined sets.
  bool make_move(r161_185::move_word m) { return r161_185::make_move(*this, m); }
  bool make_legal_move(r161_185::move_word m) { return r161_185::make_move<false>(*this, m); }
  void unmake_move() { r161_185::unmake_move(*this); }

  // One line on standard output per inconsistency; the number of lines.
  int check_board() const { return r161_185::check_board(*this, PieceValues); }

  bool attacked(int square, int c) const { return r161_177::attacked(*this, square, c); }
  int count_attackers(int square, int c) const { return r161_177::count_attackers(*this, square, c); }
  u64 attackers_to(int square) const { return r161_177::attackers_to(*this, square); }
  // White's attackers from the highest square down, Black's from the lowest up.
  int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
    return r161_177::attackers_of_type(*this, piece, c, square, squares);
  }

  static constexpr const std::int32_t* piece_values = PieceValues;

  u64 white_rooks_queens{};
  u64 white_bishops_queens{};
  u64 black_rooks_queens{};
  u64 black_bishops_queens{};
};

}  // namespace vesk::r161_177
