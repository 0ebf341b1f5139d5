#include "board/board_ops.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

namespace {

using core::corner_right;
using core::set_rotated;
using core::toggle_rotated;
inline u64 zkey(int piece, int c, int sq) { return core::piece_key(piece, c, sq); }

inline i32 value_of(int piece) { return piece >= 0 && piece <= 6 ? piece_value[piece] : 0; }

inline bool their_pawn_on(const position& p, int sq, int them) {
  return sq >= 0 && sq < 64 && p.board[sq] == pawn && p.color[sq] == them;
}

}  // namespace

bool position::make_move(move_word m) {
  if (ply < 0 || ply >= history_limit) return false;  // the undo history is (nearly) full

  int from, to, captured, promotion, piece, flags;
  decode_move(m, &from, &to, &captured, &promotion, &piece, &flags);
  const int us = static_cast<int>(side);
  const int them = static_cast<int>(xside);

  ply_record& r = ply_history[ply];
  r.move = m;
  r.last_move = last_move;
  r.from = static_cast<u8>(from);
  r.to = static_cast<u8>(to);
  r.piece = piece;
  r.captured = captured;
  r.promotion = promotion;
  r.flags = flags;
  r.castle_rights = static_cast<signed char>(castle_rights);
  r.ep_square = static_cast<signed char>(ep_square);
  r.fifty = fifty;
  r.has_castled = has_castled[us];
  r.in_check = in_check;
  r.hash_key = hash_key;
  r.pawn_key = pawn_key;

  // The running key: side, en-passant and castling terms taken out; they go
  // back in, as they stand after the move, once the move is known to be legal.
  u64 key = hash_key ^ side_key(side);
  if (ep_square != -1) {
    key ^= zobrist_castle_ep[ep_square];
    ep_square = -1;
  }
  key ^= castle_key(castle_rights);
  ++fifty;

  toggle_rotated(*this, from);
  toggle_rotated(*this, to);
  board[from] = 0;
  color[from] = empty_color;
  const u64 from_to = set_mask[from] | set_mask[to];
  u64& own = occupied_of(us);

  switch (piece) {
    case knight:
    case bishop:
    case rook:
    case queen: {
      *piece_board(piece, us) ^= from_to;
      own ^= from_to;
      key ^= zkey(piece, us, from) ^ zkey(piece, us, to);
      board[to] = static_cast<u8>(piece);
      color[to] = static_cast<u8>(us);
      if (piece == rook) castle_rights &= ~corner_right(from);
      break;
    }
    case pawn: {
      u64& pawns = *piece_board(pawn, us);
      pawns ^= from_to;
      own ^= from_to;
      const u64 k = zkey(pawn, us, from) ^ zkey(pawn, us, to);
      key ^= k;
      pawn_key ^= k;
      // En passant: a pawn capture onto an empty square with their pawn behind it.
      if (captured == pawn && board[to] == 0) {
        const int victim = us == white ? to + 8 : to - 8;
        if (their_pawn_on(*this, victim, them)) {
          core::lift_pawn(*this, them, victim, piece_value[pawn]);
          const u64 vk = zkey(pawn, them, victim);
          key ^= vk;
          pawn_key ^= vk;
          captured = 0;
        }
      }
      board[to] = pawn;
      color[to] = static_cast<u8>(us);
      fifty = 0;
      if (!promotion) {
        if (to - from == 16 || from - to == 16) {
          // Their pawn beside the destination on the same rank; no wrap at the edges.
          const int file = to & 7;
          const bool beside = (file != 7 && their_pawn_on(*this, to + 1, them)) ||
                              (file != 0 && their_pawn_on(*this, to - 1, them));
          if (beside) ep_square = us == white ? to + 8 : to - 8;
        }
      } else {
        pawns ^= set_mask[to];
        const u64 pk = zkey(pawn, us, to);
        key ^= pk;
        pawn_key ^= pk;
        material_evaluation[us] -= piece_value[pawn];
        --pawn_count[us];
        *piece_board(promotion, us) |= set_mask[to];
        key ^= zkey(promotion, us, to);
        material_evaluation[us] += piece_value[promotion];
        ++piece_count(us);
        board[to] = static_cast<u8>(promotion);
      }
      break;
    }
    case king: {
      const int start = us == white ? 60 : 4;
      if (from == start && (to == start + 2 || to == start - 2)) {
        const bool is_short = to == start + 2;
        const u32 right = us == white ? (is_short ? 1u : 2u) : (is_short ? 4u : 8u);
        const int passed = is_short ? start + 1 : start - 1;
        if (!(castle_rights & right) || attacked(from, them) || attacked(passed, them) ||
            attacked(to, them)) {
          // Refused: everything changed so far is put back; the key was never touched.
          toggle_rotated(*this, from);
          toggle_rotated(*this, to);
          board[from] = king;
          color[from] = static_cast<u8>(us);
          fifty = r.fifty;
          ep_square = r.ep_square;
          return false;
        }
        board[to] = king;
        color[to] = static_cast<u8>(us);
        own ^= from_to;
        king_square[us] = static_cast<u8>(to);
        has_castled[us] = 1;
        key ^= zkey(king, us, from) ^ zkey(king, us, to);
        castle_rights &= us == white ? ~3u : ~12u;
        const int rfrom = core::castle_rook_from(us, is_short);
        const int rto = core::castle_rook_to(us, is_short);
        core::shift_rook(*this, us, rfrom, rto);
        key ^= zkey(rook, us, rfrom) ^ zkey(rook, us, rto);
      } else {
        board[to] = king;
        color[to] = static_cast<u8>(us);
        own ^= from_to;
        king_square[us] = static_cast<u8>(to);
        key ^= zkey(king, us, from) ^ zkey(king, us, to);
        castle_rights &= us == white ? ~3u : ~12u;
      }
      break;
    }
    default:
      break;
  }

  if (captured) {
    fifty = 0;
    core::remove_captured(*this, captured, them, to, value_of(captured));
    key ^= zkey(captured, them, to);
    if (captured == pawn)
      pawn_key ^= zkey(pawn, them, to);
    else if (captured == rook)
      castle_rights &= ~corner_right(to);
  }

  side = static_cast<u32>(them);
  xside = static_cast<u32>(us);
  occupied = white_occupied | black_occupied;
  ++ply;

  if (attacked(king_square[us], them)) {
    unmake_move();
    return false;
  }

  key ^= castle_key(castle_rights);
  if (ep_square != -1) key ^= zobrist_castle_ep[ep_square];
  key ^= side_key(side);
  hash_key = key;
  last_move = m;
  if (move_captured(m) || promotion) {
    phase = phase_of(material_evaluation[0] + material_evaluation[1]);
    material_key = compute_material_key();
  }
  return true;
}

void position::unmake_move() {
  if (ply <= 0 || ply > history_capacity) return;
  --ply;
  side = xside;
  xside = side ^ 1u;
  const int us = static_cast<int>(side);
  const int them = static_cast<int>(xside);

  const ply_record& r = ply_history[ply];
  ep_square = r.ep_square;
  fifty = r.fifty;
  castle_rights = static_cast<u32>(r.castle_rights) & 15u;
  last_move = r.last_move;
  in_check = r.in_check;
  has_castled[us] = r.has_castled;
  hash_key = r.hash_key;
  pawn_key = r.pawn_key;

  const int from = r.from, to = r.to, piece = r.piece, promotion = r.promotion;
  int captured = r.captured;

  toggle_rotated(*this, from);
  toggle_rotated(*this, to);
  board[to] = 0;
  color[to] = empty_color;
  const u64 from_to = set_mask[from] | set_mask[to];
  occupied_of(us) ^= from_to;
  board[from] = static_cast<u8>(piece);
  color[from] = static_cast<u8>(us);

  switch (piece) {
    case pawn: {
      u64& pawns = *piece_board(pawn, us);
      pawns ^= from_to;
      if (r.flags & static_cast<i32>(flag_en_passant)) {
        core::drop_pawn(*this, them, us == white ? to + 8 : to - 8, piece_value[pawn]);
        captured = 0;
      }
      if (promotion) {
        pawns &= clear_mask[to];
        if (u64* set = piece_board(promotion, us)) *set &= clear_mask[to];
        material_evaluation[us] += piece_value[pawn] - value_of(promotion);
        ++pawn_count[us];
        --piece_count(us);
      }
      break;
    }
    case king: {
      king_square[us] = static_cast<u8>(from);
      const int start = us == white ? 60 : 4;
      if (from == start && (to == start + 2 || to == start - 2)) {
        const bool is_short = to == start + 2;
        core::shift_rook(*this, us, core::castle_rook_to(us, is_short),
                         core::castle_rook_from(us, is_short));
      }
      break;
    }
    default:
      if (u64* set = piece_board(piece, us)) *set ^= from_to;
      break;
  }

  if (captured) core::restore_captured(*this, captured, them, to, value_of(captured));
  occupied = white_occupied | black_occupied;
  if (r.captured || promotion) {
    phase = phase_of(material_evaluation[0] + material_evaluation[1]);
    material_key = compute_material_key();
  }
}

}  // namespace vesk::r194a
