// Make and unmake of release 2.00: the undo data goes to the caller's
// record, the key history gets the key before every move, and the castling,
// en-passant and side terms of the key go out before the move and come back,
// as they stand after it, once the move is known to be legal.
#include "board/board_ops.h"
#include "board/position.h"

namespace vesk::r200 {

bool position::make_move(move_word m, undo_record* u) {
  if (ply >= history_limit) return false;  // the key history is (nearly) full

  int from, to, captured, promotion, piece;
  decode_move(m, &from, &to, &captured, &promotion, &piece);
  const int us = static_cast<int>(side);
  const int them = static_cast<int>(xside);

  u->hash_key = hash_key;
  u->pawn_key = pawn_key;
  u->material_key = material_key;
  u->move = m;
  u->last_move = last_move;
  u->castle_rights = static_cast<signed char>(castle_rights);
  u->ep_square = static_cast<signed char>(ep_square);
  u->fifty = fifty;
  u->king_square = king_square[us];
  u->has_castled = has_castled[us];
  u->in_check = in_check;
  u->phase = phase;
  hash_history[ply] = hash_key;

  const bool castling = is_castling(piece, us, from, to);
  if (castling && !castling_allowed(*this, us, is_short_castling(from, to),
                                    [this](int s, int c) { return attacked(s, c); })) {
    u->ep_capture = 0;
    return false;
  }
  // En passant: a pawn taking onto the en-passant square, empty, with their pawn behind it.
  const bool en_passant = piece == pawn && captured == pawn && to == ep_square &&
                          board[to] == none && pawn_of_on(*this, them, square_behind(us, to));
  u->ep_capture = en_passant;

  hash_key ^= state_key(*this);
  play_pieces(*this, us, from, to, piece, captured, promotion, en_passant);
  castle_rights = rights_after(castle_rights, us, from, to, piece, en_passant ? none : captured);
  ep_square = ep_square_after(*this, us, from, to, piece, pawn_beside_by_number<position>);
  fifty = piece == pawn || captured ? 0 : fifty + 1;
  if (castling) has_castled[us] = 1;
  side = static_cast<u32>(them);
  xside = static_cast<u32>(us);
  ++ply;

  if (attacked(king_square[us], them)) {
    unmake_move(u);
    return false;
  }

  hash_key ^= state_key(*this);
  last_move = m;
  if (captured || promotion) phase = phase_of(material_evaluation[black] + material_evaluation[white]);
  return true;
}

void position::unmake_move(const undo_record* u) {
  --ply;
  side = xside;
  xside = opponent(side);
  const int us = static_cast<int>(side);

  ep_square = u->ep_square;
  fifty = u->fifty;
  castle_rights = static_cast<u32>(static_cast<int>(u->castle_rights)) & all_castle_rights;
  last_move = u->last_move;
  phase = u->phase;
  in_check = u->in_check;
  has_castled[us] = u->has_castled;
  hash_key = u->hash_key;
  pawn_key = u->pawn_key;
  material_key = u->material_key;

  int from, to, captured, promotion, piece;
  decode_move(u->move, &from, &to, &captured, &promotion, &piece);
  take_back_pieces(*this, us, from, to, piece, captured, promotion, u->ep_capture != 0);
}

}  // namespace vesk::r200
