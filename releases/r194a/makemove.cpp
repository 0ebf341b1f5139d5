// Make and unmake of release 1.94a: the undo data is pushed onto the
// position's own ply_history; an en-passant capture is recognised from the
// board on make and from the move's flag on unmake; the en-passant square is
// set only with their pawn beside the destination on the same rank; phase and
// material key, which the record does not keep, follow the pieces back on
// unmake.
#include "board/board_ops.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

bool position::make_move(move_word m) {
  if (!has_room()) return false;  // the undo history is (nearly) full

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

  const bool castling = is_castling(piece, us, from, to);
  if (castling && !castling_allowed(*this, us, is_short_castling(from, to),
                                    [this](int s, int c) { return attacked(s, c); }))
    return false;
  // En passant: a pawn taking onto an empty square with their pawn behind it
  // (the en-passant square itself is not compared).
  const bool en_passant = piece == pawn && captured == pawn && board[to] == none &&
                          pawn_of_on(*this, them, square_behind(us, to));

  hash_key ^= state_key(*this);
  play_pieces(*this, us, from, to, piece, captured, promotion, en_passant);
  castle_rights = rights_after(castle_rights, us, from, to, piece, en_passant ? none : captured);
  ep_square = ep_square_after(*this, us, from, to, piece, pawn_beside_on_rank<position>);
  fifty = piece == pawn || captured ? 0 : fifty + 1;
  if (castling) has_castled[us] = 1;
  side = static_cast<u32>(them);
  xside = static_cast<u32>(us);
  ++ply;

  if (attacked(king_square[us], them)) {
    unmake_move();
    return false;
  }

  hash_key ^= state_key(*this);
  last_move = m;
  if (captured || promotion) phase = phase_of(material_evaluation[black] + material_evaluation[white]);
  return true;
}

void position::unmake_move() {
  if (ply <= 0 || ply > history_capacity) return;
  --ply;
  side = xside;
  xside = opponent(side);
  const int us = static_cast<int>(side);

  const ply_record& r = ply_history[ply];
  ep_square = r.ep_square;
  fifty = r.fifty;
  castle_rights = static_cast<u32>(r.castle_rights) & all_castle_rights;
  last_move = r.last_move;
  in_check = r.in_check;
  has_castled[us] = r.has_castled;
  hash_key = r.hash_key;
  pawn_key = r.pawn_key;

  take_back_pieces<keying::material>(*this, us, r.from, r.to, r.piece, r.captured, r.promotion,
                                     (r.flags & flag_en_passant) != 0);
  if (r.captured || r.promotion) phase = phase_of(material_evaluation[black] + material_evaluation[white]);
}

}  // namespace vesk::r194a
