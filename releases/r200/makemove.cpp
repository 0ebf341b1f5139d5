// Make and unmake of release 2.00: the undo data goes to the caller's
// record, the key history gets the key before every move, an en-passant
// capture is a pawn taking onto the en-passant square, and a double push
// leaves an en-passant square when their pawn stands next to the
// destination by square number (see pawn_beside_by_number).
#include "releases/r200/position.h"
#include "core/board_ops.h"

namespace vesk::r200 {

template <bool Verify>
bool position::play(move_word m, undo_record* u) {
  if (ply >= history_limit) return false;  // the key history is (nearly) full

  move_parts f;
  decode_move(m, &f.from, &f.to, &f.captured, &f.promotion, &f.piece);
  const int us = static_cast<int>(side);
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
  u->ep_capture = takes_en_passant(*this, f) &&
                  pawn_of_on(*this, static_cast<int>(xside), square_behind(us, f.to));
  u->before = *this;
  hash_history[ply] = hash_key;

  if (!play_checked_move<Verify>(
          *this, m, f, u->ep_capture, pawn_beside_by_number<position>,
          [](const position& p) { return state_key(p); }, [this, u] { unmake_move(u); }))
    return false;
  if (f.captured || f.promotion)
    phase = phase_of(material_evaluation[black] + material_evaluation[white]);
  return true;
}

bool position::make_move(move_word m, undo_record* u) { return play<true>(m, u); }
bool position::make_legal_move(move_word m, undo_record* u) { return play<false>(m, u); }

void position::unmake_move(const undo_record* u) {
  static_cast<position_fields&>(*this) = u->before;
}

}  // namespace vesk::r200
