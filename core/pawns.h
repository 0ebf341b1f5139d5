// Pawn-structure evaluation.
//
// Release-neutral (namespace vesk::core): the pawn_info record, the six pawn
// predicates over any position record with white_pawns and black_pawns
// (releases 1.73 to 2.00), the structure term over a parameter set (2.00 and
// 1.94a by phase; 1.85 with its stage tables and weights) and the
// pawn-hash wrapper eval_pawns_of over any pawn-table view (2.00, 1.94a, 1.85).
// The process-wide pawn_info of release 2.00 and its eval_pawns /
// eval_pawn_structure are in releases/r200/pawns.h.
#pragma once
#include <array>

#include "core/bits.h"
#include "core/core_types.h"
#include "core/hash_table.h"

namespace vesk::core {

// The colour codes under the names the evaluation files of 1.77 and 1.85
// use; the shared terms below say black and white.
inline constexpr int pawn_black = black;
inline constexpr int pawn_white = white;

// What the pawn term publishes for the piece, king and endgame terms.
struct pawn_info_record {
  u8 open_files = 0;               // file bits (a = bit 0) of files without pawns
  u8 half_open_files[2] = {0, 0};  // by colour: files without pawns of that colour
  u64 passers[2] = {0, 0};         // by colour
  u64 outposts[2] = {0, 0};        // by colour: outposts for that colour's minor pieces
  u8 shelter_gaps[2][2] = {{0, 0}, {0, 0}};  // by colour, [0] king side, [1] queen side
  u64 isolated_pawns = 0;          // work sets, both colours
  u64 backward_pawns = 0;
};

inline constexpr int shelter_king_side = 0;
inline constexpr int shelter_queen_side = 1;

inline constexpr u64 file_bb(int f) { return file_a_mask << f; }

// Predicate masks, computed at compile time.  [colour][square].
struct pawn_masks {
  u64 doubled[2][64]{};    // same file, 1 to 4 squares behind
  u64 backward[2][64]{};   // neighbouring files, beside or 1 to 3 squares behind
  u64 passer[2][64]{};     // own and neighbouring files, 1 to 4 squares ahead
  u64 connected[2][64]{};  // diagonally behind
  u64 isolani[64]{};       // the whole neighbouring files
  u64 duo[64]{};           // the square toward the h-file
};

constexpr pawn_masks make_pawn_masks() {
  pawn_masks m{};
  for (int s = 0; s < 64; ++s) {
    const int r = s >> 3, f = s & 7;
    auto bit = [](int row, int file) -> u64 {
      if (row < 0 || row > 7 || file < 0 || file > 7) return 0;
      return 1ULL << (row * 8 + file);
    };
    for (int c = 0; c < 2; ++c) {
      const int behind = c == white ? 1 : -1;  // White moves toward row 0
      for (int k = 1; k <= 4; ++k) {
        m.doubled[c][s] |= bit(r + behind * k, f);
        for (int df = -1; df <= 1; ++df) m.passer[c][s] |= bit(r - behind * k, f + df);
      }
      for (int k = 0; k <= 3; ++k) m.backward[c][s] |= bit(r + behind * k, f - 1) | bit(r + behind * k, f + 1);
      m.connected[c][s] = bit(r + behind, f - 1) | bit(r + behind, f + 1);
    }
    if (f > 0) m.isolani[s] |= file_bb(f - 1);
    if (f < 7) m.isolani[s] |= file_bb(f + 1);
    m.duo[s] = bit(r, f + 1);
  }
  return m;
}

inline constexpr pawn_masks pawn_mask_tables = make_pawn_masks();

template <class P>
inline u64 own_pawns(const P& p, int c) {
  return c == white ? p.white_pawns : p.black_pawns;
}
template <class P>
inline u64 enemy_pawns(const P& p, int c) {
  return c == white ? p.black_pawns : p.white_pawns;
}

// Predicates for a pawn of colour c (1 White, 0 Black) on square s.
template <class P>
inline bool pawn_is_doubled(const P& p, int s, int c) {
  return (own_pawns(p, c) & pawn_mask_tables.doubled[c & 1][s]) != 0;
}
template <class P>
inline bool pawn_is_duo(const P& p, int s, int c) {
  return (own_pawns(p, c) & pawn_mask_tables.duo[s]) != 0;
}
// Isolated: no pawn of its own anywhere on the neighbouring files (one mask
// for both colours, whatever the rank).
template <class P>
inline bool pawn_is_isolani(const P& p, int s, int c) {
  return (own_pawns(p, c) & pawn_mask_tables.isolani[s]) == 0;
}
template <class P>
inline bool pawn_is_backward(const P& p, int s, int c) {
  return (own_pawns(p, c) & pawn_mask_tables.backward[c & 1][s]) == 0;
}
template <class P>
inline bool pawn_is_passer(const P& p, int s, int c) {
  return (enemy_pawns(p, c) & pawn_mask_tables.passer[c & 1][s]) == 0;
}
template <class P>
inline bool passer_is_connected(const P& p, int s, int c) {
  return (own_pawns(p, c) & pawn_mask_tables.connected[c & 1][s]) != 0;
}

// Pawn tables, White's orientation (index = square, a8 = 0; Black
// reads entry s ^ 56).
using square_table = std::array<i32, 64>;

constexpr square_table table_by_rank(const i32 (&rows)[8][8]) {  // rows[0] = rank 8
  square_table t{};
  for (int r = 0; r < 8; ++r)
    for (int f = 0; f < 8; ++f) t[r * 8 + f] = rows[r][f];
  return t;
}

namespace pawn_tables_detail {
inline constexpr i32 pst0[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 25, 25, -15, -15, -15}, {0, 0, 0, 10, 10, -10, -10, -10},
                                   {0, 0, 0, -10, -10, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 pst1[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {50, 50, 50, 50, 50, 50, 50, 50},
                                   {20, 20, 20, 25, 25, 20, 20, 25}, {10, 10, 10, 15, 15, 10, 10, 15},
                                   {5, 5, 5, 15, 15, 5, 5, 10},      {3, 3, 3, 5, 5, 3, 3, 5},
                                   {0, 0, 0, -5, -5, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 pst2[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {50, 50, 50, 50, 50, 50, 50, 50},
                                   {30, 30, 30, 30, 30, 30, 30, 30}, {20, 20, 20, 20, 20, 20, 20, 20},
                                   {15, 15, 15, 15, 15, 15, 15, 15}, {10, 10, 9, 3, 3, 8, 10, 10},
                                   {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 doubled[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {12, 11, 10, 11, 11, 10, 11, 12},
                                      {11, 10, 9, 11, 11, 9, 10, 11},   {10, 9, 8, 11, 11, 8, 9, 10},
                                      {7, 6, 5, 8, 8, 5, 6, 7},         {7, 6, 5, 8, 8, 5, 6, 7},
                                      {7, 6, 5, 8, 8, 5, 6, 7},         {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 duo[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {2, 2, 2, 2, 2, 2, 2, 2},
                                  {2, 2, 2, 2, 2, 2, 2, 2},         {2, 2, 2, 2, 2, 2, 2, 2},
                                  {3, 3, 3, 3, 3, 3, 3, 3},         {6, 6, 6, 6, 6, 6, 6, 6},
                                  {10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 isolated[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},           {19, 15, 10, 10, 10, 15, 17, 19},
                                       {19, 15, 10, 10, 10, 15, 17, 19},   {19, 15, 10, 10, 10, 15, 17, 19},
                                       {14, 12, 10, 10, 10, 10, 12, 14},   {14, 12, 10, 10, 10, 10, 12, 14},
                                       {14, 12, 10, 10, 10, 10, 12, 14},   {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 weak_open[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {12, 14, 16, 18, 18, 16, 14, 12},
                                        {12, 14, 16, 18, 18, 16, 14, 12}, {8, 10, 12, 15, 15, 12, 10, 8},
                                        {6, 7, 8, 10, 10, 8, 7, 6},       {6, 7, 8, 10, 10, 8, 7, 6},
                                        {6, 7, 8, 10, 10, 8, 7, 6},       {0, 0, 0, 0, 0, 0, 0, 0}};
}  // namespace pawn_tables_detail

inline constexpr square_table pawn_pst_by_phase[3] = {
    table_by_rank(pawn_tables_detail::pst0), table_by_rank(pawn_tables_detail::pst1),
    table_by_rank(pawn_tables_detail::pst2)};
inline constexpr square_table pawn_doubled_penalty = table_by_rank(pawn_tables_detail::doubled);
inline constexpr square_table pawn_duo_bonus = table_by_rank(pawn_tables_detail::duo);
inline constexpr square_table pawn_isolated_penalty = table_by_rank(pawn_tables_detail::isolated);
inline constexpr square_table pawn_weak_open_penalty = table_by_rank(pawn_tables_detail::weak_open);

// The weights and tables that differ between the releases that build the
// structure term.  Tables are in White's orientation.
struct pawn_structure_params {
  const i32* pawn_pst = pawn_pst_by_phase[0].data();
  const i32* duo_bonus = pawn_duo_bonus.data();
  i32 doubled_extra = 0;  // 1.85: 5
  i32 backward = 5;       // pawn_backward
  i32 passer_step = 15;   // per rank of advance
  i32 connected = 13;     // pawn_connected
  bool shelter = true;    // add the pawn-cover gaps (2.00: not in phase 2)
};

// The 2.00 parameters for a phase 0..2.
inline pawn_structure_params r200_pawn_params(int phase) {
  pawn_structure_params q;
  q.pawn_pst = pawn_pst_by_phase[phase < 0 ? 0 : phase > 2 ? 2 : phase].data();
  q.shelter = phase != 2;
  return q;
}

// Passed-pawn bonus scaled by the opponent's material, as the program
// computes it: (4075.0 - material) x 0.000245398773006135 x bonus, truncated.
inline i32 scaled_passer_bonus(i32 bonus, i32 opponent_material) {
  return static_cast<i32>((4075.0 - opponent_material) * 0.000245398773006135 * bonus);
}

// eval_pawn_structure: the score from White's view; fills the file masks,
// shelter gaps, passers, isolated_pawns and backward_pawns of info (passers
// and the work sets are added to, so the caller clears them first).
template <class P>
i32 eval_pawn_structure_of(const P& p, pawn_info_record& info, const pawn_structure_params& q) {
  i32 score = 0;
  info.open_files = 0;
  info.half_open_files[black] = info.half_open_files[white] = 0;
  info.shelter_gaps[black][shelter_king_side] = info.shelter_gaps[black][shelter_queen_side] = 0;
  info.shelter_gaps[white][shelter_king_side] = info.shelter_gaps[white][shelter_queen_side] = 0;
  const u64 wp = p.white_pawns, bp = p.black_pawns;
  for (int f = 0; f < 8; ++f) {
    const u64 fm = file_bb(f);
    const u8 b = static_cast<u8>(1u << f);
    if (!((wp | bp) & fm)) info.open_files |= b;
    if (!(wp & fm)) info.half_open_files[white] |= b;
    if (!(bp & fm)) info.half_open_files[black] |= b;
  }

  auto weak_gap = [&info](int c, int file) {
    if (file >= 5) ++info.shelter_gaps[c][shelter_king_side];
    else if (file <= 2) ++info.shelter_gaps[c][shelter_queen_side];
  };

  u64 set = wp;
  while (set) {
    const int s = pop_lsb(&set);
    const int row = s >> 3, file = s & 7;
    bool weak = false;
    score += q.pawn_pst[s];
    if (row != 6 && pawn_is_doubled(p, s, white)) {
      score -= q.doubled_extra + pawn_doubled_penalty[s];
      weak = true;
    }
    if (pawn_is_duo(p, s, white)) score += q.duo_bonus[s];
    if (pawn_is_isolani(p, s, white)) {
      info.isolated_pawns |= set_mask[s];
      score -= pawn_isolated_penalty[s] + pawn_weak_open_penalty[s];
      weak = true;
    } else if (pawn_is_backward(p, s, white)) {
      info.backward_pawns |= set_mask[s];
      score -= q.backward;
      if (!(bp & file_bb(file))) score -= 2 * pawn_weak_open_penalty[s];
      weak = true;
    }
    if (weak) weak_gap(white, file);
    if (pawn_is_passer(p, s, white)) {
      info.passers[white] |= set_mask[s];
      i32 bonus = (7 - row) * q.passer_step;
      if (passer_is_connected(p, s, white)) bonus += q.connected;
      score += scaled_passer_bonus(bonus, p.material_evaluation[black]);
    }
  }

  set = bp;
  while (set) {
    const int s = pop_lsb(&set);
    const int m = s ^ 56;  // White's index of the mirrored square
    const int row = s >> 3, file = s & 7;
    bool weak = false;
    score -= q.pawn_pst[m];
    if (row != 1 && pawn_is_doubled(p, s, black)) {
      score += q.doubled_extra + pawn_doubled_penalty[m];
      weak = true;
    }
    if (pawn_is_duo(p, s, black)) score -= q.duo_bonus[m];
    if (pawn_is_isolani(p, s, black)) {
      info.isolated_pawns |= set_mask[s];
      score += pawn_isolated_penalty[m] + pawn_weak_open_penalty[m];
      weak = true;
    } else if (pawn_is_backward(p, s, black)) {
      info.backward_pawns |= set_mask[s];
      score += q.backward;
      if (!(wp & file_bb(file))) score += 2 * pawn_weak_open_penalty[m];
      weak = true;
    }
    if (weak) weak_gap(black, file);
    if (pawn_is_passer(p, s, black)) {
      info.passers[black] |= set_mask[s];
      i32 bonus = row * q.passer_step;
      if (passer_is_connected(p, s, black)) bonus += q.connected;
      score -= scaled_passer_bonus(bonus, p.material_evaluation[white]);
    }
  }

  if (!q.shelter) return score;
  // Pawn cover: {square on the second rank, its gap, square in front, its gap, wing}.
  struct cover {
    int rank2, gap2, rank3, gap3, wing;
  };
  static constexpr cover white_cover[6] = {{53, 12, 45, 6, 0},  {54, 15, 46, 7, 0}, {55, 10, 47, 5, 0},
                                           {48, 8, 40, 4, 1},   {49, 10, 41, 5, 1}, {50, 15, 42, 7, 1}};
  for (const cover& k : white_cover) {
    if (!(wp & set_mask[k.rank2])) {
      info.shelter_gaps[white][k.wing] += static_cast<u8>(k.gap2);
      if (!(wp & set_mask[k.rank3])) info.shelter_gaps[white][k.wing] += static_cast<u8>(k.gap3);
    }
    const int b2 = k.rank2 ^ 56, b3 = k.rank3 ^ 56;  // f7/f6 ... c7/c6
    if (!(bp & set_mask[b2])) {
      info.shelter_gaps[black][k.wing] += static_cast<u8>(k.gap2);
      if (!(bp & set_mask[b3])) info.shelter_gaps[black][k.wing] += static_cast<u8>(k.gap3);
    }
  }
  return score;
}

// eval_pawns: the pawn term from White's view through the pawn hash table of
// the side to move; publishes info.  structure() runs the release's
// structure term on a miss (and on a board without pawns).
template <class P, class Structure>
i32 eval_pawns_of(const P& p, pawn_info_record& info, const pawn_table_view& tables,
                  Structure&& structure) {
  info.passers[black] = info.passers[white] = 0;
  info.outposts[black] = info.outposts[white] = 0;
  info.isolated_pawns = info.backward_pawns = 0;
  if ((p.white_pawns | p.black_pawns) == 0) {
    // Fully cleared record: every file open, no passers or outposts; nothing is stored.
    structure();
    return 0;
  }
  const u32 key_low = static_cast<u32>(p.pawn_key);
  const u32 key_high = static_cast<u32>(p.pawn_key >> 32);
  pawn_hash_entry* e = nullptr;
  const int t = p.side == static_cast<decltype(p.side)>(white) ? 1 : 0;
  if (tables.table[t]) {
    e = &tables.table[t][key_low & tables.mask];
    if (e->key_low == key_low && e->key_high == key_high) {
      info.shelter_gaps[white][0] = e->shelter_gaps[0];
      info.shelter_gaps[white][1] = e->shelter_gaps[1];
      info.shelter_gaps[black][0] = e->shelter_gaps[2];
      info.shelter_gaps[black][1] = e->shelter_gaps[3];
      info.open_files = e->open_files;
      info.half_open_files[white] = e->half_open_files[0];
      info.half_open_files[black] = e->half_open_files[1];
      info.passers[white] = e->passers[0];
      info.passers[black] = e->passers[1];
      info.outposts[white] = e->outposts[0];
      info.outposts[black] = e->outposts[1];
      return e->score;
    }
  }
  const i32 score = structure();
  const u64 weak = info.isolated_pawns | info.backward_pawns;
  info.outposts[white] = (weak & p.black_pawns) << 8;  // in front of Black's weak pawns
  info.outposts[black] = (weak & p.white_pawns) >> 8;  // in front of White's weak pawns
  if (e) {
    e->key_low = key_low;
    e->key_high = key_high;
    e->score = static_cast<i32>(static_cast<i16>(score));
    e->shelter_gaps[0] = info.shelter_gaps[white][0];
    e->shelter_gaps[1] = info.shelter_gaps[white][1];
    e->shelter_gaps[2] = info.shelter_gaps[black][0];
    e->shelter_gaps[3] = info.shelter_gaps[black][1];
    e->open_files = info.open_files;
    e->half_open_files[0] = info.half_open_files[white];
    e->half_open_files[1] = info.half_open_files[black];
    e->passers[0] = info.passers[white];
    e->passers[1] = info.passers[black];
    e->outposts[0] = info.outposts[white];
    e->outposts[1] = info.outposts[black];
  }
  return score;
}

}  // namespace vesk::core
