// The board of release 2.00.
#pragma once
#include "board/bits.h"
#include "board/move.h"

namespace vesk::r200 {

using namespace vesk::core;

enum piece_code : int { none = 0, pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6 };
inline constexpr int black = 0;
inline constexpr int white = 1;
inline constexpr int empty_color = 255;
inline constexpr i32 piece_value[7] = {0, 100, 325, 325, 500, 975, 10000};

// Key history capacity; moves are refused well before it is reached.
inline constexpr int history_capacity = 2048;
inline constexpr int history_limit = history_capacity - 64;

// What make_move saves and unmake_move restores.
struct undo_record {
  u64 hash_key;
  u64 pawn_key;
  u64 material_key;
  u32 move;
  u32 last_move;
  signed char castle_rights;
  signed char ep_square;
  i32 fifty;  // kept at full width
  u8 king_square;
  u8 has_castled;
  u8 in_check;
  u32 phase;
  u8 ep_capture;  // the move took a pawn en passant
};

class position {
 public:
  position() = default;
  virtual ~position() = default;

  // Replaces the position by the one the FEN text describes.  A text that is
  // no playable position (see position_problem) is refused: false, and the
  // position is kept as it was.
  bool set_board(const char* fen);
  // The set-up without the check, for callers that must take any text.
  void set_board_unchecked(const char* fen);

  bool make_move(move_word m, undo_record* u);
  void unmake_move(const undo_record* u);

  bool attacked(int square, int side) const;
  int count_attackers(int square, int side) const;
  u64 attackers_to(int square) const;
  int attackers_of_type(int piece, int side, int square, i32 squares[]) const;

  u64 compute_material_key() const;
  u64 compute_hash_key() const;  // from scratch, for checks
  u64 compute_pawn_key() const;
  void print_board() const;
  void print_fen() const;

  u64 pieces(int piece, int c) const;  // bitboard of a piece type (no kings)

  u8 board[64]{};
  u8 color[64]{};
  u8 king_square[2]{};
  u64 hash_history[history_capacity]{};
  i32 ply{};
  i32 fifty{};
  u32 side{};
  u32 xside{};
  u32 castle_rights{};
  i32 ep_square{};
  u32 last_move{};
  u64 white_pawns, white_knights, white_bishops, white_rooks, white_queens{};
  u64 white_occupied{};
  u64 black_pawns, black_knights, black_bishops, black_rooks, black_queens{};
  u64 black_occupied{};
  u64 occupied{};
  u64 occupied_rl45{};
  u64 occupied_rr45{};
  u64 occupied_rl90{};
  u64 hash_key{};
  u64 pawn_key{};
  u64 material_key{};
  i32 material_evaluation[2]{};
  i32 black_pieces, white_pieces{};
  i32 pawn_count[2]{};
  u8 in_check{};
  u8 has_castled[2]{};
  u32 phase{};

  // Piece counts by colour, [0] Black.
  i32& piece_count(int c) { return c == white ? white_pieces : black_pieces; }
  i32 piece_count(int c) const { return c == white ? white_pieces : black_pieces; }
  u64* piece_board(int piece, int c);
  u64& occupied_of(int c) { return c == white ? white_occupied : black_occupied; }
  u64 occupied_of(int c) const { return c == white ? white_occupied : black_occupied; }
};

void print_hex64(u64 v);
inline u32 phase_of(i32 material_sum) { return material_sum < 3801 ? 2 : material_sum < 5801 ? 1 : 0; }

}  // namespace vesk::r200
