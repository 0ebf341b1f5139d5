// Evaluation terms written over any position record with the 2.00 field
// names, so that the releases that build them share one form:
//   - eval_king_safety_of: 2.00 and 1.94a by phase; 1.85 with
//     its own stage, king tables and weights (king_safety_params);
//   - eval_passers_endgame_of: 2.00 and 1.94a;
//   - eval_passers_by_stage_of: the endgame passed-pawn term of 1.85, 1.77
//     and 1.73 (they differ only in the rank a passer's bonus counts from);
//   - attacks_around_king_of: the attacks on the squares around a king that
//     the king terms of every release count;
//   - eval_pieces_with: the piece term over piece_term_params -- 2.00 and
//     1.94a by phase (eval_pieces_of), 1.85 with its stage tables, weights
//     and mobility, 1.77 and 1.73 with theirs (no seventh-rank bonus, Black's
//     rooks from h1 up; 1.73 a bishop pair without the pawn count);
//     bishop_mobility and queen_mobility serve 1.85 and 1.77.
// All return centipawns from White's point of view and read the pawn_info
// record that the pawn term has just filled for the same position.
#pragma once
#include <array>
#include <cstdlib>

#include "core/attacks.h"
#include "core/material.h"
#include "core/pawns.h"
#include "core/tables.h"

namespace vesk::core {

namespace eval_tables_detail {
inline constexpr i32 knight[8][8] = {
    {-10, -10, -5, -5, -5, -5, -10, -10}, {-7, 0, 3, 5, 5, 3, 0, -7},
    {-5, 3, 8, 6, 6, 8, 3, -5},           {-5, 6, 7, 8, 8, 7, 6, -5},
    {-5, 7, 7, 8, 8, 7, 7, -5},           {-5, 7, 8, 8, 8, 8, 7, -5},
    {-7, 2, 4, 4, 4, 4, 2, -7},           {-10, -7, -5, -5, -5, -5, -5, -10}};
inline constexpr i32 bishop[8][8] = {{0, 0, -5, 0, 0, -5, 0, 0}, {0, 5, 0, 0, 0, 0, 5, 0},
                                     {0, 0, 0, 7, 7, 0, 0, 0},   {0, 7, 7, 8, 8, 7, 7, 0},
                                     {0, 7, 7, 8, 8, 7, 7, 0},   {0, 0, 7, 8, 8, 7, 0, 0},
                                     {0, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 king01[8][8] = {
    {-25, -25, -25, -25, -25, -25, -25, -25}, {-25, -25, -25, -25, -25, -25, -25, -25},
    {-25, -25, -25, -25, -25, -25, -25, -25}, {-25, -25, -25, -25, -25, -25, -25, -25},
    {-25, -25, -25, -25, -25, -25, -25, -25}, {-25, -25, -25, -25, -25, -25, -25, -25},
    {-5, -5, -25, -25, -25, -25, -5, -5},     {10, 10, 10, -15, 0, -15, 10, 10}};
inline constexpr i32 king2[8][8] = {
    {-25, -15, -10, -5, -5, -10, -15, -25}, {-15, 3, 5, 5, 5, 5, 3, -15},
    {-10, 5, 7, 7, 7, 7, 5, -10},           {-5, 5, 9, 11, 11, 9, 5, -5},
    {-5, 5, 9, 11, 11, 9, 5, -5},           {-10, 5, 7, 7, 7, 7, 5, -10},
    {-15, 3, 5, 5, 5, 5, 3, -15},           {-25, -15, -10, -5, -5, -10, -15, -25}};
}  // namespace eval_tables_detail

// White's tables (index = square, a8 = 0); Black reads entry s ^ 56.
inline constexpr square_table knight_pst = table_by_rank(eval_tables_detail::knight);
inline constexpr square_table bishop_pst = table_by_rank(eval_tables_detail::bishop);
inline constexpr square_table king_pst_by_phase[3] = {table_by_rank(eval_tables_detail::king01),
                                                      table_by_rank(eval_tables_detail::king01),
                                                      table_by_rank(eval_tables_detail::king2)};
inline constexpr i32 outpost_value[8] = {4, 5, 5, 4, 3, 6, 6, 3};
inline constexpr i32 minor_imbalance_by_phase[3] = {100, 50, 25};

// The piece-term weights: release 2.00's values; 1.85 fills the same record
// from its Vesk.ini (r185::piece_weights).
struct eval_weights {
  i32 knight_outpost = 2;
  i32 bishop_outpost = 1;
  i32 bishop_pair = 50;
  i32 bishop_trapped = 200;
  i32 rook_seven_rank = 50;
  i32 rook_open_file = 11;
  i32 rook_half_open_file = 9;
  i32 rook_connected = 20;
  i32 rook_boxed = 50;
  i32 opening_bishop_developped = 2;
  i32 opening_knight_developped = 5;
  i32 opening_bishop_exit_blocked = 20;
};

inline int king_distance(int a, int b) {
  const int dr = std::abs((a >> 3) - (b >> 3)), df = std::abs((a & 7) - (b & 7));
  return dr > df ? dr : df;
}
// The squares within two king steps of each square (itself included).
inline constexpr std::array<u64, 64> within_two_steps = [] {
  std::array<u64, 64> t{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int dr = (a >> 3) - (b >> 3), df = (a & 7) - (b & 7);
      if (dr >= -2 && dr <= 2 && df >= -2 && df <= 2) t[static_cast<std::size_t>(a)] |= u64{1} << b;
    }
  return t;
}();
// File bits of the king's file and its neighbours.
inline u8 king_zone_files(int king_sq) {
  const int f = king_sq & 7;
  u32 z = 1u << f;
  if (f > 0) z |= 1u << (f - 1);
  if (f < 7) z |= 1u << (f + 1);
  return static_cast<u8>(z);
}

// ---------------------------------------------------------------- king safety and endgame

struct king_safety_params {
  const i32* king_table = king_pst_by_phase[0].data();  // White orientation
  bool full = true;     // castling state and attacks (2.00: phases 0 and 1)
  bool opening = true;  // the second king_castled without castling rights (2.00: phase 0)
  i32 king_castled = 13;
  i32 king_attack = 21;  // midgame_king_attack
};

inline king_safety_params r200_king_params(int phase) {
  king_safety_params q;
  const int ph = phase < 0 ? 0 : phase > 2 ? 2 : phase;
  q.king_table = king_pst_by_phase[ph].data();
  q.full = ph < 2;
  q.opening = ph == 0;
  return q;
}

// Attacks of colour `attacker` on the squares next to a king on k (up to
// eight, each once): count_attackers summed over them.  Counted from the
// attacking men's side: each piece adds the squares around the king that
// it reaches, the pawns the squares that at least one of them reaches
// (count_attackers counts one pawn a square).
template <class P>
inline int attacks_around_king_of(const P& p, int k, int attacker) {
  if (!is_colour(attacker)) return 0;
  const u64 around = king_attacks[k];
  const bool w = attacker == white;
  const u64 pawns = w ? p.white_pawns : p.black_pawns;
  const u64 pawn_reach = w ? ((pawns & ~file_h_mask) >> 7) | ((pawns & ~file_a_mask) >> 9)
                           : ((pawns & ~file_a_mask) << 7) | ((pawns & ~file_h_mask) << 9);
  int n =
      pop_count(pawn_reach & around) + pop_count(king_attacks[p.king_square[attacker]] & around);
  const auto add = [&](u64 men, auto reach) {
    while (men) n += pop_count(reach(pop_lsb(&men)) & around);
  };
  add(w ? p.white_knights : p.black_knights, [](int q) { return knight_attacks[q]; });
  add(w ? p.white_bishops : p.black_bishops, [&p](int q) { return bishop_attacks_of(p, q); });
  add(w ? p.white_rooks : p.black_rooks, [&p](int q) { return rook_attacks_of(p, q); });
  add(w ? p.white_queens : p.black_queens, [&p](int q) { return queen_attacks_of(p, q); });
  return n;
}

// Attacks by one colour's rooks and queens on the squares around the other
// king, the share of king safety that the heavy pieces add.  The file set
// grows from piece to piece: once one piece has opened the condition every
// later one counts too, and each counting piece adds the full count of
// attacks again.  The pieces are taken in board order (a8 first) for both
// colours, that is from Black's back rank but from White's far side, so the
// term is not colour-symmetric: a White rook on a1 behind a queen that
// opened the condition counts, the mirrored Black rook on a8 is taken before
// the queen and does not.
template <class P>
i32 king_attack_penalty_of(const P& p, const pawn_info_record& info, int attacker, i32 weight) {
  const int defender = opponent(attacker);
  const int k = p.king_square[defender];
  const u8 zone = king_zone_files(k);
  const u8 files_open = static_cast<u8>(info.open_files | info.half_open_files[attacker]);
  u64 pieces =
      attacker == white ? (p.white_rooks | p.white_queens) : (p.black_rooks | p.black_queens);
  u8 files = 0;
  i32 total = 0;
  int attacks = -1;  // counted once, when the first piece counts
  while (pieces) {
    const int s = pop_lsb(&pieces);
    files = static_cast<u8>(files | (1u << (s & 7)));
    if (!((files & files_open & zone) != 0 ||
          (within_two_steps[static_cast<std::size_t>(k) & 63] >> s & 1))) continue;
    if (attacks < 0) attacks = attacks_around_king_of(p, k, attacker);
    total += weight * attacks;
  }
  return total;
}

template <class P>
i32 eval_king_safety_of(const P& p, const pawn_info_record& info, const king_safety_params& q) {
  const int wk = p.king_square[white], bk = p.king_square[black];
  i32 score = q.king_table[wk] - q.king_table[bk ^ 56];
  if (!q.full) return score;

  if (!p.has_castled[white]) {
    score -= q.king_castled;
    if (q.opening && !(p.castle_rights & castle_rights_of(white))) score -= q.king_castled;
  } else if ((wk & 7) >= 5) {
    score += 5 - info.shelter_gaps[white][shelter_king_side];
  } else {
    score -= info.shelter_gaps[white][shelter_queen_side];
  }
  if (!p.has_castled[black]) {
    score += q.king_castled;
    if (q.opening && !(p.castle_rights & castle_rights_of(black))) score += q.king_castled;
  } else if ((bk & 7) >= 5) {
    score += info.shelter_gaps[black][shelter_king_side] - 5;
  } else {
    score += info.shelter_gaps[black][shelter_queen_side];
  }

  score -= king_attack_penalty_of(p, info, black, q.king_attack);
  score += king_attack_penalty_of(p, info, white, q.king_attack);
  return score;
}

struct passer_endgame_params {
  i32 passer_step = 15;
  i32 wrong_bishop = 30;
  i32 rook_pawn_extra = 60;
  i32 unstoppable = 50;
};

// Light square: row + file even (a8 = row 0, file 0).
inline bool light_square(int s) { return (((s >> 3) + (s & 7)) & 1) == 0; }

// Pieces of the endgame passed-pawn terms of 2.00 and 1.85.
// The colour of a side's bishop (1 light, 0 dark) when it has exactly one
// passed pawn and exactly one bishop, else -1.
inline int lone_bishop_colour(u64 passers, u64 bishops) {
  if (pop_count(passers) != 1 || pop_count(bishops) != 1) return -1;
  return light_square(__builtin_ctzll(bishops)) ? 1 : 0;
}
// A passed pawn's bonus counts in full when the pawn is more than four files
// from the defending king, else half.
inline i32 passer_share(i32 base, int file, int king_sq) {
  return std::abs(file - (king_sq & 7)) > 4 ? base : base / 2;
}
// The promotion square of a pawn of colour c on file f.
inline int promotion_square(int c, int file) { return c == white ? file : 56 + file; }
// Whether a lone bishop of that colour (see lone_bishop_colour) cannot cover
// the promotion square.
inline bool wrong_bishop_for(int bishop_colour, int promotion) {
  return bishop_colour >= 0 && (light_square(promotion) ? 1 : 0) != bishop_colour;
}

// eval_passers_endgame (phase 2 only).  An unstoppable passer returns the
// term at once.  White's passed pawns are looked at first and each colour's
// in board order, so after an unstoppable White passer Black's passed pawns
// (and White's later ones) are not looked at; the mirrored position, with the
// colours of the passers swapped, may count them.
template <class P>
i32 eval_passers_endgame_of(const P& p, const pawn_info_record& info,
                            const passer_endgame_params& q = {}) {
  i32 score = 0;
  const bool white_to_move = p.side == static_cast<decltype(p.side)>(white);
  const int wk = p.king_square[white], bk = p.king_square[black];

  u64 passers = info.passers[white];
  if (passers) {
    const int bishop_colour = lone_bishop_colour(passers, p.white_bishops);
    const bool black_bare =
        (p.black_knights | p.black_bishops | p.black_rooks | p.black_queens) == 0;
    int last = -1;
    while (passers) {
      const int s = pop_lsb(&passers);
      last = s;
      const int row = s >> 3, file = s & 7;
      score += passer_share((7 - row) * q.passer_step, file, bk);
      if (black_bare) {
        int steps = row - (white_to_move ? 1 : 0);
        if (row == 6) steps = white_to_move ? 4 : 5;
        if (king_distance(bk, promotion_square(white, file)) > steps + 1)
          return score + q.unstoppable;
      }
      if (bishop_colour >= 0) break;
    }
    if (last >= 0 && wrong_bishop_for(bishop_colour, promotion_square(white, last & 7))) {
      score -= q.wrong_bishop;
      if ((last & 7) == 0 || (last & 7) == 7) score -= q.rook_pawn_extra;
    }
  }

  passers = info.passers[black];
  if (passers) {
    const int bishop_colour = lone_bishop_colour(passers, p.black_bishops);
    const bool white_bare =
        (p.white_knights | p.white_bishops | p.white_rooks | p.white_queens) == 0;
    int last = -1;
    while (passers) {
      const int s = pop_lsb(&passers);
      last = s;
      const int row = s >> 3, file = s & 7;
      score -= passer_share(row * q.passer_step, file, wk);
      if (white_bare) {
        int steps = 7 - row - (white_to_move ? 0 : 1);
        if (row == 1) steps = white_to_move ? 5 : 4;
        if (king_distance(wk, promotion_square(black, file)) > steps + 1)
          return score - q.unstoppable;
      }
      if (bishop_colour >= 0) break;
    }
    if (last >= 0 && wrong_bishop_for(bishop_colour, promotion_square(black, last & 7))) {
      score += q.wrong_bishop;
      if ((last & 7) == 0 || (last & 7) == 7) score += q.rook_pawn_extra;
    }
  }
  return score;
}

// The endgame passed-pawn term of 1.85, 1.77 and 1.73 (score from White's
// view; White's passers first, each colour's lowest square first).  A White
// passer on row r (a8 = row 0) is worth v = (top_row - r) x step, a Black one
// (r - (7 - top_row)) x step: 1.85 counts from the rank before promotion
// (top_row 7), 1.77 and 1.73 one rank later (6).  v counts in full when the
// pawn is more than four files from the defending king, else half.  Against
// a king without knights, bishops, rooks or queens that cannot reach the
// promotion square in time (rows to go <= king distance + 1), White's passer
// gains half its value again, Black's its whole value.  A lone bishop beside
// a lone passer: a White one of the other colour than the promotion square
// costs 30, and 30 more on a rook file; a Black one of the other colour
// gains 30, and on a rook file 60 whatever its colour.  So the term is not
// colour-symmetric in those two cases, as the releases have it.
template <class P>
i32 eval_passers_by_stage_of(const P& p, const pawn_info_record& info, i32 step, int top_row = 7) {
  constexpr i32 wrong_bishop = 30;
  const int wk = p.king_square[white], bk = p.king_square[black];
  i32 s = 0;
  {
    const int bishop = lone_bishop_colour(info.passers[white], p.white_bishops);
    const bool black_bare =
        (p.black_knights | p.black_bishops | p.black_rooks | p.black_queens) == 0;
    for (u64 set = info.passers[white]; set;) {
      const int sq = pop_lsb(&set);
      const int r = sq >> 3, f = sq & 7;
      const i32 v = (top_row - r) * step;
      s += passer_share(v, f, bk);
      if (black_bare && r <= king_distance(bk, promotion_square(white, f)) + 1) s += v / 2;
      if (wrong_bishop_for(bishop, promotion_square(white, f))) {
        s -= wrong_bishop;
        if (f == 0 || f == 7) s -= wrong_bishop;
      }
    }
  }
  {
    const int bishop = lone_bishop_colour(info.passers[black], p.black_bishops);
    const bool white_bare =
        (p.white_knights | p.white_bishops | p.white_rooks | p.white_queens) == 0;
    for (u64 set = info.passers[black]; set;) {
      const int sq = pop_lsb(&set);
      const int r = sq >> 3, f = sq & 7;
      const i32 v = (r - (7 - top_row)) * step;
      s -= passer_share(v, f, wk);
      if (white_bare && 7 - r <= king_distance(wk, promotion_square(black, f)) + 1) s -= v;
      if (bishop >= 0) {
        if (wrong_bishop_for(bishop, promotion_square(black, f))) s += wrong_bishop;
        if (f == 0 || f == 7) s += 2 * wrong_bishop;
      }
    }
  }
  return s;
}

// ---------------------------------------------------------------- pieces

// Squares a bishop (queen) on s attacks along its lines that do not hold a
// piece of the set `own`.  The attack sets come from the rotated occupancies,
// which hold the piece's own square.
template <class P>
inline int bishop_mobility_of(const P& p, int s, u64 own) {
  return pop_count(bishop_attacks_of(p, s) & ~own);
}
template <class P>
inline int queen_mobility_of(const P& p, int s, u64 own) {
  return pop_count(queen_attacks_of(p, s) & ~own);
}
// bishop_mobility and queen_mobility of 1.85 and 1.77: squares not occupied
// by the piece's own colour.
template <class P>
inline int bishop_mobility(const P& p, int s, int c) {
  return bishop_mobility_of(p, s, c == white ? p.white_occupied : p.black_occupied);
}
template <class P>
inline int queen_mobility(const P& p, int s, int c) {
  return queen_mobility_of(p, s, c == white ? p.white_occupied : p.black_occupied);
}

// The trapped-bishop patterns a colour's bishops meet (0, 1 or 2): a White
// bishop on a7 with Black pawns on b6 and c7, on h7 with Black pawns on g6
// and f7; a Black bishop on a2 with White pawns on b3 and c2, on h2 with
// White pawns on g3 and f2.
template <class P>
inline int trapped_bishop_patterns(const P& p, int c) {
  int n = 0;
  if (c == white) {
    if ((p.white_bishops & set_mask[8]) && (p.black_pawns & set_mask[17]) &&
        (p.black_pawns & set_mask[10]))
      ++n;  // a7 with b6, c7
    if ((p.white_bishops & set_mask[15]) && (p.black_pawns & set_mask[22]) &&
        (p.black_pawns & set_mask[13]))
      ++n;  // h7 with g6, f7
  } else {
    if ((p.black_bishops & set_mask[48]) && (p.white_pawns & set_mask[41]) &&
        (p.white_pawns & set_mask[50]))
      ++n;  // a2 with b3, c2
    if ((p.black_bishops & set_mask[55]) && (p.white_pawns & set_mask[46]) &&
        (p.white_pawns & set_mask[53]))
      ++n;  // h2 with g3, f2
  }
  return n;
}

// What the piece term of a release reads besides the position.  Tables are
// White's (index = square, a8 = 0); Black reads entry s ^ 56.
struct piece_term_params {
  const i32* knight_table = knight_pst.data();
  const i32* bishop_table = bishop_pst.data();
  const i32* rook_table = nullptr;   // 2.00: rooks have no table
  const i32* queen_table = nullptr;  // 2.00: queens add nothing
  bool outposts = true;              // knight and bishop outposts, boxed rooks
  bool development = true;           // undeveloped and blocked minor pieces
  bool trapped_per_bishop = true;    // 2.00: the patterns once per bishop, in this term
  bool bishop_mobility = false;      // + bishop_mobility / 2 per bishop
  bool queen_mobility = false;       // + queen_mobility / 2 per queen
  i32 imbalance = 100;               // minor piece against three pawns
  bool pair_counts_pawns = true;     // the pair gains bishop_pair - pawns (1.73: bishop_pair)
  bool black_rooks_from_h1 = false;  // 1.77, 1.73: Black's rooks highest square first
  eval_weights w{};
};

// The 2.00 piece term for a phase 0..2: outposts and boxed rooks in phases
// 0 and 1, development in phase 0, imbalance 100 >> phase.
inline piece_term_params r200_piece_params(int phase, const eval_weights& w = {}) {
  const int ph = phase < 0 ? 0 : phase > 2 ? 2 : phase;
  piece_term_params q;
  q.outposts = ph < 2;
  q.development = ph == 0;
  q.imbalance = minor_imbalance_by_phase[ph];
  q.w = w;
  return q;
}

// eval_pieces: White's items minus Black's mirrored items, pieces taken
// lowest square first.
template <class P>
i32 eval_pieces_with(const P& p, const pawn_info_record& info, const piece_term_params& q) {
  const eval_weights& w = q.w;
  const int pawns_on_board = pop_count(p.white_pawns | p.black_pawns);
  i32 score = 0;

  // 1. Knights.
  for (u64 set = p.white_knights; set;) {
    const int s = pop_lsb(&set);
    score += q.knight_table[s];
    if (q.outposts && (info.outposts[white] & set_mask[s]))
      score += w.knight_outpost * outpost_value[s & 7];
  }
  for (u64 set = p.black_knights; set;) {
    const int s = pop_lsb(&set);
    score -= q.knight_table[s ^ 56];
    if (q.outposts && (info.outposts[black] & set_mask[s]))
      score -= w.knight_outpost * outpost_value[s & 7];
  }

  // 2. Bishops; in 2.00 the trapped patterns are tested once per bishop of
  // the colour.
  {
    int n = 0;
    for (u64 set = p.white_bishops; set;) {
      const int s = pop_lsb(&set);
      score += q.bishop_table[s];
      if (++n == 2) score += w.bishop_pair - (q.pair_counts_pawns ? pawns_on_board : 0);
      if (q.outposts && (info.outposts[white] & set_mask[s]))
        score += w.bishop_outpost * outpost_value[s & 7];
      if (q.bishop_mobility) score += bishop_mobility(p, s, white) / 2;
      if (q.trapped_per_bishop) score -= w.bishop_trapped * trapped_bishop_patterns(p, white);
    }
    n = 0;
    for (u64 set = p.black_bishops; set;) {
      const int s = pop_lsb(&set);
      score -= q.bishop_table[s ^ 56];
      if (++n == 2) score -= w.bishop_pair - (q.pair_counts_pawns ? pawns_on_board : 0);
      if (q.outposts && (info.outposts[black] & set_mask[s]))
        score -= w.bishop_outpost * outpost_value[s & 7];
      if (q.bishop_mobility) score -= bishop_mobility(p, s, black) / 2;
      if (q.trapped_per_bishop) score += w.bishop_trapped * trapped_bishop_patterns(p, black);
    }
  }

  // 3. Rooks, in board order (a8 first; with black_rooks_from_h1 Black's
  // from h1 up): with three rooks of a colour that order decides which two
  // are the first and second for rook_connected.
  auto rooks = [&](u64 set, int c) -> i32 {
    const bool from_h1 = c == black && q.black_rooks_from_h1;
    i32 r = 0;
    int n = 0, first_file = -1;
    const int seventh = c == white ? 1 : 6;
    const int back = c == white ? 7 : 0, second = c == white ? 6 : 1;
    const int k = p.king_square[c];
    while (set) {
      int s;
      if (from_h1) {
        s = 63 - __builtin_clzll(set);
        set &= ~set_mask[s];
      } else {
        s = pop_lsb(&set);
      }
      const int file = s & 7, row = s >> 3;
      ++n;
      if (n == 1) first_file = file;
      if (q.rook_table) r += q.rook_table[c == white ? s : s ^ 56];
      if (row == seventh) r += w.rook_seven_rank;
      bool open = false;
      if (info.open_files & (1u << file)) {
        r += w.rook_open_file;
        open = true;
      } else if (info.half_open_files[c] & (1u << file)) {
        r += w.rook_half_open_file;
        open = true;
      }
      if (open && n == 2 && file == first_file) r += w.rook_connected;
      if (q.outposts && (row == back || row == second) && (k >> 3) == back) {
        const int kf = k & 7;
        if ((file >= 5 && kf >= 5 && kf < file) || (file <= 2 && kf > file && kf <= 2))
          r -= w.rook_boxed;
      }
    }
    return r;
  };
  score += rooks(p.white_rooks, white);
  score -= rooks(p.black_rooks, black);

  // 4. Queens (2.00: nothing).
  if (q.queen_table || q.queen_mobility) {
    for (u64 set = p.white_queens; set;) {
      const int s = pop_lsb(&set);
      if (q.queen_table) score += q.queen_table[s];
      if (q.queen_mobility) score += queen_mobility(p, s, white) / 2;
    }
    for (u64 set = p.black_queens; set;) {
      const int s = pop_lsb(&set);
      if (q.queen_table) score -= q.queen_table[s ^ 56];
      if (q.queen_mobility) score -= queen_mobility(p, s, black) / 2;
    }
  }

  // 5. Development.
  if (q.development) {
    const u64 wb = p.white_bishops, wn = p.white_knights, wp = p.white_pawns;
    const u64 bb = p.black_bishops, bn = p.black_knights, bp = p.black_pawns;
    if (wb & set_mask[58]) score -= w.opening_bishop_developped;  // c1
    if (wb & set_mask[61]) score -= w.opening_bishop_developped;  // f1
    if (wn & set_mask[57]) score -= w.opening_knight_developped;  // b1
    if (wn & set_mask[62]) score -= w.opening_knight_developped;  // g1
    if ((wb & (set_mask[51] | set_mask[58])) && (wp & set_mask[44]))
      score -= w.opening_bishop_exit_blocked;  // d2/c1 behind e3
    if ((wb & (set_mask[52] | set_mask[61])) && (wp & set_mask[43]))
      score -= w.opening_bishop_exit_blocked;                    // e2/f1 behind d3
    if (bb & set_mask[2]) score += w.opening_bishop_developped;  // c8
    if (bb & set_mask[5]) score += w.opening_bishop_developped;  // f8
    if (bn & set_mask[1]) score += w.opening_knight_developped;  // b8
    if (bn & set_mask[6]) score += w.opening_knight_developped;  // g8
    if ((bb & (set_mask[11] | set_mask[2])) && (bp & set_mask[20]))
      score += w.opening_bishop_exit_blocked;  // d7/c8 behind e6
    if ((bb & (set_mask[12] | set_mask[5])) && (bp & set_mask[19]))
      score += w.opening_bishop_exit_blocked;  // e7/f8 behind d6
  }

  // 6. Minor piece against three pawns.
  const int w_major = pop_count(p.white_rooks | p.white_queens);
  const int b_major = pop_count(p.black_rooks | p.black_queens);
  if (w_major == b_major) {
    const int w_minor = pop_count(p.white_knights | p.white_bishops);
    const int b_minor = pop_count(p.black_knights | p.black_bishops);
    const int w_pawns = pop_count(p.white_pawns), b_pawns = pop_count(p.black_pawns);
    if (b_minor - w_minor == 1 && w_pawns - b_pawns == 3) score -= q.imbalance;
    if (w_minor - b_minor == 1 && b_pawns - w_pawns == 3) score += q.imbalance;
  }
  return score;
}

// The piece term of 2.00 and 1.94a for a phase 0..2.
template <class P>
i32 eval_pieces_of(const P& p, const pawn_info_record& info, int phase,
                   const eval_weights& w = {}) {
  return eval_pieces_with(p, info, r200_piece_params(phase, w));
}

// The evaluation driver of 2.00 and 1.94a.  A dead draw of the material
// table scores 0.  Material, pawn structure and king safety make a quick
// score that is returned at once when the material class is unknown and it
// lies more than 255 outside the window; then the pieces and, in phase 2,
// the endgame passers are added.  With class_adjustments (2.00) a drawish
// balance is pulled 5 toward 0, and White's score loses 10 both when Black
// can win (class 2) with White to move and when White can win (class 1) with
// Black to move: the second helps the side that cannot win, so the nudge is
// not colour-symmetric.  The terms are called in that order (the later ones
// read what the pawn term published).  The score is from the side to move's
// view.
template <class P, class Pawns, class King, class Pieces, class Passers>
inline i32 evaluate_of(const P& p, const win_verdict& v, i32 alpha, i32 beta,
                       bool class_adjustments, Pawns&& pawns_term, King&& king_term,
                       Pieces&& pieces_term, Passers&& passers_term) {
  if (v.win_class == win_drawish && v.draw_flag) return 0;
  const i32 material = p.material_evaluation[white] - p.material_evaluation[black];
  const i32 pawns = pawns_term();
  const i32 king = king_term();
  const bool white_to_move = p.side == white;
  const i32 quick = king + pawns + material;
  if (v.win_class == win_unknown) {
    const i32 q = white_to_move ? quick : -quick;
    if (q + 255 < alpha || q - 255 > beta) return q;
  }
  i32 score = quick + pieces_term();
  if (p.phase == 2) score += passers_term();
  if (class_adjustments) {
    if (v.draw_flag) {
      if (material > 0)
        score -= 5;
      else if (material < 0)
        score += 5;
    } else if (v.win_class == win_black && white_to_move) {
      score -= 10;
    } else if (v.win_class == win_white && !white_to_move) {
      score -= 10;
    }
  }
  return white_to_move ? score : -score;
}

}  // namespace vesk::core
