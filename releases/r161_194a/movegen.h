// Pseudo-legal move generation into the move stack, for the bitboard
// positions of releases 1.85 and 1.94a.  Moves carry the flags of their move
// word: 1 for every White move, + 2 castling, + 4 en passant, + 8 double push.
// make_move refuses what is not legal (own king left attacked, castling
// without the right or through attacked squares).
#pragma once
#include <cstdint>

#include "core/perft_walk.h"
#include "core/board_ops.h"
#include "core/tables.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_194a {

namespace gen_detail {

inline constexpr u64 rank8 = 0x00000000000000FFULL;
inline constexpr u64 rank1 = 0xFF00000000000000ULL;
inline constexpr u64 rank2 = 0x00FF000000000000ULL;
inline constexpr u64 rank7 = 0x000000000000FF00ULL;

using core::side_sets;

template <class P>
inline void add_targets(move_stack* st, const P& p, int from, u64 dests, int piece, u32 flags) {
  while (dests) {
    const int to = pop_lsb(&dests);
    st->push(encode_move(static_cast<u32>(from), static_cast<u32>(to), p.board[to], 0,
                         static_cast<u32>(piece), flags));
  }
}

template <class F>
inline void each_square(u64 set, F f) {
  while (set) f(pop_lsb(&set));
}

// The knight, bishop, rook and queen moves onto the squares of `to_mask`,
// in that order of pieces, each piece's squares from a8 on.
template <class P>
inline void add_piece_moves(move_stack* st, const P& p, const side_sets<P>& s, u64 to_mask,
                            u32 fl) {
  each_square(s.knights,
              [&](int q) { add_targets(st, p, q, knight_attacks[q] & to_mask, knight, fl); });
  each_square(s.bishops,
              [&](int q) { add_targets(st, p, q, bishop_attacks_of(p, q) & to_mask, bishop, fl); });
  each_square(s.rooks,
              [&](int q) { add_targets(st, p, q, rook_attacks_of(p, q) & to_mask, rook, fl); });
  each_square(s.queens,
              [&](int q) { add_targets(st, p, q, queen_attacks_of(p, q) & to_mask, queen, fl); });
}

}  // namespace gen_detail

// Captures, en-passant captures and queen promotions by a push of `side`
// (White or Black), written from list_idx[ply] on.  Afterwards top and
// list_idx[ply + 1] hold the end.  Returns the number of moves written.
template <class P>
int gen_captures(move_stack* st, const P* pp, int side, int ply) {
  using namespace gen_detail;
  if (!st->ply_in_range(ply)) return 0;
  const i32 start = st->list_idx[ply];
  st->top = start;
  if (!st->room_from(start) || !is_colour(side)) {
    st->top = start < 0 ? 0 : start;
    st->list_idx[ply + 1] = st->top;
    return 0;
  }
  const P& p = *pp;
  const bool w = side == white;
  const int them = w ? black : white;
  const u32 fl = w ? flag_white : 0;
  const side_sets<P> s(p, w);
  const u64 targets = s.theirs & clear_mask[p.king_square[them]];
  const u64 empty = ~p.occupied;

  add_piece_moves(st, p, s, targets, fl);
  {
    const int k = p.king_square[side];
    add_targets(st, p, k, king_attacks[k] & targets, king, fl);
  }

  // Queen promotions by a push.
  u64 promo = w ? ((s.pawns >> 8) & empty & rank8) : ((s.pawns << 8) & empty & rank1);
  while (promo) {
    const int to = pop_lsb(&promo);
    st->push(encode_move(static_cast<u32>(w ? to + 8 : to - 8), static_cast<u32>(to), none, queen,
                         pawn, fl));
  }

  // En passant: only onto an empty square of the right rank with their pawn behind it.
  const int ep = p.ep_square;
  if (ep >= 0 && ep < 64 && p.board[ep] == none) {
    const int file = ep & 7;
    const u32 efl = fl | flag_en_passant;
    if (w && (ep >> 3) == 2 && p.board[ep + 8] == pawn && p.color[ep + 8] == black) {
      if (file != 7 && (s.pawns & set_mask[ep + 9]))
        st->push(encode_move(ep + 9, ep, pawn, none, pawn, efl));
      if (file != 0 && (s.pawns & set_mask[ep + 7]))
        st->push(encode_move(ep + 7, ep, pawn, none, pawn, efl));
    } else if (!w && (ep >> 3) == 5 && p.board[ep - 8] == pawn && p.color[ep - 8] == white) {
      if (file != 7 && (s.pawns & set_mask[ep - 7]))
        st->push(encode_move(ep - 7, ep, pawn, none, pawn, efl));
      if (file != 0 && (s.pawns & set_mask[ep - 9]))
        st->push(encode_move(ep - 9, ep, pawn, none, pawn, efl));
    }
  }

  // Pawn captures: toward the a-file first, then toward the h-file.
  const u64 last = w ? rank8 : rank1;
  for (int pass = 0; pass < 2; ++pass) {
    u64 dests;
    int back;  // from = to + back
    if (w) {
      dests = pass == 0 ? ((s.pawns & ~file_a_mask) >> 9) : ((s.pawns & ~file_h_mask) >> 7);
      back = pass == 0 ? 9 : 7;
    } else {
      dests = pass == 0 ? ((s.pawns & ~file_a_mask) << 7) : ((s.pawns & ~file_h_mask) << 9);
      back = pass == 0 ? -7 : -9;
    }
    dests &= targets;
    while (dests) {
      const int to = pop_lsb(&dests);
      const u32 from = static_cast<u32>(to + back);
      const u32 cap = p.board[to];
      if (set_mask[to] & last) {
        for (const piece_code promotion : {queen, rook, bishop, knight})
          st->push(encode_move(from, static_cast<u32>(to), cap, promotion, pawn, fl));
      } else {
        st->push(encode_move(from, static_cast<u32>(to), cap, none, pawn, fl));
      }
    }
  }
  st->list_idx[ply + 1] = st->top;
  return st->top - start;
}

// Castling, quiet piece moves, pushes and under-promotions by a push of
// `side`, appended from list_idx[ply + 1] on (after the captures of the same
// ply); top and list_idx[ply + 1] then hold the new end.
template <class P>
void gen_quiets(move_stack* st, const P* pp, int side, int ply) {
  using namespace gen_detail;
  if (!st->ply_in_range(ply)) return;
  const i32 start = st->list_idx[ply + 1];
  // No room for a full list at this ply: the capture generator has refused it too.
  if (!st->room_from(st->list_idx[ply]) || start < 0 || start > st->capacity() ||
      !is_colour(side)) {
    st->top = start < 0 ? 0 : (start > st->capacity() ? st->capacity() : start);
    st->list_idx[ply + 1] = st->top;
    return;
  }
  st->top = start;
  const P& p = *pp;
  const bool w = side == white;
  const u32 fl = w ? flag_white : 0;
  const side_sets<P> s(p, w);
  const u64 empty = ~p.occupied;
  const int k = p.king_square[side];

  // Castling: only the squares are looked at here.
  static const u64 white_short_path = set_mask[61] | set_mask[62];
  static const u64 white_long_path = set_mask[57] | set_mask[58] | set_mask[59];
  static const u64 black_short_path = set_mask[5] | set_mask[6];
  static const u64 black_long_path = set_mask[1] | set_mask[2] | set_mask[3];
  const u32 cfl = fl | flag_castle;
  if (w && k == 60) {
    if ((s.rooks & set_mask[63]) && (empty & white_short_path) == white_short_path)
      st->push(encode_move(60, 62, none, none, king, cfl));
    if ((s.rooks & set_mask[56]) && (empty & white_long_path) == white_long_path)
      st->push(encode_move(60, 58, none, none, king, cfl));
  } else if (!w && k == 4) {
    if ((s.rooks & set_mask[7]) && (empty & black_short_path) == black_short_path)
      st->push(encode_move(4, 6, none, none, king, cfl));
    if ((s.rooks & set_mask[0]) && (empty & black_long_path) == black_long_path)
      st->push(encode_move(4, 2, none, none, king, cfl));
  }

  add_piece_moves(st, p, s, empty, fl);
  add_targets(st, p, k, king_attacks[k] & empty, king, fl);

  const u64 last = w ? rank8 : rank1;
  u64 single = (w ? (s.pawns >> 8) : (s.pawns << 8)) & empty;
  const int back = w ? 8 : -8;
  while (single) {
    const int to = pop_lsb(&single);
    const u32 from = static_cast<u32>(to + back);
    if (set_mask[to] & last) {
      for (const piece_code promotion : {rook, bishop, knight})
        st->push(encode_move(from, static_cast<u32>(to), none, promotion, pawn, fl));
    } else {
      st->push(encode_move(from, static_cast<u32>(to), none, none, pawn, fl));
    }
  }
  u64 dbl = w ? ((((s.pawns & rank2) >> 8) & empty) >> 8) & empty
              : ((((s.pawns & rank7) << 8) & empty) << 8) & empty;
  while (dbl) {
    const int to = pop_lsb(&dbl);
    st->push(encode_move(static_cast<u32>(to + 2 * back), static_cast<u32>(to), none, none, pawn,
                         fl | flag_double_push));
  }
  st->list_idx[ply + 1] = st->top;
}

// Both generators for one ply: the ply's moves are then
// moves[list_idx[ply]] .. moves[list_idx[ply + 1] - 1].
template <class P>
int gen_all(move_stack* st, const P* p, int side, int ply) {
  gen_captures(st, p, side, ply);
  gen_quiets(st, p, side, ply);
  return st->ply_in_range(ply) ? st->count(ply) : 0;
}

// A position with make_move(m) / unmake_move() and its move stack, as the
// perft walk sees them: each ply's moves are generated at that ply of the stack.
template <class P>
struct stack_walker {
  P& pos;
  move_stack& stack;

  int generate(int ply) { return gen_all(&stack, &pos, static_cast<int>(pos.side), ply); }
  u32 move_at(int ply, int i) const { return stack.moves[stack.first(ply) + i].move; }
  static core::move_parts fields(u32 m) {
    core::move_parts f;
    int flags;
    decode_move(m, &f.from, &f.to, &f.captured, &f.promotion, &f.piece, &flags);
    return f;
  }
  bool make(int, u32 m) { return pos.make_move(m); }
  bool make_legal(int, u32 m) { return pos.make_legal_move(m); }
  void unmake(int) { pos.unmake_move(); }
  bool may_count_unmade() const { return pos.has_room(); }
};

// Legal move sequences `depth` plies deep below the position (1 for depth
// 0), generated at `ply` of the stack and deeper.
template <class P>
std::uint64_t perft_count(P& pos, move_stack& stack, int depth, int ply,
                          bool make_every_leaf = false) {
  stack_walker<P> w{pos, stack};
  return core::perft_leaves(w, depth, ply, make_every_leaf);
}

// The same by kind of move at the last ply.
template <class P>
core::perft_tally perft_tally(P& pos, move_stack& stack, int depth, int ply) {
  stack_walker<P> w{pos, stack};
  return core::perft_tally_below(w, depth, ply);
}

}  // namespace vesk::r161_194a
