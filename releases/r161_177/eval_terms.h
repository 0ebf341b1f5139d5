// Evaluation pieces that releases 1.77 and 1.73 share, as templates over
// their position (any record with the bitboard names of the 1.85 record,
// king_square, has_castled, castle_rights and material_evaluation).
//
//   - compute_stage: the stage from the material alone (threshold 5001), at
//     every node of the search, without loading the stage's tables (the root
//     loads them with r161_185::set_stage);
//   - the pawn predicates these two releases have of their own:
//     pawn_is_doubled (an own pawn ahead: the rear pawn of a pair pays),
//     no_enemy_pawn_ahead, is_blocked_by_pawn; pawn_is_duo, pawn_is_isolani,
//     pawn_is_backward, pawn_is_passer and passer_is_connected are the
//     core's (core/pawns.h);
//   - the pawn tables by the pawn's own index (square ^ 56 for White, the
//     square for Black: the index row is the distance from its own first
//     rank);
//   - the outposts: the squares in front of the enemy's isolated or backward
//     pawns inside the box c5-f6 (White's knights and bishops) or c3-f4
//     (Black's);
//   - eval_pawns_through: the pawn-hash wrapper over the release's pawn
//     entry (load_pawn_entry / store_pawn_entry / pawn_entry_matches);
//   - king_attack_of: the attack part of the king term;
//   - piece_params: the core piece term (core/eval_terms.h) as these releases
//     weigh it, with the bishop-pair switch (1.77 subtracts the pawns on the
//     board from the pair's bonus, 1.73 does not);
//   - the endgame passed-pawn term is core::eval_passers_by_stage_of with
//     passer_top_row.
//
// The record the pawn term publishes is core::pawn_info_record (file bits
// with the a-file in bit 0; half_open_files[c] = files without pawns of
// colour c).  1.73 keeps its four shelter counters in its shelter_gaps.
#pragma once
#include "core/eval_terms.h"
#include "core/pawns.h"
#include "releases/r161_185/settings.h"
#include "releases/r161_185/stage.h"

namespace vesk::r161_177 {

// The pawn entries of 1.73 and 1.77 keep their file masks with the a-file in
// bit 0x80; the pawn term's record has it in bit 0.
// A file mask with the a-file in bit 0 as one with the a-file in bit 0x80,
// and back.
constexpr core::u8 reversed_file_bits(core::u8 b) {
  core::u8 r = 0;
  for (int f = 0; f < 8; ++f)
    if (b & (1u << f)) r = static_cast<core::u8>(r | (0x80u >> f));
  return r;
}

using core::i32;
using core::pawn_black;
using core::pawn_info_record;
using core::pawn_white;
using core::square_table;
using core::u32;
using core::u64;
using core::u8;

// ---------------------------------------------------------------- stage

// Sets st.stage from the material of both sides and the castling rights
// (threshold 5001); the working tables stay those of the root.
template <class P>
int compute_stage(const P& p, r161_185::stage_state& st) {
  st.stage = r161_185::stage_of_material(p.material_evaluation[0] + p.material_evaluation[1],
                                     static_cast<u32>(p.castle_rights), r161_185::stage_threshold_177);
  return st.stage;
}

// ---------------------------------------------------------------- pawn predicates

// A pawn's index into the tables below: square ^ 56 for White, the square
// for Black.
constexpr int pawn_index(int s, int c) { return c == pawn_white ? s ^ 56 : s; }
// One step ahead (toward the eighth rank for White, the first for Black).
constexpr int step_ahead(int c) { return c == pawn_white ? -8 : 8; }
// The row a colour's pawns start on (a8 = row 0).
constexpr int start_row(int c) { return c == pawn_white ? 6 : 1; }

struct ahead_masks {
  u64 four[2][64]{};  // [colour][square]: the four squares ahead on the file
  u64 one[2][64]{};   // the square directly ahead
};

constexpr ahead_masks make_ahead_masks() {
  ahead_masks m{};
  for (int s = 0; s < 64; ++s)
    for (int c = 0; c < 2; ++c) {
      const int dr = c == pawn_white ? -1 : 1;
      for (int k = 1; k <= 4; ++k) {
        const int r = (s >> 3) + dr * k;
        if (r < 0 || r > 7) break;
        const u64 bit = 1ULL << (r * 8 + (s & 7));
        m.four[c][s] |= bit;
        if (k == 1) m.one[c][s] = bit;
      }
    }
  return m;
}
inline constexpr ahead_masks ahead_mask_tables = make_ahead_masks();

// An own pawn on one of the four squares ahead: the rear pawn of a doubled
// pair is the doubled one, and pawns five or more rows apart are not.
template <class P>
inline bool pawn_is_doubled(const P& p, int s, int c) {
  return (core::own_pawns(p, c) & ahead_mask_tables.four[c & 1][s]) != 0;
}
// No enemy pawn on the four squares ahead.
template <class P>
inline bool no_enemy_pawn_ahead(const P& p, int s, int c) {
  return (core::enemy_pawns(p, c) & ahead_mask_tables.four[c & 1][s]) == 0;
}
// An enemy pawn on the square directly ahead.
template <class P>
inline bool is_blocked_by_pawn(const P& p, int s, int c) {
  return (core::enemy_pawns(p, c) & ahead_mask_tables.one[c & 1][s]) != 0;
}
using core::passer_is_connected;
using core::pawn_is_backward;
using core::pawn_is_duo;
using core::pawn_is_isolani;
using core::pawn_is_passer;

// ---------------------------------------------------------------- pawn tables

namespace pawn_tables_detail {
// Rows by index row 0..7 (1 = the pawn's start row), files a..h.
inline constexpr i32 doubled[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},     {5, 6, 7, 8, 8, 7, 6, 5},
                                      {5, 6, 7, 8, 8, 7, 6, 5},     {5, 6, 7, 8, 8, 7, 6, 5},
                                      {8, 9, 10, 11, 11, 10, 9, 8}, {8, 9, 10, 11, 11, 10, 9, 8},
                                      {8, 9, 10, 11, 11, 10, 9, 8}, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 isolated[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},           {10, 12, 14, 15, 15, 14, 12, 10}, {10, 12, 14, 15, 15, 14, 12, 10},
    {10, 12, 14, 15, 15, 14, 12, 10},   {15, 17, 19, 20, 20, 19, 17, 15}, {15, 17, 19, 20, 20, 19, 17, 15},
    {15, 17, 19, 20, 20, 19, 17, 15},   {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 backward[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},           {6, 7, 8, 10, 10, 8, 7, 6},       {6, 7, 8, 10, 10, 8, 7, 6},
    {6, 7, 8, 10, 10, 8, 7, 6},         {8, 10, 12, 15, 15, 12, 10, 8},   {12, 14, 16, 18, 18, 16, 14, 12},
    {12, 14, 16, 18, 18, 16, 14, 12},   {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr i32 duo[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},         {2, 2, 2, 2, 2, 2, 2, 2},
                                  {2, 2, 2, 2, 2, 2, 2, 2},         {2, 2, 2, 2, 2, 2, 2, 2},
                                  {3, 3, 3, 3, 3, 3, 3, 3},         {6, 6, 6, 6, 6, 6, 6, 6},
                                  {10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}};
}  // namespace pawn_tables_detail

// Indexed by pawn_index.
inline constexpr square_table doubled_penalty = core::table_by_rank(pawn_tables_detail::doubled);
inline constexpr square_table isolated_penalty = core::table_by_rank(pawn_tables_detail::isolated);
inline constexpr square_table backward_penalty = core::table_by_rank(pawn_tables_detail::backward);
inline constexpr square_table duo_bonus = core::table_by_rank(pawn_tables_detail::duo);

// ---------------------------------------------------------------- outposts and the pawn hash

inline constexpr u64 white_outpost_box = 0x000000003C3C0000ULL;  // c6-f6, c5-f5
inline constexpr u64 black_outpost_box = 0x00003C3C00000000ULL;  // c4-f4, c3-f3

// Outposts from the isolated and backward pawns of the record: White's are
// the squares in front of Black's weak pawns inside c5-f6, Black's those in
// front of White's weak pawns inside c3-f4.  Only the enemy's weaknesses
// count (the work sets hold both colours).
template <class P>
inline void compute_outposts(const P& p, pawn_info_record& info) {
  const u64 weak = info.isolated_pawns | info.backward_pawns;
  info.outposts[pawn_white] = ((weak & p.black_pawns) << 8) & white_outpost_box;
  info.outposts[pawn_black] = ((weak & p.white_pawns) >> 8) & black_outpost_box;
}

// The pawn term through the pawn table of the side to move: clears the
// passers, outposts and work sets; a board without pawns scores 0 with every
// file open (after structure() when structure_without_pawns, which may fill
// more of the record); an entry whose key matches gives its score and
// contents (the work sets stay empty); otherwise structure() runs, the
// outposts follow, and the entry is overwritten.  Without tables nothing is
// cached.
template <class P, class Entry, class Structure>
i32 eval_pawns_through(const P& p, pawn_info_record& info, const core::basic_pawn_table_view<Entry>& tables,
                       Structure&& structure, bool structure_without_pawns = false) {
  info.passers[0] = info.passers[1] = 0;
  info.outposts[0] = info.outposts[1] = 0;
  info.isolated_pawns = info.backward_pawns = 0;
  if ((p.white_pawns | p.black_pawns) == 0) {
    if (structure_without_pawns) structure();
    info.open_files = 0xFF;
    info.half_open_files[0] = info.half_open_files[1] = 0xFF;
    return 0;
  }
  Entry* e = nullptr;
  const int t = p.side == static_cast<decltype(p.side)>(pawn_white) ? 1 : 0;
  if (tables.table[t]) {
    e = &tables.table[t][static_cast<u32>(p.pawn_key) & tables.mask];
    if (pawn_entry_matches(*e, p.pawn_key)) return load_pawn_entry(*e, info);
  }
  const i32 score = structure();
  compute_outposts(p, info);
  if (e) store_pawn_entry(*e, p.pawn_key, score, info);
  return score;
}

// ---------------------------------------------------------------- king attacks

// The attack on the king of the colour other than `attacker`: there is a
// threat when one of the attacker's rooks or queens stands on a file next to
// the king or its own (the king's near files) that has no pawn or no pawn
// of the attacker, or else when the attacker's queen on the lowest square
// is within two king steps.  On a threat the answer is weight x the
// attacks on the squares around the king (0 otherwise); the caller
// subtracts it for an attack on White's king and adds it for Black's.
// With two queens of a colour, "lowest square" picks the one nearer a8
// for both colours, so that case is not colour-symmetric.
template <class P>
i32 king_attack_of(const P& p, const pawn_info_record& info, int attacker, i32 weight) {
  const int k = p.king_square[attacker ^ 1];
  const u64 majors = attacker == pawn_white ? (p.white_rooks | p.white_queens) : (p.black_rooks | p.black_queens);
  u8 files = 0;
  for (int f = 0; f < 8; ++f)
    if (majors & core::file_bb(f)) files = static_cast<u8>(files | (1u << f));
  const u8 open = static_cast<u8>(info.open_files | info.half_open_files[attacker]);
  bool threat = (files & open & core::king_zone_files(k)) != 0;
  if (!threat) {
    const u64 queens = attacker == pawn_white ? p.white_queens : p.black_queens;
    threat = queens != 0 && core::king_distance(__builtin_ctzll(queens), k) < 3;
  }
  return threat ? weight * core::attacks_around_king_of(p, k, attacker) : 0;
}

// ---------------------------------------------------------------- pieces and passers

// The core piece term as 1.77 and 1.73 weigh it, in the current stage with
// its working tables: the stage's tables for every piece, outposts and boxed
// rooks in stages 0 to 2, development in stage 0, bishop mobility / 2, no
// queen mobility and no seventh-rank bonus, 100 >> stage for a minor piece
// against three pawns, Black's rooks from h1 up.  The trapped bishops are
// the driver's.  pair_counts_pawns: 1.77's pair gains bishop_paired - pawns
// on the board, 1.73's bishop_paired.
inline core::piece_term_params piece_params(const r161_185::stage_state& st, const r161_185::ini_weights& w,
                                            bool pair_counts_pawns) {
  core::piece_term_params q;
  q.knight_table = st.white_pst[r161_185::kind_knight].data();
  q.bishop_table = st.white_pst[r161_185::kind_bishop].data();
  q.rook_table = st.white_pst[r161_185::kind_rook].data();
  q.queen_table = st.white_pst[r161_185::kind_queen].data();
  const int stage = st.stage < 0 ? 0 : st.stage > 3 ? 3 : st.stage;
  q.outposts = stage < 3;
  q.development = stage == 0;
  q.trapped_per_bishop = false;
  q.bishop_mobility = true;
  q.queen_mobility = false;
  q.imbalance = 100 >> stage;
  q.pair_counts_pawns = pair_counts_pawns;
  q.black_rooks_from_h1 = true;
  q.w.knight_outpost = w.knight_outpost;
  q.w.bishop_outpost = w.bishop_outpost;
  q.w.bishop_pair = w.bishop_paired;
  q.w.bishop_trapped = w.bishop_trapped;
  q.w.rook_seven_rank = 0;
  q.w.rook_open_file = w.rook_open_file;
  q.w.rook_half_open_file = w.rook_half_open_file;
  q.w.rook_connected = w.rook_connected;
  q.w.rook_boxed = w.rook_boxed;
  q.w.opening_bishop_developped = w.opening_bishop_developped;
  q.w.opening_knight_developped = w.opening_knight_developped;
  q.w.opening_bishop_exit_blocked = w.opening_bishop_exit_blocked;
  return q;
}

// The row a passer's bonus counts from in the endgame term
// (core::eval_passers_by_stage_of): a White passer on row r gains
// (6 - r) x pawn_passer, a Black one (r - 1) x pawn_passer.
inline constexpr int passer_top_row = 6;

}  // namespace vesk::r161_177
