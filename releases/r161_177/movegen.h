// Pseudo-legal move generation of releases 1.61 to 1.77, into the move stack.
//
// The moves, their groups and the group order are those of releases 1.85
// and 1.94a (releases/r161_194a/movegen.h): captures are knights, bishops,
// rooks, queens, king, queen promotions by a push, en passant, then pawn
// captures toward the lower file and toward the higher file; quiet moves are
// castling, knights, bishops, rooks, queens, king, single pushes (with the
// under-promotions) and double pushes.  What differs is the order of the
// squares inside a group, because these releases walk sets with first_bit
// (lowest square first) and last_bit (highest first):
//
//                            White                      Black
//   piece moves              pieces high->low,          pieces low->high,
//   (knight .. queen)        targets low->high          targets high->low
//   king captures            low->high                  high->low
//   king quiet moves         high->low                  low->high
//   pushes, promotions       by target, low->high       by target, high->low
//   pawn captures            both groups low->high      lower-file group low->high,
//                                                       higher-file group high->low
//
// (squares numbered a8 = 0 .. h1 = 63).  The order decides which of two
// moves with equal ordering scores the search tries first.
//
// The generators are written over a move-word policy `Word`, which encodes
// each move and carries the two rules where releases 1.61 and 1.73 differ:
//   Word::encode(from, to, captured, promotion, piece, side, kind) -> u32
//   Word::castle_path_own_pieces_only   castling candidates look only at
//                                       the mover's own pieces on the path
//   Word::black_high_file_captures_descending
//                                       Black's captures toward the higher
//                                       file run from the highest target
// r161_194a::bitfield_word is the policy of 1.77.  Neither generator tests
// legality: make_move refuses a move that leaves the king attacked and
// castling without the right, through pieces or through check.
#pragma once
#include "core/board_ops.h"
#include "core/tables.h"
#include "releases/r161_177/bitscan.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_177 {

using core::clear_mask;
using core::i32;
using core::set_mask;
using core::u32;
using r161_194a::move_stack;
using r161_194a::move_word;

using core::move_kind;

namespace gen_detail {

inline constexpr u64 rank8 = 0x00000000000000FFULL;
inline constexpr u64 rank7 = 0x000000000000FF00ULL;
inline constexpr u64 rank2 = 0x00FF000000000000ULL;
inline constexpr u64 rank1 = 0xFF00000000000000ULL;
inline constexpr u64 file_a = 0x0101010101010101ULL;
inline constexpr u64 file_h = 0x8080808080808080ULL;

// The squares between king and rook of the four castlings.
inline constexpr u64 path_f1g1 = (1ULL << 61) | (1ULL << 62);
inline constexpr u64 path_b1d1 = (1ULL << 57) | (1ULL << 58) | (1ULL << 59);
inline constexpr u64 path_f8g8 = (1ULL << 5) | (1ULL << 6);
inline constexpr u64 path_b8d8 = (1ULL << 1) | (1ULL << 2) | (1ULL << 3);

// Calls f for every square of the set, lowest first (up) or highest first.
template <class F>
inline void walk(u64 set, bool up, F&& f) {
  while (set) {
    const int sq = up ? first_bit(set) : last_bit(set);
    set &= clear_mask[sq];
    f(sq);
  }
}

using core::side_sets;

// Knights, bishops, rooks and queens of one side onto `dests`: pieces
// walked in one direction, each piece's targets in the other.
template <class P, class Add>
inline void piece_moves(const P& p, const side_sets<P>& s, u64 dests, bool pieces_up, Add&& add) {
  const bool targets_up = !pieces_up;
  walk(s.knights, pieces_up, [&](int from) {
    walk(core::knight_attacks[from] & dests, targets_up, [&](int to) { add(from, to, 2); });
  });
  walk(s.bishops, pieces_up, [&](int from) {
    walk(core::bishop_attacks_of(p, from) & dests, targets_up, [&](int to) { add(from, to, 3); });
  });
  walk(s.rooks, pieces_up, [&](int from) {
    walk(core::rook_attacks_of(p, from) & dests, targets_up, [&](int to) { add(from, to, 4); });
  });
  walk(s.queens, pieces_up, [&](int from) {
    walk(core::queen_attacks_of(p, from) & dests, targets_up, [&](int to) { add(from, to, 5); });
  });
}

}  // namespace gen_detail

// Captures (their king excepted), queen promotions by a push and en-passant
// captures of `side` (1 White, 0 Black), written from list_idx[ply] on.
// Afterwards top and list_idx[ply + 1] hold the end.  Another side value
// writes nothing.  Returns the number of moves written.
template <class Word, class P>
int gen_captures(move_stack* st, const P* pp, int side, int ply) {
  using namespace gen_detail;
  if (!st->ply_in_range(ply)) return 0;
  const i32 start = st->list_idx[ply];
  if (!st->room_from(start) || (side != 0 && side != 1)) {
    st->top = start < 0 ? 0 : (start > st->capacity() ? st->capacity() : start);
    st->list_idx[ply + 1] = st->top;
    return 0;
  }
  st->top = start;
  const P& p = *pp;
  const bool w = side == 1;
  const side_sets<P> s(p, w);
  const u64 targets = s.theirs & clear_mask[p.king_square[w ? 0 : 1]];
  const u64 empty = ~p.occupied;
  const auto add = [&](int from, int to, int captured, int promotion, int piece, move_kind kind) {
    st->push(Word::encode(from, to, captured, promotion, piece, side, kind));
  };

  // White walks its pieces down and their targets up; Black the other way.
  piece_moves(p, s, targets, !w, [&](int from, int to, int piece) {
    add(from, to, p.board[to], 0, piece, move_kind::plain);
  });
  {
    const int k = p.king_square[side];
    walk(core::king_attacks[k] & targets, w,
         [&](int to) { add(k, to, p.board[to], 0, 6, move_kind::plain); });
  }

  // Queen promotions by a push.
  const u64 promote = w ? ((s.pawns >> 8) & empty & rank8) : ((s.pawns << 8) & empty & rank1);
  walk(promote, w, [&](int to) { add(w ? to + 8 : to - 8, to, 0, 5, 1, move_kind::plain); });

  // En passant: only onto an empty square of the right rank with their pawn behind it.
  const int ep = p.ep_square;
  if (ep >= 0 && ep < 64 && p.board[ep] == 0) {
    const int file = ep & 7;
    if (w && (ep >> 3) == 2 && p.board[ep + 8] == 1 && p.color[ep + 8] == 0) {
      if (file != 7 && (s.pawns & set_mask[ep + 9])) add(ep + 9, ep, 1, 0, 1, move_kind::en_passant);
      if (file != 0 && (s.pawns & set_mask[ep + 7])) add(ep + 7, ep, 1, 0, 1, move_kind::en_passant);
    } else if (!w && (ep >> 3) == 5 && p.board[ep - 8] == 1 && p.color[ep - 8] == 1) {
      if (file != 7 && (s.pawns & set_mask[ep - 7])) add(ep - 7, ep, 1, 0, 1, move_kind::en_passant);
      if (file != 0 && (s.pawns & set_mask[ep - 9])) add(ep - 9, ep, 1, 0, 1, move_kind::en_passant);
    }
  }

  // Pawn captures toward the lower file, then toward the higher file.
  const u64 last = w ? rank8 : rank1;
  const auto pawn_captures = [&](u64 dests, int back, bool up) {
    walk(dests & targets, up, [&](int to) {
      const int from = to + back;
      const int captured = p.board[to];
      if (set_mask[to] & last) {
        for (const int promotion : {5, 4, 3, 2}) add(from, to, captured, promotion, 1, move_kind::plain);
      } else {
        add(from, to, captured, 0, 1, move_kind::plain);
      }
    });
  };
  if (w) {
    pawn_captures((s.pawns & ~file_a) >> 9, 9, true);
    pawn_captures((s.pawns & ~file_h) >> 7, 7, true);
  } else {
    pawn_captures((s.pawns & ~file_a) << 7, -7, true);
    pawn_captures((s.pawns & ~file_h) << 9, -9, !Word::black_high_file_captures_descending);
  }
  st->list_idx[ply + 1] = st->top;
  return st->top - start;
}

// Castling candidates, quiet piece moves, pushes and under-promotions by a
// push of `side`, appended from list_idx[ply + 1] on (after the captures of
// the same ply); top and list_idx[ply + 1] then hold the new end.
template <class Word, class P>
void gen_quiets(move_stack* st, const P* pp, int side, int ply) {
  using namespace gen_detail;
  if (!st->ply_in_range(ply)) return;
  const i32 start = st->list_idx[ply + 1];
  // No room for a full list at this ply: the capture generator has refused it too.
  if (!st->room_from(st->list_idx[ply]) || start < 0 || start > st->capacity() ||
      (side != 0 && side != 1)) {
    st->top = start < 0 ? 0 : (start > st->capacity() ? st->capacity() : start);
    st->list_idx[ply + 1] = st->top;
    return;
  }
  st->top = start;
  const P& p = *pp;
  const bool w = side == 1;
  const side_sets<P> s(p, w);
  const u64 empty = ~p.occupied;
  const int k = p.king_square[side];
  const auto add = [&](int from, int to, int promotion, int piece, move_kind kind) {
    st->push(Word::encode(from, to, 0, promotion, piece, side, kind));
  };

  // Castling: king on its square, rook in its corner, nothing between them
  // (1.61 and 1.73: none of the mover's own pieces); the rights and attacked
  // squares are make_move's business.
  const u64 blockers = Word::castle_path_own_pieces_only ? s.own : p.occupied;
  if (w && k == 60) {
    if ((s.rooks & set_mask[63]) && !(blockers & path_f1g1)) add(60, 62, 0, 6, move_kind::castle);
    if ((s.rooks & set_mask[56]) && !(blockers & path_b1d1)) add(60, 58, 0, 6, move_kind::castle);
  } else if (!w && k == 4) {
    if ((s.rooks & set_mask[7]) && !(blockers & path_f8g8)) add(4, 6, 0, 6, move_kind::castle);
    if ((s.rooks & set_mask[0]) && !(blockers & path_b8d8)) add(4, 2, 0, 6, move_kind::castle);
  }

  piece_moves(p, s, empty, !w, [&](int from, int to, int piece) {
    add(from, to, 0, piece, move_kind::plain);
  });
  // The king's quiet moves run against its captures: White high->low.
  walk(core::king_attacks[k] & empty, !w, [&](int to) { add(k, to, 0, 6, move_kind::plain); });

  const u64 last = w ? rank8 : rank1;
  const int back = w ? 8 : -8;
  walk((w ? (s.pawns >> 8) : (s.pawns << 8)) & empty, w, [&](int to) {
    if (set_mask[to] & last) {
      for (const int promotion : {4, 3, 2}) add(to + back, to, promotion, 1, move_kind::plain);
    } else {
      add(to + back, to, 0, 1, move_kind::plain);
    }
  });
  const u64 doubles = w ? ((((s.pawns & rank2) >> 8) & empty) >> 8) & empty
                        : ((((s.pawns & rank7) << 8) & empty) << 8) & empty;
  walk(doubles, w, [&](int to) { add(to + 2 * back, to, 0, 1, move_kind::double_push); });
  st->list_idx[ply + 1] = st->top;
}

// Both generators for one ply; returns the number of moves of the ply.
template <class Word, class P>
int gen_all(move_stack* st, const P* p, int side, int ply) {
  gen_captures<Word>(st, p, side, ply);
  gen_quiets<Word>(st, p, side, ply);
  return st->ply_in_range(ply) ? st->count(ply) : 0;
}

}  // namespace vesk::r161_177
