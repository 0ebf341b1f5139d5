/*
 * Generates pseudo-legal moves by shifting and masking bitboards. Square 0 is a8 and 63 is h1, so
 * White's pawns move towards lower numbers. gen_captures resets the list and gen_quiets appends to
 * it, so captures have to come first when both are wanted. The attack lookups rely on tables built
 * by the attack_tables constructor, and make_move decides legality afterwards.
 */
#include "releases/r200/movegen.h"

#include "core/tables.h"

namespace vesk::r200 {

namespace {

constexpr u64 rank8 = 0x00000000000000FFULL;
constexpr u64 rank1 = 0xFF00000000000000ULL;
constexpr u64 rank2 = 0x00FF000000000000ULL;
constexpr u64 rank7 = 0x000000000000FF00ULL;

inline void add(move_list* l, u32 from, u32 to, u32 captured, u32 promotion, u32 piece) {
  l->move[l->count++] = encode_move(from, to, captured, promotion, piece);
}

template <class F>
inline void each_piece(u64 set, F f) {
  while (set) f(pop_lsb(&set));
}

// The captured piece is read from the target square, so the same helper serves captures and quiet
// moves: an empty target simply encodes no capture.
inline void add_targets(move_list* l, const position* p, int from, u64 dests, int piece) {
  while (dests) {
    const int to = pop_lsb(&dests);
    add(l, static_cast<u32>(from), static_cast<u32>(to), p->board[to], 0, static_cast<u32>(piece));
  }
}

}  // namespace

attack_tables::attack_tables() { build_attack_tables(); }

int attack_tables::gen_captures(const position* p, move_list* l) const {
  l->count = 0;
  const bool w = p->side == white;
  const int them = w ? black : white;
  // The enemy king's square is taken out, so no generated move captures a king.
  const u64 targets = p->occupied_of(them) & clear_mask[p->king_square[them]];
  const u64 knights = w ? p->white_knights : p->black_knights;
  const u64 bishops = w ? p->white_bishops : p->black_bishops;
  const u64 rooks = w ? p->white_rooks : p->black_rooks;
  const u64 queens = w ? p->white_queens : p->black_queens;
  const u64 pawns = w ? p->white_pawns : p->black_pawns;
  const u64 empty = ~p->occupied;

  each_piece(knights, [&](int s) { add_targets(l, p, s, knight_attacks[s] & targets, knight); });
  each_piece(bishops, [&](int s) { add_targets(l, p, s, bishop_attacks_of(*p, s) & targets, bishop); });
  each_piece(rooks, [&](int s) { add_targets(l, p, s, rook_attacks_of(*p, s) & targets, rook); });
  each_piece(queens, [&](int s) { add_targets(l, p, s, queen_attacks_of(*p, s) & targets, queen); });
  {
    const int k = p->king_square[p->side];
    add_targets(l, p, k, king_attacks[k] & targets, king);
  }

  // Queen promotions by a push.
  u64 promo = w ? ((pawns >> 8) & empty & rank8) : ((pawns << 8) & empty & rank1);
  while (promo) {
    const int to = pop_lsb(&promo);
    add(l, static_cast<u32>(w ? to + 8 : to - 8), static_cast<u32>(to), 0, queen, pawn);
  }

  // En passant: only a real capture (the square empty, their pawn behind it).
  const int ep = p->ep_square;
  if (ep >= 0 && ep < 64 && p->board[ep] == none) {
    const int file = ep & 7;
    // With White to move and ep 20 (e6), their pawn must stand on 28 (e5), and the capturing pawns
    // can stand on 29 (f5) or 27 (d5).
    if (w && (ep >> 3) == 2 && p->board[ep + 8] == pawn && p->color[ep + 8] == black) {
      // The file tests stop the offsets from wrapping: for ep 23 (h6), ep + 9 would be 32, which
      // is a4.
      if (file != 7 && (pawns & set_mask[ep + 9])) add(l, ep + 9, ep, pawn, none, pawn);
      if (file != 0 && (pawns & set_mask[ep + 7])) add(l, ep + 7, ep, pawn, none, pawn);
    } else if (!w && (ep >> 3) == 5 && p->board[ep - 8] == pawn && p->color[ep - 8] == white) {
      if (file != 7 && (pawns & set_mask[ep - 7])) add(l, ep - 7, ep, pawn, none, pawn);
      if (file != 0 && (pawns & set_mask[ep - 9])) add(l, ep - 9, ep, pawn, none, pawn);
    }
  }

  // Pawn captures: toward the a-file first, then toward the h-file.
  const u64 last = w ? rank8 : rank1;
  for (int pass = 0; pass < 2; ++pass) {
    u64 dests;
    int back;  // from = to + back
    if (w) {
      // Clearing the edge file before the shift keeps pawns on the board. Without it a White pawn
      // on a5 (24) would appear to capture on 15, which is h7.
      dests = pass == 0 ? ((pawns & ~file_a_mask) >> 9) : ((pawns & ~file_h_mask) >> 7);
      back = pass == 0 ? 9 : 7;
    } else {
      dests = pass == 0 ? ((pawns & ~file_a_mask) << 7) : ((pawns & ~file_h_mask) << 9);
      back = pass == 0 ? -7 : -9;
    }
    dests &= targets;
    while (dests) {
      const int to = pop_lsb(&dests);
      const u32 from = static_cast<u32>(to + back);
      const u32 cap = p->board[to];
      if (set_mask[to] & last) {
        // A capture onto the last rank gives all four promotions here, unlike a push, whose
        // promotions are split between the two generators.
        add(l, from, to, cap, queen, pawn);
        add(l, from, to, cap, rook, pawn);
        add(l, from, to, cap, bishop, pawn);
        add(l, from, to, cap, knight, pawn);
      } else {
        add(l, from, to, cap, 0, pawn);
      }
    }
  }
  return l->count;
}

int attack_tables::gen_quiets(const position* p, move_list* l) const {
  const bool w = p->side == white;
  const u64 empty = ~p->occupied;
  const u64 knights = w ? p->white_knights : p->black_knights;
  const u64 bishops = w ? p->white_bishops : p->black_bishops;
  const u64 rooks = w ? p->white_rooks : p->black_rooks;
  const u64 queens = w ? p->white_queens : p->black_queens;
  const u64 pawns = w ? p->white_pawns : p->black_pawns;
  const int k = p->king_square[p->side];

  // Castling: only the squares are looked at here; make_move checks rights and attacks.
  static const u64 white_short_path = (1ULL << 61) | (1ULL << 62);
  // The long paths include b1 and b8. The king does not cross them, but the rook does, so they
  // must be empty too.
  static const u64 white_long_path = (1ULL << 57) | (1ULL << 58) | (1ULL << 59);
  static const u64 black_short_path = (1ULL << 5) | (1ULL << 6);
  static const u64 black_long_path = (1ULL << 1) | (1ULL << 2) | (1ULL << 3);
  if (w && k == 60) {
    if ((rooks & set_mask[63]) && (empty & white_short_path) == white_short_path)
      add(l, 60, 62, 0, 0, king);
    if ((rooks & set_mask[56]) && (empty & white_long_path) == white_long_path)
      add(l, 60, 58, 0, 0, king);
  } else if (!w && k == 4) {
    if ((rooks & set_mask[7]) && (empty & black_short_path) == black_short_path)
      add(l, 4, 6, 0, 0, king);
    if ((rooks & set_mask[0]) && (empty & black_long_path) == black_long_path)
      add(l, 4, 2, 0, 0, king);
  }

  each_piece(knights, [&](int s) { add_targets(l, p, s, knight_attacks[s] & empty, knight); });
  each_piece(bishops, [&](int s) { add_targets(l, p, s, bishop_attacks_of(*p, s) & empty, bishop); });
  each_piece(rooks, [&](int s) { add_targets(l, p, s, rook_attacks_of(*p, s) & empty, rook); });
  each_piece(queens, [&](int s) { add_targets(l, p, s, queen_attacks_of(*p, s) & empty, queen); });
  // Squares attacked by the enemy are not excluded; make_move refuses a king step onto one.
  add_targets(l, p, k, king_attacks[k] & empty, king);

  const u64 last = w ? rank8 : rank1;
  u64 single = (w ? (pawns >> 8) : (pawns << 8)) & empty;
  // Added to a destination this gives the origin: a White push to 44 (e3) came from 52 (e2).
  const int back = w ? 8 : -8;
  u64 walk = single;
  while (walk) {
    const int to = pop_lsb(&walk);
    const u32 from = static_cast<u32>(to + back);
    // The queen is left out because gen_captures has already listed that promotion; adding it here
    // would put the same move in the list twice.
    if (set_mask[to] & last) {
      add(l, from, to, 0, rook, pawn);
      add(l, from, to, 0, bishop, pawn);
      add(l, from, to, 0, knight, pawn);
    } else {
      add(l, from, to, 0, 0, pawn);
    }
  }
  // Masking with empty after each step stops a double push from jumping over a piece. A White pawn
  // on 52 (e2) needs both 44 and 36 empty.
  u64 dbl = w ? ((((pawns & rank2) >> 8) & empty) >> 8) & empty
              : ((((pawns & rank7) << 8) & empty) << 8) & empty;
  while (dbl) {
    const int to = pop_lsb(&dbl);
    add(l, static_cast<u32>(to + 2 * back), static_cast<u32>(to), 0, 0, pawn);
  }
  // The count covers the whole list, including captures that were there before the call.
  return l->count;
}

int gen_all(const position* pos, move_list* list) {
  // The static object is constructed on the first call, before any lookup, and reused by later
  // calls.
  static const attack_tables tables;
  tables.gen_captures(pos, list);
  return tables.gen_quiets(pos, list);
}

}  // namespace vesk::r200
