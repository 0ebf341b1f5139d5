// The board of release 2.00.
#pragma once
#include "board/move.h"
#include "board/piece_values.h"
#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/setup.h"
#include "core/zobrist.h"

namespace vesk::r200 {

using namespace vesk::core;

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

// Keys of 2.00: the castling rights by their entry of zobrist_castle_ep, the
// side to move by entries 16 (Black) and 32 (White) of the same table.
inline u64 castle_key(u32 rights) { return zobrist_castle_ep[rights & all_castle_rights]; }
inline u64 side_key(u32 side) { return zobrist_castle_ep[side == white ? 32 : 16]; }

// The set-up, attack queries, keys from scratch and printouts are the shared
// members of core::position_members (core/setup.h).
class position : public core::position_members<position> {
 public:
  position() = default;
  virtual ~position() = default;

  // The set-up without the check, for callers that must take any text.
  void set_board_unchecked(const char* fen);

  bool make_move(move_word m, undo_record* u);
  void unmake_move(const undo_record* u);
  // The side to move passes (the search's null move); the side keys change.
  void make_null(null_undo* u) { core::make_null(*this, u, side_key(white) ^ side_key(black)); }
  void unmake_null(const null_undo* u) { core::unmake_null(*this, u); }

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
};

// The castling, en-passant and side-to-move terms of hash_key.
inline u64 state_key(const position& p) {
  return castle_key(p.castle_rights) ^ ep_key(p.ep_square) ^ side_key(p.side);
}

}  // namespace vesk::r200

template <>
struct vesk::core::board_traits<vesk::r200::position> : board_traits_base {
  static i32 value(int piece) { return is_piece(piece) ? r200::piece_value[piece] : 0; }
  // The material key of 2.00 keys the count of each type (none for a count of 0).
  static constexpr bool material_keyed = true;
  static u64 material_term(int piece, int c, int n) {
    return n > 0 && n < 64 ? zobrist_piece[zobrist_row(piece, c)][n] : 0;
  }
};
