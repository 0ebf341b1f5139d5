// make_move, try_move and make_capture of release 1.73 (position.h), built
// from the shared board primitives (core/board_ops.h), which keep the
// arrays, the sets (the combined ones too), material, counts and, when
// asked, the piece-square keys.
#include "core/board_ops.h"
#include "core/zobrist.h"
#include "releases/r173/position.h"
#include "releases/r161_194a/keys.h"

namespace vesk::r173 {

using namespace vesk::r161_173;

using namespace vesk::core;

const u8 castle_rights_mask[64] = {
    7,  15, 15, 15, 3,  15, 15, 11,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15,  //
    13, 15, 15, 15, 12, 15, 15, 14,
};

namespace {

// What a word means on this board.
struct move_facts {
  int us, them;
  int from, to, piece, captured, promotion;
  u32 flags;
  bool castle, en_passant;
};

// Reads the word against the board: false when it cannot be a move of the
// side to move here (see position.h), the position untouched.
bool read_move(const position& p, move_word m, move_facts& f) {
  if (m == 0) return false;
  f.us = static_cast<int>(p.side);
  f.them = opponent(f.us);
  f.from = move_from(m);
  f.to = move_to(m);
  f.flags = move_flags(m);
  f.promotion = move_promotion(m);
  if (f.from > 63 || f.to > 63 || f.from == f.to) return false;
  if (p.board[f.from] == none || p.color[f.from] != f.us) return false;
  f.piece = p.board[f.from];
  f.castle = (f.flags & flag_castle) != 0;
  f.captured = 0;
  f.en_passant = false;
  if (f.castle != is_castling(f.piece, f.us, f.from, f.to)) return false;
  if (f.castle) {
    const int corner = castle_rook_from(f.us, is_short_castling(f.from, f.to));
    if (p.board[corner] != rook || p.color[corner] != f.us) return false;
  } else {
    if (p.board[f.to] != none && (p.color[f.to] == f.us || p.board[f.to] == king)) return false;
    f.captured = p.board[f.to];
    const bool capture = (f.flags & flag_capture) != 0;
    // A pawn's capture onto the en-passant square takes the pawn behind it;
    // the square must be empty and their pawn there.
    f.en_passant = capture && f.piece == pawn && f.to == p.ep_square && f.captured == none &&
                   pawn_of_on(p, f.them, square_behind(f.us, f.to));
    if (capture != (f.captured != none || f.en_passant)) return false;
  }
  if (f.flags & flag_promotion) {
    if (f.piece != pawn || f.promotion < knight || f.promotion > queen) return false;
  } else {
    f.promotion = 0;
  }
  return true;
}

void write_record(position& p, const move_facts& f) {
  p.ply_history[p.ply] = r161_185::ply_record{p.last_move,
                                          static_cast<u8>(f.from),
                                          static_cast<u8>(f.to),
                                          f.piece,
                                          f.captured,
                                          f.promotion,
                                          static_cast<i32>(f.flags),
                                          p.castle_rights,
                                          p.ep_square,
                                          p.fifty,
                                          p.has_castled[f.us],
                                          p.in_check,
                                          p.hash_key,
                                          p.pawn_key};
}

// Castling once per game, with the right, through empty squares, out of,
// across and into no check.
bool castling_allowed(const position& p, const move_facts& f) {
  const bool is_short = is_short_castling(f.from, f.to);
  if (p.has_castled[f.us] || !(p.castle_rights & castle_right(f.us, is_short))) return false;
  const int home = king_home(f.us);
  const u64 between = is_short ? set_mask[home + 1] | set_mask[home + 2]
                               : set_mask[home - 1] | set_mask[home - 2] | set_mask[home - 3];
  if (p.occupied & between) return false;
  const int step = is_short ? 1 : -1;
  return !p.attacked(home, f.them) && !p.attacked(home + step, f.them) &&
         !p.attacked(home + 2 * step, f.them);
}

u32 rights_after(u32 rights, const move_facts& f) {
  if (f.piece == king) rights &= ~castle_rights_of(f.us);
  return rights & castle_rights_mask[f.from] & castle_rights_mask[f.to];
}

int ep_after(const position& p, const move_facts& f) {
  return ep_square_after(p, f.us, f.from, f.to, f.piece,
                         [](const position& q, int c, int to) { return pawn_beside_by_number(q, c, to); });
}

// The mover's turn is over: the other side is to move, one ply more.
void pass_turn(position& p, const move_facts& f) {
  p.side = static_cast<u32>(f.them);
  p.xside = static_cast<u32>(f.us);
  ++p.ply;
  ++p.search_ply;
}

// Back to the mover and the record of its move; the fields common to every
// take-back are restored here, the pieces by the caller.
const r161_185::ply_record& take_turn_back(position& p) {
  --p.ply;
  if (p.search_ply) --p.search_ply;
  p.side = p.xside;
  p.xside = opponent(p.side);
  const r161_185::ply_record& r = p.ply_history[p.ply];
  p.ep_square = r.ep_square;
  p.castle_rights = r.castle_rights;
  p.has_castled[p.side] = r.has_castled;
  return r;
}

// The record's move took a pawn en passant: a capture with nothing on the
// to-square.
bool took_en_passant(const r161_185::ply_record& r) {
  return (r.flags & static_cast<i32>(flag_capture)) && r.piece == pawn && r.captured == none;
}

bool can_take_back(const position& p) {
  return p.ply > 0 && p.ply <= static_cast<u32>(r161_185::history_capacity);
}

}  // namespace

bool position::make_move(move_word m) {
  move_facts f;
  if (!has_room() || !read_move(*this, m, f)) return false;
  write_record(*this, f);
  if (f.castle && !castling_allowed(*this, f)) return false;

  play_pieces<keying::update>(*this, f.us, f.from, f.to, f.piece, f.captured, f.promotion,
                              f.en_passant);
  const u32 rights = rights_after(castle_rights, f);
  hash_key ^= r161_194a::castle_key(castle_rights) ^ r161_194a::castle_key(rights);
  castle_rights = rights;
  hash_key ^= ep_key(ep_square);
  ep_square = ep_after(*this, f);
  hash_key ^= ep_key(ep_square);
  const bool resets = (f.flags & (flag_capture | flag_castle | flag_double_push | flag_pawn_move)) ||
                      f.piece == pawn || f.captured != none;
  fifty = resets ? 0 : fifty + 1;
  if (f.castle) has_castled[f.us] = 1;
  pass_turn(*this, f);

  if (attacked(king_square[f.us], f.them)) {
    unmake_move();
    return false;
  }
  last_move = m;
  return true;
}

void position::unmake_move() {
  if (!can_take_back(*this)) return;
  const r161_185::ply_record& r = take_turn_back(*this);
  fifty = r.fifty;
  last_move = r.last_move;
  in_check = r.in_check;
  hash_key = r.hash_key;
  pawn_key = r.pawn_key;
  take_back_pieces<keying::keep>(*this, static_cast<int>(side), r.from, r.to, r.piece, r.captured,
                                 r.promotion, took_en_passant(r));
}

template <bool Verify>
bool position::try_move_as(move_word m) {
  move_facts f;
  if (!has_room() || !read_move(*this, m, f)) return false;
  write_record(*this, f);
  if (f.castle && !castling_allowed(*this, f)) return false;

  play_pieces<keying::keep>(*this, f.us, f.from, f.to, f.piece, f.captured, f.promotion,
                            f.en_passant);
  castle_rights = rights_after(castle_rights, f);
  ep_square = ep_after(*this, f);
  if (f.castle) has_castled[f.us] = 1;
  pass_turn(*this, f);

  if (Verify && attacked(king_square[f.us], f.them)) {
    undo_try_move();
    return false;
  }
  return true;
}

bool position::try_move(move_word m) { return try_move_as<true>(m); }
bool position::try_legal_move(move_word m) { return try_move_as<false>(m); }

void position::undo_try_move() {
  if (!can_take_back(*this)) return;
  const r161_185::ply_record& r = take_turn_back(*this);
  take_back_pieces<keying::keep>(*this, static_cast<int>(side), r.from, r.to, r.piece, r.captured,
                                 r.promotion, took_en_passant(r));
}

bool position::make_capture(move_word m) {
  move_facts f;
  if (!has_room() || !read_move(*this, m, f) || f.castle) return false;
  if (!(f.flags & (flag_capture | flag_promotion))) return false;
  write_record(*this, f);

  // The pieces keep pawn_key; hash_key is left as it was but for the
  // en-passant square, which goes.
  const u64 key = hash_key;
  play_pieces<keying::update>(*this, f.us, f.from, f.to, f.piece, f.captured, f.promotion,
                              f.en_passant);
  hash_key = key ^ ep_key(ep_square);
  ep_square = no_ep_square;
  fifty = 0;
  pass_turn(*this, f);

  if (attacked(king_square[f.us], f.them)) {
    unmake_move();
    return false;
  }
  return true;
}

}  // namespace vesk::r173
