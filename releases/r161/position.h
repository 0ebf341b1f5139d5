// The board of release 1.61: piece and colour arrays of 32-bit integers (an
// empty square has colour -1), the bitboards of 1.77 with the rooks-or-queens
// and bishops-or-queens sets of each colour, keys without a side-to-move
// term, material by the piece values of Vesk.ini, and a history record per
// game ply that also keeps the material and the piece counts.
//
// The set-up after the FEN fields are read, the keys, the consistency check
// and the mirrored FEN are the routines that 1.61 to 1.85 share
// (releases/r161_185/position_shared.h), run over this record; the FEN reader
// fills its integer arrays (core/fen.h).  The attack queries are those of
// 1.61 to 1.77 (releases/r161_177/attacks.h).  What is this release's own: the
// record, the diagram (White "-P-", Black "(P)", " . " on empty light
// squares) and its piece values.
#pragma once
#include <cstdint>
#include <string>

#include "core/board_ops.h"
#include "core/core_types.h"
#include "releases/r161_177/attacks.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_185/position_shared.h"

namespace vesk::r161 {

using core::i32;
using core::u32;
using core::u64;
using core::u8;

// Piece values by piece_code (0 none .. 6 king): 0, 100, 330, 330, 550,
// 1000, 10000 until Vesk.ini replaces the pawn to queen entries.
extern i32 piece_value[7];
// The values the program starts with.
void reset_piece_values();

// History records: one per half-move made since the set-up, at index ply.
// Moves are refused well before the history is full, so that a search from
// a long game still fits.
inline constexpr int history_capacity = 2048;
inline constexpr int history_limit = history_capacity - 64;

// What make_move keeps for unmake_move and the repetition tests, before it
// changes anything.  The castling rights, en-passant square and fifty-move
// counter are kept at full width.
struct ply_record {
  u32 move;
  u32 last_move;  // last_move before the move
  u8 from, to;
  i32 piece;     // on the from-square
  i32 captured;  // on the to-square before the move, 0 when it was empty
  i32 promotion;
  i32 flags;  // the move word's flags byte; 0x04 set exactly when the move took en passant
  i32 castle_rights, ep_square, fifty;
  u8 king_square;   // the mover's
  i32 has_castled;  // the mover's
  i32 in_check;
  u64 hash_key, pawn_key;
  i32 white_material, black_material;
  i32 white_pawn_count, black_pawn_count;
  i32 white_pieces, black_pieces;
};

class position {
 public:
  position() = default;
  virtual ~position() = default;

  // Replaces the position by the one the FEN text describes.  A text that
  // is no position (exactly one king a side, no pawn on the first or last
  // rank, at most 16 men a side) is refused: false, and the position stays
  // as it was.
  bool set_board(const char* fen);
  // The set-up without that test, for tools that must take any text;
  // returns in_check.
  i32 set_board_unchecked(const char* fen);

  // Plays a move word of 1.73 and 1.61 (releases/r173/move.h): true when it
  // was made and is legal; false when refused, the position then being
  // exactly as before (makemove.h).
  bool make_move(u32 m);
  // make_move of a move known to be legal (the mover's king is not tested).
  bool make_legal_move(u32 m);
  // Takes back the last move made; nothing when no move was made since the set-up.
  void unmake_move();
  // Whether the history has room for another move.
  bool has_room() const { return ply >= 0 && ply < history_limit; }
  // The side to move passes (the null move of the search): the en-passant
  // square and its key go, fifty and last_move become 0; no ply is counted.
  void make_null(core::null_undo* u) { core::make_null(*this, u, 0); }
  void unmake_null(const core::null_undo* u) { core::unmake_null(*this, u); }

  // One line on standard output per inconsistency; the number of lines.
  int check_board() const { return r161_185::check_board(*this, piece_value); }

  std::string fen() const;
  void print_fen() const;
  std::string mirror_fen() const {
    return r161_185::mirror_fen_text(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  void print_mirror_fen() const {
    r161_185::print_mirror_fen(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  std::string board_text() const;
  void print_board() const;

  bool attacked(int square, int c) const { return r161_177::attacked(*this, square, c); }
  int count_attackers(int square, int c) const { return r161_177::count_attackers(*this, square, c); }
  u64 attackers_to(int square) const { return r161_177::attackers_to(*this, square); }
  // White's attackers from the highest square down, Black's from the lowest up.
  int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
    return r161_177::attackers_of_type(*this, piece, c, square, squares);
  }

  // Keys from scratch, for checks.
  u64 compute_hash_key() const { return r161_185::position_hash_key(*this); }
  u64 compute_pawn_key() const { return core::piece_square_keys(*this, true); }

  i32 board[64]{};
  i32 color[64]{};
  u8 king_square[2]{};  // [0] Black, [1] White
  ply_record ply_history[history_capacity]{};
  i32 search_ply{};
  i32 ply{};
  i32 fifty{};
  i32 side{};
  i32 xside{};
  u32 castle_rights{};
  i32 ep_square{-1};
  u32 last_move{};
  u64 white_pawns{}, white_knights{}, white_bishops{}, white_rooks{}, white_queens{};
  u64 white_occupied{};  // king included
  u64 white_rooks_queens{}, white_bishops_queens{};
  u64 black_pawns{}, black_knights{}, black_bishops{}, black_rooks{}, black_queens{};
  u64 black_occupied{};
  u64 black_rooks_queens{}, black_bishops_queens{};
  u64 occupied{};
  u64 occupied_rl45{}, occupied_rr45{}, occupied_rl90{};
  u64 hash_key{};
  u64 pawn_key{};
  i32 material_evaluation[2]{};  // pawns included, king not
  i32 black_pieces{}, white_pieces{};
  i32 pawn_count[2]{};
  i32 in_check{};
  i32 has_castled[2]{};
};

// The FEN line of the arrays and fields, then a newline (the half-move clock
// and move number as given: fifty and ply / 2 + 1).
void print_fen(const i32 board[64], const i32 color[64], i32 side, u32 castle_rights,
               i32 ep_square, i32 fifty, i32 ply);

}  // namespace vesk::r161

// Material by 1.61's piece values; the combined sets are kept; an empty
// square has colour -1.
template <>
struct vesk::core::board_traits<vesk::r161::position> : board_traits_base {
  static i32 value(int piece) { return is_piece(piece) ? vesk::r161::piece_value[piece] : 0; }
  static constexpr bool combined_sets = true;
  static constexpr int no_colour = -1;
};
