/*
 * Plays and takes back moves on a position, with a history record per move as the only source for
 * undoing it. A move is first checked against the board, then the state it will destroy is
 * recorded, and only then does the shared step move the pieces. If that step finds the move
 * illegal, it calls the same take-back that unmake_move uses. Moves must therefore be undone in
 * reverse order, last one first.
 */
#include "releases/r161/makemove.h"

#include "core/board_ops.h"
#include "core/zobrist.h"
#include "releases/r161_185/makemove.h"
#include "releases/r161_194a/keys.h"

namespace vesk::r161 {

using namespace vesk::core;

namespace {

// The squares between king and rook that must be empty, by castling.
constexpr u64 castle_path(int us, bool is_short) {
  // Square 0 is a8 and 63 is h1, so White's short path is f1 and g1 (61, 62) and the long one b1,
  // c1 and d1 (57 to 59). The b-file square counts because the rook crosses it.
  if (us == white) return is_short ? (1ULL << 61) | (1ULL << 62) : (7ULL << 57);
  return is_short ? (1ULL << 5) | (1ULL << 6) : (7ULL << 1);
}

// The castling and en-passant terms of hash_key.
u64 state_terms(const position& p) { return r161_194a::castle_key(p.castle_rights) ^ ep_key(p.ep_square); }

// unmake_move but for search_ply: what make_move calls on a move it refuses
// after playing it.
void take_back(position& p) {
  // The counter points at the next free record, so it is lowered before the record is read. The
  // sides are swapped back next, because everything below indexes by the side that made the move.
  --p.ply;
  p.side = p.xside;
  p.xside = opponent(p.side);
  const int us = p.side;
  const ply_record& r = p.ply_history[p.ply];
  p.ep_square = r.ep_square;
  p.fifty = r.fifty;
  p.castle_rights = static_cast<u32>(r.castle_rights);
  p.last_move = r.last_move;
  p.in_check = r.in_check;
  p.has_castled[us] = r.has_castled;
  p.hash_key = r.hash_key;
  p.pawn_key = r.pawn_key;
  // Zero tells the piece step that no pawn has to be restored in place of a promoted piece.
  const int promotion = (r.flags & static_cast<i32>(r161_173::flag_promotion)) ? r.promotion : 0;
  take_back_pieces(p, us, r.from, r.to, r.piece, r.captured, promotion,
                   (r.flags & static_cast<i32>(r161_173::flag_en_passant)) != 0);
  p.king_square[us] = r.king_square;
  p.material_evaluation[white] = r.white_material;
  p.material_evaluation[black] = r.black_material;
  p.pawn_count[white] = r.white_pawn_count;
  p.pawn_count[black] = r.black_pawn_count;
  p.white_pieces = r.white_pieces;
  p.black_pieces = r.black_pieces;
}

}  // namespace

namespace {

// Every refusal down to the history record returns before anything in the position is written, so
// those exits need no undoing. Verify is handed to the shared step and selects whether the mover's
// king is tested after the move.
template <bool Verify>
bool play_move(position& p, move_word m) {
  if (m == 0 || !p.has_room()) return false;
  int from, to, flags, promotion;
  r161_173::decode_move(m, &from, &to, &flags, &promotion);
  // Must come before the board lookups below, which use both numbers as indices.
  if (from > 63 || to > 63) return false;
  const int us = p.side;
  const int them = opponent(us);
  const int piece = p.board[from];
  const int captured = p.board[to];
  if (!is_piece(piece) || p.color[from] != us) return false;
  if (captured != none && (p.color[to] == us || captured == king)) return false;
  if (!(flags & static_cast<int>(r161_173::flag_promotion))) {
    promotion = 0;
  } else if (piece != pawn || promotion < knight || promotion > queen) {
    return false;
  }
  // En passant is decided from the board, not from the move's own flag. For White's e5xd6, the
  // target d6 (19) must be the recorded en-passant square and empty, with a black pawn behind it
  // on d5 (27).
  const bool en_passant = (flags & static_cast<int>(r161_173::flag_capture)) && piece == pawn &&
                          to == p.ep_square && captured == none &&
                          pawn_of_on(p, them, square_behind(us, to));
  if ((flags & static_cast<int>(r161_173::flag_capture)) && captured == none && !en_passant)
    return false;

  const bool castling = is_castling(piece, us, from, to);
  if (castling && (p.has_castled[us] || (p.occupied & castle_path(us, is_short_castling(from, to)))))
    return false;

  // The record keeps the flag as established above, whatever the move word claimed, because
  // take_back relies on it to put the captured pawn back on the right square.
  const int effective_flags =
      en_passant ? flags | static_cast<int>(r161_173::flag_en_passant)
                 : flags & ~static_cast<int>(r161_173::flag_en_passant);
  // Written before the pieces move, since it must hold the old keys, rights, counters and
  // material, and the shared step may need it at once to take back an illegal move.
  p.ply_history[p.ply] = ply_record{m,
                                    p.last_move,
                                    static_cast<u8>(from),
                                    static_cast<u8>(to),
                                    piece,
                                    captured,
                                    promotion,
                                    effective_flags,
                                    static_cast<i32>(p.castle_rights),
                                    p.ep_square,
                                    p.fifty,
                                    p.king_square[us],
                                    p.has_castled[us],
                                    p.in_check,
                                    p.hash_key,
                                    p.pawn_key,
                                    p.material_evaluation[white],
                                    p.material_evaluation[black],
                                    p.pawn_count[white],
                                    p.pawn_count[black],
                                    p.white_pieces,
                                    p.black_pieces};

  // For en passant the target square is empty, so the captured piece is named here as a pawn. The
  // history record keeps none for it and depends on the flag instead.
  const move_parts f{from, to, en_passant ? static_cast<int>(pawn) : captured, promotion, piece};
  // Neighbours are found by square number alone: after a double push to a4 (32) the squares looked
  // at are 31, which is h5, and 33, which is b4.
  const auto beside = [](const position& q, int c, int sq) { return pawn_beside_by_number(q, c, sq); };
  const auto rights = [](u32 r, int c, int fr, int t, int pc, int cap) {
    return r161_185::rights_after_own_corners(r, c, fr, t, pc, cap);
  };
  if (!play_checked_move<Verify>(p, m, f, en_passant, beside, state_terms, [&p] { take_back(p); },
                                 rights))
    return false;
  if (castling) p.fifty = 0;
  // Raised only once the move stands, which is why take_back leaves search_ply alone and
  // unmake_move lowers it separately.
  ++p.search_ply;
  return true;
}

}  // namespace

bool make_move(position& p, move_word m) { return play_move<true>(p, m); }
bool make_legal_move(position& p, move_word m) { return play_move<false>(p, m); }

void unmake_move(position& p) {
  // With no move made there is no record to read, and the upper limit keeps the index, ply - 1,
  // below history_capacity.
  if (p.ply <= 0 || p.ply > history_capacity) return;
  if (p.search_ply > 0) --p.search_ply;
  take_back(p);
}

bool position::make_move(move_word m) { return r161::make_move(*this, m); }
bool position::make_legal_move(move_word m) { return r161::make_legal_move(*this, m); }
void position::unmake_move() { r161::unmake_move(*this); }

}  // namespace vesk::r161
