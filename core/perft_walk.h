// The perft walk shared by the bitboard releases: every move of the inner
// plies is made and taken back with the release's own make and unmake; at
// the last ply the moves are only counted, each tested for legality without
// being made where the pins and checkers of the position (core/legality.h)
// or the squares the enemy attacks tell it.  The counts are those of making
// every move.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <string>

#include "core/attacks.h"
#include "core/board_ops.h"
#include "core/legality.h"
#include "platform/output.h"

namespace vesk::core {

// The walk below the position of a walker W, which gives
//   pos                                the position
//   int generate(int ply)              the pseudo-legal moves at that ply, their count
//   u32 move_at(int ply, int i)        the i-th of them
//   move_parts fields(u32 m)
//   bool make(int ply, u32 m)          the release's make_move (false: refused)
//   bool make_legal(int ply, u32 m)    the same for a move known to be legal
//                                      (the king is not tested after it)
//   void unmake(int ply)               the release's unmake_move
//   bool may_count_unmade() const      false when make would refuse moves for
//                                      want of room, so every move must be made
// count(ply, m, fields, en_passant) is called for every legal move at every ply
// from `ply` to ply + depth - 1.  With make_every_leaf the moves of the last
// ply are made and taken back too (the counts are the same; the board's own
// speed is what it measures).
//
// The pins and checkers of each position tell the legality of a move of a
// man other than the king that does not take en passant: such a move is
// legal when it goes where a check is met (anywhere, not in check) and, if
// pinned, along its pin; the others are not made.  King moves, castling
// and en passant are made and tested; at the last ply out of no check a
// king step is legal when its square is not attacked.
template <class W, class Count>
void perft_walk(W& w, int depth, int ply, Count& count, bool make_every_leaf = false) {
  if (depth <= 0) return;
  auto& p = w.pos;
  const int n = w.generate(ply);
  const int us = static_cast<int>(p.side);
  const int them = opponent(us);
  const king_safety_filter safety = king_safety_filter::of(p);
  if (depth == 1 && !make_every_leaf && w.may_count_unmade() && safety.king >= 0 &&
      !safety.checkers) {
    for (int i = 0; i < n; ++i) {
      const u32 m = w.move_at(ply, i);
      const move_parts f = w.fields(m);
      const bool ep = takes_en_passant(p, f);
      bool legal;
      if (ep || is_castling(f.piece, us, f.from, f.to)) {
        legal = w.make(ply, m);
        if (legal) w.unmake(ply);
      } else if (f.piece == king) {
        legal = !is_attacked(p, f.to, them);
      } else {
        legal = safety.keeps_king_safe(f.from, f.to);
      }
      if (legal) count(ply, m, f, ep);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const u32 m = w.move_at(ply, i);
    const move_parts f = w.fields(m);
    const bool ep = takes_en_passant(p, f);
    const bool told = !ep && f.piece != king && safety.king >= 0;
    if (told && !safety.keeps_king_safe(f.from, f.to)) continue;
    if (!(told ? w.make_legal(ply, m) : w.make(ply, m))) continue;
    count(ply, m, f, ep);
    if (depth > 1) perft_walk(w, depth - 1, ply + 1, count, make_every_leaf);
    w.unmake(ply);
  }
}

// The moves `depth` plies below the walker's position (depth 1 or more),
// by kind: every legal move at the last ply, and those among them that
// capture (en passant included), take en passant, promote and castle.
struct perft_tally {
  std::uint64_t moves, captures, en_passant, promotions, castles;

  // One more legal move: a king moving two files is a castling.
  void add(const move_parts& f, bool took_en_passant) {
    ++moves;
    captures += f.captured != 0;
    en_passant += took_en_passant;
    promotions += f.promotion != 0;
    castles += f.piece == king && (f.to - f.from == 2 || f.from - f.to == 2);
  }
};
template <class W>
perft_tally perft_tally_below(W& w, int depth, int ply, bool make_every_leaf = false) {
  perft_tally t{};
  const int last = ply + depth - 1;
  auto count = [&t, last](int at, u32, const move_parts& f, bool en_passant) {
    if (at == last) t.add(f, en_passant);
  };
  perft_walk(w, depth, ply, count, make_every_leaf);
  return t;
}

// The counters of a perft command: the moves of every ply by kind, and the
// depth of the last command.  Releases index them from 0 (2.00) or from 1
// (1.61 to 1.85: by the ply after the move).
struct perft_counters {
  static constexpr int plies = 10;
  perft_tally at[plies];
  int depth;
  void clear() { *this = perft_counters{}; }
};

// The table of a perft command for depths 1 .. c.depth: with the heading and
// a column a kind of move (by_kind), else the moves alone; depth d is
// counter d - 1 + first.
inline std::string perft_table(const perft_counters& c, int first, bool by_kind) {
  std::string s;
  if (by_kind) s = "depth          moves   captures en_passant  promotion     castle\n";
  for (int d = 1; d <= c.depth && d - 1 + first < perft_counters::plies; ++d) {
    const perft_tally& t = c.at[d - 1 + first];
    if (by_kind)
      s += platform::format("perft(%d): %10" PRIu64 " %10" PRIu64 " %10" PRIu64 " %10" PRIu64
                            " %10" PRIu64 "\n",
                            d, t.moves, t.captures, t.en_passant, t.promotions, t.castles);
    else
      s += platform::format("perft(%d): %" PRIu64 "\n", d, t.moves);
  }
  return s;
}

// The leaves alone (1 for depth 0).
template <class W>
std::uint64_t perft_leaves(W& w, int depth, int ply, bool make_every_leaf = false) {
  if (depth <= 0) return 1;
  std::uint64_t leaves = 0;
  const int last = ply + depth - 1;
  auto count = [&leaves, last](int at, u32, const move_parts&, bool) { leaves += at == last; };
  perft_walk(w, depth, ply, count, make_every_leaf);
  return leaves;
}

}  // namespace vesk::core
