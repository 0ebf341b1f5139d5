// Make and unmake of release 1.94a: the undo data is pushed onto the
// position's own ply_history; an en-passant capture is recognised from the
// board on make (the en-passant square is not compared) and from the move's
// flag on unmake; a double push leaves an en-passant square only with their
// pawn beside the destination on the same rank; phase and material key,
// which the record does not keep, follow the pieces back on unmake.
#include "core/board_ops.h"
#include "releases/r194a/position.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

template <bool Verify>
bool position::play(move_word m) {
  if (!has_room()) return false;  // the undo history is (nearly) full

  move_parts f;
  int flags;
  decode_move(m, &f.from, &f.to, &f.captured, &f.promotion, &f.piece, &flags);
  const int us = static_cast<int>(side);
  ply_record& r = ply_history[ply];
  r.move = m;
  r.last_move = last_move;
  r.from = static_cast<u8>(f.from);
  r.to = static_cast<u8>(f.to);
  r.piece = f.piece;
  r.captured = f.captured;
  r.promotion = f.promotion;
  r.flags = flags;
  r.castle_rights = static_cast<signed char>(castle_rights);
  r.ep_square = static_cast<signed char>(ep_square);
  r.fifty = fifty;
  r.has_castled = has_castled[us];
  r.in_check = in_check;
  r.hash_key = hash_key;
  r.pawn_key = pawn_key;

  const bool en_passant = f.piece == pawn && f.captured == pawn && board[f.to] == none &&
                          pawn_of_on(*this, static_cast<int>(xside), square_behind(us, f.to));
  if (!play_checked_move<Verify>(
          *this, m, f, en_passant, pawn_beside_on_rank<position>,
          [](const position& p) { return state_key(p); }, [this] { unmake_move(); }))
    return false;
  if (f.captured || f.promotion)
    phase = phase_of(material_evaluation[black] + material_evaluation[white]);
  return true;
}

bool position::make_move(move_word m) { return play<true>(m); }
bool position::make_legal_move(move_word m) { return play<false>(m); }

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
  if (r.captured || r.promotion)
    phase = phase_of(material_evaluation[black] + material_evaluation[white]);
}

}  // namespace vesk::r194a
