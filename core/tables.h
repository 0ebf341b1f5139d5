// Step tables and rotated-bitboard attack tables.  Every release builds the
// same tables; they are built once per process and never freed.
#pragma once
#include <array>

#include "core/bits.h"

namespace vesk::core {

// King step directions 0..7: toward rank 8 first, then clockwise.
inline constexpr int king_offsets[8] = {-8, -7, +1, +9, +8, +7, -1, -9};
// Knight jumps as two king steps.
inline constexpr int knight_pairs[8][2] = {{0, 7}, {0, 1}, {2, 1}, {2, 3},
                                           {4, 3}, {6, 5}, {4, 5}, {6, 7}};

extern signed char king_steps[8][64];
extern signed char knight_steps[8][64];
extern u64 knight_attacks[64];
extern u64 king_attacks[64];
extern u64 rank_attacks[64][256];
extern u64 file_attacks[64][256];
extern u64 diag_a8h1_attacks[64][256];
extern u64 diag_a1h8_attacks[64][256];
extern i32 rot90_index[64];
extern i32 rot45l_index[64];
extern i32 rot45r_index[64];
// Lines on the empty board: the squares a rook (a bishop) on s reaches; for
// two squares on one rank, file or diagonal the squares strictly between
// them and the whole line through both (0 for squares not in line).
extern u64 rook_rays[64];
extern u64 bishop_rays[64];
extern u64 squares_between[64][64];
extern u64 line_through[64][64];

// Constant rotation maps (the square held by each bit of a rotated
// occupancy), the shifts and the diagonal lengths.  They follow from their
// rules: files in consecutive bytes from a1 upward; diagonals of constant
// (file - row) from a1 to h8, each in increasing square order; diagonals of
// constant (file + row) from a8 to h1, each in decreasing square order.
struct rotation_maps {
  std::array<i32, 64> rank_shift{}, rot90_shift{}, rot90_map{};
  std::array<i32, 64> rot45l_map{}, rot45l_shift{}, rot45l_len{};
  std::array<i32, 64> rot45r_map{}, rot45r_shift{}, rot45r_len{};
};

constexpr rotation_maps make_rotation_maps() {
  rotation_maps m{};
  for (int sq = 0; sq < 64; ++sq) {
    m.rank_shift[sq] = 8 * (sq >> 3);
    m.rot90_shift[sq] = 8 * (sq & 7);
  }
  for (int file = 0; file < 8; ++file)
    for (int i = 0; i < 8; ++i) m.rot90_map[8 * file + i] = file + 8 * (7 - i);
  int bit = 0;
  for (int d = -7; d <= 7; ++d) {
    const int first = bit;
    const int len = 8 - (d < 0 ? -d : d);
    for (int sq = 0; sq < 64; ++sq)
      if ((sq & 7) - (sq >> 3) == d) {
        m.rot45l_map[bit++] = sq;
        m.rot45l_shift[sq] = first;
        m.rot45l_len[sq] = len;
      }
  }
  bit = 0;
  for (int s = 0; s <= 14; ++s) {
    const int first = bit;
    const int len = s <= 7 ? s + 1 : 15 - s;
    for (int sq = 63; sq >= 0; --sq)
      if ((sq & 7) + (sq >> 3) == s) {
        m.rot45r_map[bit++] = sq;
        m.rot45r_shift[sq] = first;
        m.rot45r_len[sq] = len;
      }
  }
  return m;
}

inline constexpr rotation_maps rotation = make_rotation_maps();
inline constexpr const std::array<i32, 64>& rank_shift = rotation.rank_shift;
inline constexpr const std::array<i32, 64>& rot90_shift = rotation.rot90_shift;
inline constexpr const std::array<i32, 64>& rot90_map = rotation.rot90_map;
inline constexpr const std::array<i32, 64>& rot45l_map = rotation.rot45l_map;
inline constexpr const std::array<i32, 64>& rot45l_shift = rotation.rot45l_shift;
inline constexpr const std::array<i32, 64>& rot45l_len = rotation.rot45l_len;
inline constexpr const std::array<i32, 64>& rot45r_map = rotation.rot45r_map;
inline constexpr const std::array<i32, 64>& rot45r_shift = rotation.rot45r_shift;
inline constexpr const std::array<i32, 64>& rot45r_len = rotation.rot45r_len;
inline constexpr i32 len_mask[9] = {0, 1, 3, 7, 15, 31, 63, 127, 255};

// Builds every table the first time it is called (set_mask must be filled).
void build_attack_tables();
void init_king_steps();
void init_knight_steps();
void init_rank_attacks();
void init_file_attacks();
void init_diag_a8h1_attacks();
void init_diag_a1h8_attacks();
void init_lines();
int index_of(const i32 table[64], i32 value);

// Lookups with the current occupancies.
inline u64 rank_attack(int s, u64 occupied) {
  return rank_attacks[s][(occupied >> rank_shift[s]) & 255];
}
inline u64 file_attack(int s, u64 rl90) { return file_attacks[s][(rl90 >> rot90_shift[s]) & 255]; }
inline u64 diag_a8h1_attack(int s, u64 rl45) {
  return diag_a8h1_attacks[s][(rl45 >> rot45l_shift[s]) & static_cast<u64>(len_mask[rot45l_len[s]])];
}
inline u64 diag_a1h8_attack(int s, u64 rr45) {
  return diag_a1h8_attacks[s][(rr45 >> rot45r_shift[s]) & static_cast<u64>(len_mask[rot45r_len[s]])];
}

// Any record with `occupied`, `occupied_rl90`, `occupied_rl45` and `occupied_rr45`.
template <class P>
inline u64 rook_attacks_of(const P& p, int s) {
  return rank_attack(s, p.occupied) | file_attack(s, p.occupied_rl90);
}
template <class P>
inline u64 bishop_attacks_of(const P& p, int s) {
  return diag_a8h1_attack(s, p.occupied_rl45) | diag_a1h8_attack(s, p.occupied_rr45);
}
template <class P>
inline u64 queen_attacks_of(const P& p, int s) {
  return rook_attacks_of(p, s) | bishop_attacks_of(p, s);
}

}  // namespace vesk::core
