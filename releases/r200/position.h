// The board of release 2.00.
#pragma once
#include "releases/r200/move.h"
#include "releases/r194a_200/piece_values.h"
#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/core_types.h"
#include "core/setup.h"
#include "core/zobrist.h"

namespace vesk::r200 {

using namespace vesk::core;
using r194a_200::phase_of;
using r194a_200::piece_value;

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
  // The whole record before the move, which unmake_move puts back.
  position_fields before;
};

// Keys of 2.00: the castling rights by their entry of zobrist_castle_ep, the
// side to move by entries 16 (Black) and 32 (White) of the same table.
inline u64 castle_key(u32 rights) { return zobrist_castle_ep[rights & all_castle_rights]; }
inline u64 side_key(u32 side) { return zobrist_castle_ep[side == white ? 32 : 16]; }

// The fields, the checked set-up, attack queries, keys from scratch and
// printouts are the shared ones of core::position_members (core/setup.h).
class position : public core::position_members<position> {
 public:
  position() = default;
  virtual ~position() = default;

  // The set-up without the check, for callers that must take any text.
  void set_board_unchecked(const char* fen);

  bool make_move(move_word m, undo_record* u);
  // make_move of a move the caller knows to be legal: the mover's king is
  // not tested after it (the perft walk tells legality by pins and checkers).
  bool make_legal_move(move_word m, undo_record* u);
  void unmake_move(const undo_record* u);
  // The side to move passes (the search's null move); the side keys change.
  void make_null(null_undo* u) { core::make_null(*this, u, side_key(white) ^ side_key(black)); }
  void unmake_null(const null_undo* u) { core::unmake_null(*this, u); }

  // Earlier keys, one per half-move made since the set-up.
  u64 hash_history[history_capacity]{};

 private:
  template <bool Verify>
  bool play(move_word m, undo_record* u);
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
