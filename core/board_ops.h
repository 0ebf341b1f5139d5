// The primitives every bitboard position is changed through: put a piece on
// a square, take it off, move it.  Each keeps the board and colour arrays,
// the piece sets, the colour sets, `occupied`, the three rotated
// occupancies, the material sums, the piece and pawn counts, the king square
// and (unless told to keep them) the piece-square terms of hash_key and
// pawn_key and the material key in step.  Make and unmake of each release
// are built from them and from the few shared steps below; the castling,
// en-passant, side-to-move and half-move terms are each release's own.
//
// A position record tells the primitives what they cannot see in its fields
// through a specialisation of board_traits (see below).
#pragma once
#include <array>
#include <cstddef>
#include <type_traits>

#include "core/core_types.h"
#include "core/tables.h"
#include "core/zobrist.h"

namespace vesk::core {

// What the shared board code needs to know of a release's position record.
// A specialisation derives from board_traits_base and adds
//   static i32 value(int piece)   material of a pawn .. queen;
// it sets combined_sets when the record also keeps white_rooks_queens /
// white_bishops_queens and their Black twins, material_keyed when the
// record has a material_key, adding
//   static u64 material_term(int piece, int c, int n)
// the term that n pieces of that type and colour give the key, and
// no_colour when its color[] marks an empty square otherwise than
// empty_color (a record of int squares, say).
struct board_traits_base {
  static constexpr bool combined_sets = false;
  static constexpr bool material_keyed = false;
  static constexpr int no_colour = empty_color;
};
template <class P>
struct board_traits;

// Which keys a primitive keeps in step: all of them (make), none (an
// unmake that restores the keys saved before the move) or only the material
// key (an unmake whose undo data does not hold it).
enum class keying { update, keep, material };

VESK_INLINE inline u64 piece_key(int piece, int c, int sq) {
  return zobrist_piece[zobrist_row(piece, c)][sq];
}

// The piece sets of one side (w: White) with its own and the other side's
// occupancy, as the generators read them.
template <class P>
struct side_sets {
  u64 pawns, knights, bishops, rooks, queens, own, theirs;
  side_sets(const P& p, bool w)
      : pawns(w ? p.white_pawns : p.black_pawns),
        knights(w ? p.white_knights : p.black_knights),
        bishops(w ? p.white_bishops : p.black_bishops),
        rooks(w ? p.white_rooks : p.black_rooks),
        queens(w ? p.white_queens : p.black_queens),
        own(w ? p.white_occupied : p.black_occupied),
        theirs(w ? p.black_occupied : p.white_occupied) {}
};

// The set of one piece type (pawn .. queen) and colour, nullptr for any other code.
template <class P>
VESK_INLINE inline auto piece_set(P& p, int piece, int c) -> decltype(&p.white_pawns) {
  const bool w = c == white;
  switch (piece) {
    case pawn:
      return w ? &p.white_pawns : &p.black_pawns;
    case knight:
      return w ? &p.white_knights : &p.black_knights;
    case bishop:
      return w ? &p.white_bishops : &p.black_bishops;
    case rook:
      return w ? &p.white_rooks : &p.black_rooks;
    case queen:
      return w ? &p.white_queens : &p.black_queens;
    default:
      return nullptr;
  }
}
template <class P>
VESK_INLINE inline auto colour_set(P& p, int c) -> decltype(&p.white_occupied) {
  return c == white ? &p.white_occupied : &p.black_occupied;
}

// The bit of a square in each of the three rotated occupancies.
struct rotated_bits {
  u64 rl90, rl45, rr45;
};
constexpr std::array<rotated_bits, 64> make_rotated_bits() {
  std::array<rotated_bits, 64> r{};
  for (int b = 0; b < 64; ++b) {
    r[static_cast<std::size_t>(rot90_map[b])].rl90 = u64{1} << b;
    r[static_cast<std::size_t>(rot45l_map[b])].rl45 = u64{1} << b;
    r[static_cast<std::size_t>(rot45r_map[b])].rr45 = u64{1} << b;
  }
  return r;
}
inline constexpr std::array<rotated_bits, 64> rotated_bit = make_rotated_bits();

template <class P>
VESK_INLINE inline void toggle_rotated(P& p, int sq) {
  const rotated_bits& r = rotated_bit[static_cast<unsigned>(sq) & 63];
  p.occupied_rl90 ^= r.rl90;
  p.occupied_rl45 ^= r.rl45;
  p.occupied_rr45 ^= r.rr45;
}
// Two squares at once (a piece leaving one for the other).
template <class P>
VESK_INLINE inline void toggle_rotated(P& p, int a, int b) {
  const rotated_bits& x = rotated_bit[static_cast<unsigned>(a) & 63];
  const rotated_bits& y = rotated_bit[static_cast<unsigned>(b) & 63];
  p.occupied_rl90 ^= x.rl90 ^ y.rl90;
  p.occupied_rl45 ^= x.rl45 ^ y.rl45;
  p.occupied_rr45 ^= x.rr45 ^ y.rr45;
}

namespace board_detail {

// The sets of a record as members, so that a piece's set is found by its
// code without a branch: [colour][piece code]; the codes without a set of
// their own (none, king, 7) name the colour set, which the mask below keeps
// from being changed through them.
template <class P>
struct set_members {
  using member = u64 P::*;
  static constexpr member black[16] = {
      &P::black_occupied, &P::black_pawns,    &P::black_knights,  &P::black_bishops,
      &P::black_rooks,    &P::black_queens,   &P::black_occupied, &P::black_occupied,
      &P::black_occupied, &P::black_occupied, &P::black_occupied, &P::black_occupied,
      &P::black_occupied, &P::black_occupied, &P::black_occupied, &P::black_occupied};
  static constexpr member white[16] = {
      &P::white_occupied, &P::white_pawns,    &P::white_knights,  &P::white_bishops,
      &P::white_rooks,    &P::white_queens,   &P::white_occupied, &P::white_occupied,
      &P::white_occupied, &P::white_occupied, &P::white_occupied, &P::white_occupied,
      &P::white_occupied, &P::white_occupied, &P::white_occupied, &P::white_occupied};
};
// All ones for the codes that have a set (pawn .. queen), else 0; and for
// the codes that are in the rooks-or-queens and bishops-or-queens sets.
inline constexpr u64 all_bits = ~u64{0};
inline constexpr u64 own_set_mask[16] = {0, all_bits, all_bits, all_bits, all_bits, all_bits};
inline constexpr u64 rooks_queens_mask[16] = {0, 0, 0, 0, all_bits, all_bits};
inline constexpr u64 bishops_queens_mask[16] = {0, 0, 0, all_bits, 0, all_bits};

// Flips `bits` in the sets of a piece of colour c (a king has only its colour set).
template <class P>
VESK_INLINE inline void toggle_sets(P& p, int piece, int c, u64 bits) {
  const unsigned code = static_cast<unsigned>(piece) < 16 ? static_cast<unsigned>(piece) : 0;
  const bool w = c == white;
  p.*(w ? set_members<P>::white : set_members<P>::black)[code] ^= bits & own_set_mask[code];
  *colour_set(p, c) ^= bits;
  p.occupied ^= bits;
  if constexpr (board_traits<P>::combined_sets) {
    (w ? p.white_rooks_queens : p.black_rooks_queens) ^= bits & rooks_queens_mask[code];
    (w ? p.white_bishops_queens : p.black_bishops_queens) ^= bits & bishops_queens_mask[code];
  }
}

// Material, counts and material key of a piece of colour c that has come
// (n = 1) or gone (n = -1); its sets already show the change.
template <keying K, class P>
VESK_INLINE inline void count_piece(P& p, int piece, int c, int n) {
  using traits = board_traits<P>;
  if (piece == king) return;
  p.material_evaluation[c] += n * traits::value(piece);
  int now;
  if (piece == pawn) {
    now = p.pawn_count[c] += n;
  } else {
    (c == white ? p.white_pieces : p.black_pieces) += n;
    now = pop_count(*piece_set(p, piece, c));
  }
  if constexpr (K != keying::keep && traits::material_keyed)
    p.material_key ^=
        traits::material_term(piece, c, now - n) ^ traits::material_term(piece, c, now);
}

template <keying K, class P>
VESK_INLINE inline void key_piece(P& p, int piece, int c, int sq) {
  if constexpr (K == keying::update) {
    const u64 k = piece_key(piece, c, sq);
    p.hash_key ^= k;
    if (piece == pawn) p.pawn_key ^= k;
  }
}

// One square of the board and colour arrays, in the record's own types.
template <class P>
VESK_INLINE inline void set_square(P& p, int sq, int piece, int c) {
  p.board[sq] = static_cast<std::remove_reference_t<decltype(p.board[sq])>>(piece);
  p.color[sq] = static_cast<std::remove_reference_t<decltype(p.color[sq])>>(c);
}
template <class P>
VESK_INLINE inline void clear_square(P& p, int sq) {
  set_square(p, sq, none, board_traits<P>::no_colour);
}
template <class P>
VESK_INLINE inline void set_king_square(P& p, int c, int sq) {
  p.king_square[c] = static_cast<std::remove_reference_t<decltype(p.king_square[c])>>(sq);
}

}  // namespace board_detail

// A piece of colour c comes onto the empty square sq.
template <keying K = keying::update, class P>
VESK_INLINE inline void put_piece(P& p, int piece, int c, int sq) {
  toggle_rotated(p, sq);
  board_detail::toggle_sets(p, piece, c, set_mask[sq]);
  board_detail::set_square(p, sq, piece, c);
  if (piece == king) board_detail::set_king_square(p, c, sq);
  board_detail::count_piece<K>(p, piece, c, 1);
  board_detail::key_piece<K>(p, piece, c, sq);
}

// The piece of colour c on sq leaves the board.
template <keying K = keying::update, class P>
VESK_INLINE inline void remove_piece(P& p, int piece, int c, int sq) {
  toggle_rotated(p, sq);
  board_detail::toggle_sets(p, piece, c, set_mask[sq]);
  board_detail::clear_square(p, sq);
  board_detail::count_piece<K>(p, piece, c, -1);
  board_detail::key_piece<K>(p, piece, c, sq);
}

namespace board_detail {

// A piece of colour c from one square to another, all but the rotated
// occupancies (which depend on whether `to` was empty).
template <keying K, class P>
VESK_INLINE inline void shift_piece(P& p, int piece, int c, int from, int to) {
  toggle_sets(p, piece, c, set_mask[from] | set_mask[to]);
  clear_square(p, from);
  set_square(p, to, piece, c);
  set_king_square(p, c, piece == king ? to : p.king_square[c]);
  if constexpr (K == keying::update) {
    const u64 k = piece_key(piece, c, from) ^ piece_key(piece, c, to);
    p.hash_key ^= k;
    p.pawn_key ^= piece == pawn ? k : 0;
  }
}

}  // namespace board_detail

// The piece of colour c goes from one square to another, empty one.
template <keying K = keying::update, class P>
VESK_INLINE inline void move_piece(P& p, int piece, int c, int from, int to) {
  toggle_rotated(p, from, to);
  board_detail::shift_piece<K>(p, piece, c, from, to);
}

// --- steps that the makes of several releases share ------------------------

// The fields of a move word that the shared steps read (every release's
// move word has them, whatever else it holds).
struct move_parts {
  int from, to, captured, promotion, piece;
};

// A pawn move onto the empty en-passant square taking a pawn: the move word
// of an en-passant capture.
template <class P>
inline bool takes_en_passant(const P& p, const move_parts& f) {
  return f.piece == pawn && f.captured == pawn && f.to == p.ep_square && p.board[f.to] == none;
}

// The usual move of colour us: no promotion, no castling, no en passant;
// the piece taken, if any, on `to`.  Changes exactly what remove_piece and
// move_piece together change: `to` stays occupied, so the occupancies
// change on `from` alone.
template <keying K, class P>
VESK_INLINE inline void play_plain(P& p, int us, int from, int to, int piece, int captured) {
  if (!captured) {
    move_piece<K>(p, piece, us, from, to);
    return;
  }
  const int them = opponent(us);
  board_detail::toggle_sets(p, captured, them, set_mask[to]);
  board_detail::count_piece<K>(p, captured, them, -1);
  board_detail::key_piece<K>(p, captured, them, to);
  toggle_rotated(p, from);
  board_detail::shift_piece<K>(p, piece, us, from, to);
}

// Takes back play_plain (keys as take_back_pieces keeps them).
template <keying K, class P>
VESK_INLINE inline void take_back_plain(P& p, int us, int from, int to, int piece, int captured) {
  static_assert(K != keying::update, "unmake restores the piece-square keys");
  if (!captured) {
    move_piece<K>(p, piece, us, to, from);
    return;
  }
  const int them = opponent(us);
  toggle_rotated(p, from);
  board_detail::shift_piece<K>(p, piece, us, to, from);
  board_detail::toggle_sets(p, captured, them, set_mask[to]);
  board_detail::set_square(p, to, captured, them);
  board_detail::count_piece<K>(p, captured, them, 1);
}

namespace board_detail {

// The moves play_plain does not cover: en passant, promotion, castling.
template <keying K, class P>
[[gnu::noinline]] void play_special(P& p, int us, int from, int to, int piece, int captured,
                                    int promotion, bool en_passant) {
  const int them = opponent(us);
  if (en_passant)
    remove_piece<K>(p, pawn, them, square_behind(us, to));
  else if (captured)
    remove_piece<K>(p, captured, them, to);
  if (promotion && piece == pawn) {
    remove_piece<K>(p, pawn, us, from);
    put_piece<K>(p, promotion, us, to);
  } else {
    move_piece<K>(p, piece, us, from, to);
  }
  if (is_castling(piece, us, from, to)) {
    const bool is_short = is_short_castling(from, to);
    move_piece<K>(p, rook, us, castle_rook_from(us, is_short), castle_rook_to(us, is_short));
  }
}

template <keying K, class P>
[[gnu::noinline]] void take_back_special(P& p, int us, int from, int to, int piece, int captured,
                                         int promotion, bool en_passant) {
  const int them = opponent(us);
  if (is_castling(piece, us, from, to)) {
    const bool is_short = is_short_castling(from, to);
    move_piece<K>(p, rook, us, castle_rook_to(us, is_short), castle_rook_from(us, is_short));
  }
  if (promotion && piece == pawn) {
    remove_piece<K>(p, promotion, us, to);
    put_piece<K>(p, pawn, us, from);
  } else {
    move_piece<K>(p, piece, us, to, from);
  }
  if (en_passant)
    put_piece<K>(p, pawn, them, square_behind(us, to));
  else if (captured)
    put_piece<K>(p, captured, them, to);
}

// The usual move: no en passant, promotion or castling.
VESK_INLINE inline bool is_plain(int us, int from, int to, int piece, int promotion,
                                 bool en_passant) {
  return !(en_passant | (promotion != 0 && piece == pawn) | is_castling(piece, us, from, to));
}

}  // namespace board_detail

// The pieces of one move of colour us: the piece taken (on `to`, or behind it
// for an en-passant capture), the mover or its promotion, and the rook of a
// castling.  Nothing else (rights, en-passant square, clocks, side) changes.
template <keying K = keying::update, class P>
VESK_INLINE inline void play_pieces(P& p, int us, int from, int to, int piece, int captured,
                                    int promotion, bool en_passant) {
  if (board_detail::is_plain(us, from, to, piece, promotion, en_passant))
    play_plain<K>(p, us, from, to, piece, captured);
  else
    board_detail::play_special<K>(p, us, from, to, piece, captured, promotion, en_passant);
}

// Takes back play_pieces of the same move (the keys as they were: the caller
// restores them).
template <keying K = keying::keep, class P>
VESK_INLINE inline void take_back_pieces(P& p, int us, int from, int to, int piece, int captured,
                                         int promotion, bool en_passant) {
  static_assert(K != keying::update, "unmake restores the piece-square keys");
  if (board_detail::is_plain(us, from, to, piece, promotion, en_passant))
    take_back_plain<K>(p, us, from, to, piece, captured);
  else
    board_detail::take_back_special<K>(p, us, from, to, piece, captured, promotion, en_passant);
}

// Castling rights after a move: a king move gives up both of its side's, a
// rook leaving a corner or a rook taken on one that corner's.
inline u32 rights_after(u32 rights, int us, int from, int to, int piece, int captured) {
  if (piece == king) rights &= ~castle_rights_of(us);
  if (piece == rook) rights &= ~corner_right(from);
  if (captured == rook) rights &= ~corner_right(to);
  return rights;
}

// A pawn of colour c stands on sq (any number; off the board is no).
template <class P>
inline bool pawn_of_on(const P& p, int c, int sq) {
  return sq >= 0 && sq < 64 && p.board[sq] == pawn && p.color[sq] == c;
}

// A pawn of colour them next to `to` by square number: to - 1 and to + 1,
// so a square on the a-file counts the h-file square one rank nearer rank 8
// as its neighbour, and one on the h-file the a-file square one rank nearer
// rank 1 (the rule behind the en-passant keys of 2.00 and 1.61 to 1.85).
template <class P>
inline bool pawn_beside_by_number(const P& p, int them, int to) {
  return pawn_of_on(p, them, to - 1) || pawn_of_on(p, them, to + 1);
}
// A pawn of colour them next to `to` on the same rank (no wrap at the edges).
template <class P>
inline bool pawn_beside_on_rank(const P& p, int them, int to) {
  const int file = to & 7;
  return (file != 7 && pawn_of_on(p, them, to + 1)) || (file != 0 && pawn_of_on(p, them, to - 1));
}

// The en-passant square a move of colour us leaves behind: the square a
// double push passed when `beside` finds a pawn of theirs next to the
// destination, else none.
template <class P, class Beside>
inline int ep_square_after(const P& p, int us, int from, int to, int piece, Beside beside) {
  if (piece != pawn || !is_double_push(from, to) || !beside(p, opponent(us), to))
    return no_ep_square;
  return square_behind(us, to);
}

// Whether colour us may castle that way: the right held, and the king's
// square, the square it passes and its destination not attacked, tested in
// that order.  `attacked(square, colour)` is the release's attack test.
template <class P, class Attacked>
inline bool castling_allowed(const P& p, int us, bool is_short, Attacked attacked) {
  const int them = opponent(us);
  const int home = king_home(us);
  return (p.castle_rights & castle_right(us, is_short)) && !attacked(home, them) &&
         !attacked(castle_passed(us, is_short), them) &&
         !attacked(home + (is_short ? 2 : -2), them);
}

// The part of make_move that 2.00, 1.94a, 1.85 and 1.77 share, once the
// release has saved its undo data and told whether the move takes en
// passant.  A castling the rules refuse changes nothing: false.  Otherwise
// the state terms of the key (`state_key`: castling, en passant and side,
// as far as the release keys them) go out, the pieces move, the rights (by
// the release's rule `rights`, called as rights_after is), the en-passant
// square (by the release's neighbour rule `beside`), the half-move clock
// and the castled flag follow, the other side is to move and the ply counts
// one more.  A move that leaves the mover's king attacked is taken back by
// `take_back` (the release's unmake): false.  A legal one gets the state
// terms back and becomes the last move: true.  With Verify false the
// caller knows the move to be legal (the perft walk, by the pins and
// checkers of the position) and the king is not tested.
template <bool Verify = true, class P, class Beside, class StateKey, class TakeBack, class Rights>
VESK_INLINE inline bool play_checked_move(P& p, u32 m, const move_parts& f, bool en_passant,
                                          Beside beside, StateKey state_key, TakeBack take_back,
                                          Rights rights) {
  const int us = static_cast<int>(p.side);
  const int them = opponent(us);
  const auto attacked = [&p](int s, int c) { return p.attacked(s, c); };
  const bool castling = is_castling(f.piece, us, f.from, f.to);
  if (castling && !castling_allowed(p, us, is_short_castling(f.from, f.to), attacked)) return false;

  p.hash_key ^= state_key(p);
  play_pieces(p, us, f.from, f.to, f.piece, f.captured, f.promotion, en_passant);
  p.castle_rights =
      rights(p.castle_rights, us, f.from, f.to, f.piece, en_passant ? none : f.captured);
  p.ep_square = ep_square_after(p, us, f.from, f.to, f.piece, beside);
  p.fifty = f.piece == pawn || f.captured ? 0 : p.fifty + 1;
  if (castling) p.has_castled[us] = 1;
  p.side = static_cast<decltype(p.side)>(them);
  p.xside = static_cast<decltype(p.xside)>(us);
  ++p.ply;

  if (Verify && attacked(p.king_square[us], them)) {
    take_back();
    return false;
  }
  p.hash_key ^= state_key(p);
  p.last_move = m;
  return true;
}

// The same with the rights of rights_after (2.00 and 1.94a).
template <bool Verify = true, class P, class Beside, class StateKey, class TakeBack>
VESK_INLINE inline bool play_checked_move(P& p, u32 m, const move_parts& f, bool en_passant,
                                          Beside beside, StateKey state_key, TakeBack take_back) {
  return play_checked_move<Verify>(p, m, f, en_passant, beside, state_key, take_back,
                           [](u32 r, int us, int from, int to, int piece, int captured) {
                             return rights_after(r, us, from, to, piece, captured);
                           });
}

// What a null move changes and gives back.
struct null_undo {
  u64 hash_key;
  i32 ep_square;
  i32 fifty;
  u32 last_move;
  u32 in_check;
};

// The side to move passes: the en-passant square (and its key) goes, the
// half-move clock and the last move are cleared, and `side_keys` (the XOR of
// the two side-to-move keys, or 0 for a release that keeps its side key) is
// applied.  No ply is counted.
template <class P>
inline void make_null(P& p, null_undo* u, u64 side_keys) {
  u->hash_key = p.hash_key;
  u->ep_square = p.ep_square;
  u->fifty = static_cast<i32>(p.fifty);
  u->last_move = p.last_move;
  u->in_check = p.in_check;
  p.hash_key ^= ep_key(p.ep_square) ^ side_keys;
  p.fifty = 0;
  p.last_move = 0;
  p.side = opponent(p.side);
  p.xside = opponent(p.xside);
  p.ep_square = no_ep_square;
}

template <class P>
inline void unmake_null(P& p, const null_undo* u) {
  p.side = opponent(p.side);
  p.xside = opponent(p.xside);
  p.ep_square = u->ep_square;
  p.fifty = u->fifty;
  p.last_move = u->last_move;
  p.hash_key = u->hash_key;
  p.in_check = static_cast<decltype(p.in_check)>(u->in_check);
}

}  // namespace vesk::core
