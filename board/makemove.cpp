#include "board/board_ops.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"

namespace vesk::r200 {

namespace {

using core::corner_right;
inline u64 zkey(int piece, int c, int sq) { return core::piece_key(piece, c, sq); }
inline u64 side_key(u32 side) { return side == white ? zobrist_castle_ep[32] : zobrist_castle_ep[16]; }

}  // namespace

bool position::make_move(move_word m, undo_record* u) {
  if (ply >= history_limit) return false;  // the key history is (nearly) full

  int from, to, captured, promotion, piece;
  decode_move(m, &from, &to, &captured, &promotion, &piece);
  const int us = static_cast<int>(side);
  const int them = static_cast<int>(xside);

  u->move = m;
  u->last_move = last_move;
  u->ep_square = static_cast<signed char>(ep_square);
  u->fifty = fifty;
  u->castle_rights = static_cast<signed char>(castle_rights);
  u->king_square = king_square[us];
  u->has_castled = has_castled[us];
  u->in_check = in_check;
  u->phase = phase;
  u->hash_key = hash_key;
  u->pawn_key = pawn_key;
  u->material_key = material_key;
  u->ep_capture = 0;
  hash_history[ply] = hash_key;

  hash_key ^= side_key(side);
  if (ep_square != -1) {
    hash_key ^= zobrist_castle_ep[ep_square];
    ep_square = -1;
  }
  hash_key ^= zobrist_castle_ep[castle_rights];
  ++fifty;

  core::toggle_rotated(*this, from);
  core::toggle_rotated(*this, to);
  board[from] = 0;
  color[from] = empty_color;
  const u64 from_to = set_mask[from] | set_mask[to];
  u64& own = occupied_of(us);

  switch (piece) {
    case knight:
    case bishop:
    case queen:
    case rook: {
      *piece_board(piece, us) ^= from_to;
      own ^= from_to;
      hash_key ^= zkey(piece, us, from) ^ zkey(piece, us, to);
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
      hash_key ^= k;
      pawn_key ^= k;
      if (to == u->ep_square && captured == pawn && board[to] == 0) {
        const int victim = us == white ? to + 8 : to - 8;
        if (board[victim] == pawn && color[victim] == them) {
          core::lift_pawn(*this, them, victim, piece_value[pawn]);
          const u64 vk = zkey(pawn, them, victim);
          hash_key ^= vk;
          pawn_key ^= vk;
          captured = 0;
          u->ep_capture = 1;
        }
      }
      board[to] = pawn;
      color[to] = static_cast<u8>(us);
      fifty = 0;
      if (!promotion) {
        if (to - from == 16 || from - to == 16) {
          // Their pawn beside the destination, the indexes taken as they are.
          const bool beside = (to - 1 >= 0 && board[to - 1] == pawn && color[to - 1] == them) ||
                              (to + 1 <= 63 && board[to + 1] == pawn && color[to + 1] == them);
          if (beside) ep_square = us == white ? to + 8 : to - 8;
        }
      } else {
        pawns ^= set_mask[to];
        const u64 pk = zkey(pawn, us, to);
        hash_key ^= pk;
        pawn_key ^= pk;
        material_evaluation[us] -= 100;
        --pawn_count[us];
        *piece_board(promotion, us) |= set_mask[to];
        hash_key ^= zkey(promotion, us, to);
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
          core::toggle_rotated(*this, from);
          core::toggle_rotated(*this, to);
          board[from] = king;
          color[from] = static_cast<u8>(us);
          fifty = u->fifty;
          ep_square = u->ep_square;
          hash_key = u->hash_key;
          return false;
        }
        board[to] = king;
        color[to] = static_cast<u8>(us);
        own ^= from_to;
        king_square[us] = static_cast<u8>(to);
        has_castled[us] = 1;
        hash_key ^= zkey(king, us, from) ^ zkey(king, us, to);
        castle_rights &= us == white ? ~3u : ~12u;
        const int rfrom = core::castle_rook_from(us, is_short);
        const int rto = core::castle_rook_to(us, is_short);
        core::shift_rook(*this, us, rfrom, rto);
        hash_key ^= zkey(rook, us, rfrom) ^ zkey(rook, us, rto);
      } else {
        board[to] = king;
        color[to] = static_cast<u8>(us);
        own ^= from_to;
        king_square[us] = static_cast<u8>(to);
        hash_key ^= zkey(king, us, from) ^ zkey(king, us, to);
        castle_rights &= us == white ? ~3u : ~12u;
      }
      break;
    }
    default:
      break;
  }

  if (captured) {
    fifty = 0;
    core::remove_captured(*this, captured, them, to, piece_value[captured]);
    const u64 ck = zkey(captured, them, to);
    hash_key ^= ck;
    if (captured == pawn)
      pawn_key ^= ck;
    else if (captured == rook)
      castle_rights &= ~corner_right(to);
  }

  side = static_cast<u32>(them);
  xside = static_cast<u32>(us);
  occupied = white_occupied | black_occupied;
  ++ply;

  if (attacked(king_square[us], them)) {
    unmake_move(u);
    return false;
  }

  hash_key ^= zobrist_castle_ep[castle_rights];
  if (ep_square != -1) hash_key ^= zobrist_castle_ep[ep_square];
  hash_key ^= side_key(side);
  last_move = m;
  if (move_captured(m) || promotion) {
    phase = phase_of(material_evaluation[0] + material_evaluation[1]);
    material_key = compute_material_key();
  }
  return true;
}

void position::unmake_move(const undo_record* u) {
  --ply;
  side = xside;
  xside = side ^ 1u;
  const int us = static_cast<int>(side);
  const int them = static_cast<int>(xside);

  ep_square = u->ep_square;
  fifty = u->fifty;
  castle_rights = static_cast<u32>(static_cast<int>(u->castle_rights)) & 15u;
  last_move = u->last_move;
  phase = u->phase;
  in_check = u->in_check;
  has_castled[us] = u->has_castled;
  hash_key = u->hash_key;
  pawn_key = u->pawn_key;
  material_key = u->material_key;

  int from, to, captured, promotion, piece;
  decode_move(u->move, &from, &to, &captured, &promotion, &piece);

  core::toggle_rotated(*this, from);
  core::toggle_rotated(*this, to);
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
      if (u->ep_capture) {
        core::drop_pawn(*this, them, us == white ? to + 8 : to - 8, piece_value[pawn]);
        captured = 0;
      }
      if (promotion) {
        pawns &= clear_mask[to];
        *piece_board(promotion, us) &= clear_mask[to];
        material_evaluation[us] += 100 - piece_value[promotion];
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
      *piece_board(piece, us) ^= from_to;
      break;
  }

  if (captured) core::restore_captured(*this, captured, them, to, piece_value[captured]);
  occupied = white_occupied | black_occupied;
}

}  // namespace vesk::r200
