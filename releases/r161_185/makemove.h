// Make and unmake of release 1.85, written over the position record so that
// 1.77 runs them on its own (the rooks-or-queens and bishops-or-queens sets
// follow the pieces through the shared primitives, core/board_ops.h).
//
// What is this release's own:
//   - the undo record goes to the position's ply_history at index ply, with
//     the fifty-move counter, castling rights and en-passant square at full
//     width; moves are refused once the history is nearly full;
//   - keys: no side-to-move term; the castling constants of the rights a
//     move gives up leave hash_key; an en-passant square a move leaves is
//     keyed, but the key of the square it finds is not taken out (it stays
//     in hash_key until the move is taken back); a pawn taken en passant
//     keeps its key in hash_key and pawn_key.  Book files are keyed this way;
//   - a double push leaves an en-passant square when their pawn stands on
//     the destination's square number - 1 or + 1 (pawn_beside_by_number:
//     across the board's edge too); the generators still produce only real
//     en-passant captures;
//   - castling rights: a rook leaving its own side's corner, or a rook of
//     theirs taken on their corner, gives up that corner's right;
//   - an en-passant capture is told from the board on make and from the move
//     word's flag on unmake;
//   - search_ply counts along with ply; in_check is left to the search.
// make_move refuses move 0 and a move whose from-square does not hold the
// piece it names in the colour to move, without generating anything.  A
// move word that takes a king can only come from a fault elsewhere: the
// board is printed and the process ends with exit code 1.
#pragma once
#include <cstdlib>

#include "core/board_ops.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "platform/output.h"
#include "releases/r161_185/position.h"
#include "releases/r161_194a/keys.h"

namespace vesk::r161_185 {

// Castling rights after a move of colour us (1.61 to 1.85): a king move gives
// up both of its side's, a rook leaving its own side's corner that corner's,
// and a rook of theirs taken on their corner that corner's.
inline u32 rights_after_own_corners(u32 rights, int us, int from, int to, int piece, int captured) {
  if (piece == king) rights &= ~castle_rights_of(us);
  if (piece == rook) rights &= ~(corner_right(from) & castle_rights_of(us));
  if (captured == rook) rights &= ~(corner_right(to) & castle_rights_of(opponent(us)));
  return rights;
}

namespace make_detail {

// The move word takes a king: an earlier move must have left a king
// attacked.  Says so, shows the board, and ends the process.
template <class P>
[[noreturn]] void captured_king(const P& p, const move_parts& f) {
  const bool white_moves = p.side == white;
  platform::write_out(white_moves ? "error: captured black king\n" : "error: captured white king\n");
  p.check_board();
  p.print_board();
  platform::out_printf("move: %sx%s\n", square_names[f.from], square_names[f.to]);
  int from, to, captured, promotion, piece, flags;
  decode_move(p.last_move, &from, &to, &captured, &promotion, &piece, &flags);
  platform::out_printf(captured ? "last: %sx%s\n" : "last: %s-%s\n", square_names[from],
                       square_names[to]);
  if (white_moves) platform::out_printf("ply = %d\n", static_cast<int>(p.search_ply));
  std::exit(1);
}

// unmake_move but for search_ply: what make_move calls on a move it refuses
// after playing it.
template <class P>
void take_back(P& p) {
  --p.ply;
  p.side = p.xside;
  p.xside = opponent(p.side);
  const int us = static_cast<int>(p.side);

  const ply_record& r = p.ply_history[p.ply];
  p.ep_square = r.ep_square;
  p.fifty = r.fifty;
  p.castle_rights = r.castle_rights;
  p.last_move = r.last_move;
  p.in_check = r.in_check;
  p.has_castled[us] = r.has_castled;
  p.hash_key = r.hash_key;
  p.pawn_key = r.pawn_key;
  take_back_pieces(p, us, r.from, r.to, r.piece, r.captured, r.promotion,
                   (r.flags & static_cast<i32>(r161_194a::flag_en_passant)) != 0);
}

}  // namespace make_detail

// Plays the move: true when it was made and is legal; false when it is
// refused, the position then being exactly as before.  With Verify false
// the caller knows the move to be legal and the mover's king is not tested
// after it (the perft walk, by pins and checkers).
template <bool Verify, class P>
bool make_move(P& p, move_word m) {
  if (m == 0 || !p.has_room()) return false;
  move_parts f;
  int flags;
  decode_move(m, &f.from, &f.to, &f.captured, &f.promotion, &f.piece, &flags);
  const int us = static_cast<int>(p.side);
  const int them = opponent(us);
  if (p.board[f.from] != f.piece || p.color[f.from] != us) return false;
  if (f.captured == king) make_detail::captured_king(p, f);

  p.ply_history[p.ply] = ply_record{
      p.last_move, static_cast<u8>(f.from), static_cast<u8>(f.to), f.piece, f.captured,
      f.promotion, flags, p.castle_rights, p.ep_square, p.fifty, p.has_castled[us], p.in_check,
      p.hash_key,  p.pawn_key};
  const int behind = square_behind(us, f.to);
  const bool en_passant = f.piece == pawn && f.captured == pawn && p.board[f.to] == none &&
                          pawn_of_on(p, them, behind);
  // The state terms the shared step takes out and puts back are the
  // castling constants alone: the key of the en-passant square the move
  // finds stays in hash_key.
  const auto beside = [](const P& q, int c, int to) { return pawn_beside_by_number(q, c, to); };
  const auto castle_terms = [](const P& q) { return r161_194a::castle_key(q.castle_rights); };
  const auto rights = [](u32 r, int c, int from, int to, int piece, int captured) {
    return rights_after_own_corners(r, c, from, to, piece, captured);
  };
  if (!play_checked_move<Verify>(p, m, f, en_passant, beside, castle_terms,
                         [&p] { make_detail::take_back(p); }, rights))
    return false;
  // The en-passant square the move leaves is keyed; a pawn taken en passant
  // keeps its key in both keys.
  if (p.ep_square != no_ep_square) p.hash_key ^= zobrist_castle_ep[p.ep_square];
  if (en_passant) {
    const u64 k = piece_key(pawn, them, behind);
    p.hash_key ^= k;
    p.pawn_key ^= k;
  }
  ++p.search_ply;
  return true;
}

// Takes back the last move made; nothing when no move was made since the set-up.
template <class P>
void unmake_move(P& p) {
  if (p.ply == 0 || p.ply > static_cast<u32>(history_capacity)) return;
  if (p.search_ply) --p.search_ply;
  make_detail::take_back(p);
}

}  // namespace vesk::r161_185
