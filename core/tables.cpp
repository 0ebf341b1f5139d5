/*
 * Fills the step, leaper, sliding and line tables that the lookups in the header read. They grow
 * from king_steps: knight jumps chain two of its steps, and the sliding and line tables walk it
 * until it gives -1. build_attack_tables runs the stages in a working order, once; the sliding and
 * line stages need set_mask and king_steps filled beforehand.
 */
#include "core/tables.h"

#include <cstdlib>

namespace vesk::core {

signed char king_steps[8][64];
signed char knight_steps[8][64];
u64 knight_attacks[64];
u64 king_attacks[64];
u64 rank_attacks[64][256];
u64 file_attacks[64][256];
u64 diag_a8h1_attacks[64][256];
u64 diag_a1h8_attacks[64][256];
i32 rot90_index[64];
i32 rot45l_index[64];
i32 rot45r_index[64];
u64 rook_rays[64];
u64 bishop_rays[64];
u64 squares_between[64][64];
u64 line_through[64][64];

namespace {

bool g_built = false;

// One sliding table: for every square and every occupancy byte of its line,
// walk both directions up to and including the first occupied square.
// Entries whose byte lacks the piece's own square stay empty.
void init_line(u64 table[64][256], const i32* shift, const i32* len, const i32* map, int dir1,
               int dir2) {
  for (int s = 0; s < 64; ++s) {
    for (int v = 0; v < 256; ++v) {
      // A diagonal shorter than eight squares owns only its low bits; the bits above belong to the
      // next diagonals. Masking gives the index the lookups use, so several v rewrite one entry
      // with the same value.
      const int vv = len ? (v & len_mask[len[s]]) : v;
      u64 marked = 0;
      u64 bits = static_cast<u64>(vv) << shift[s];
      while (bits) {
        const int b = __builtin_ctzll(bits);
        bits &= bits - 1;
        marked |= set_mask[map ? map[b] : b];
      }
      if (!(marked & set_mask[s])) continue;
      u64 att = 0;
      for (int dir : {dir1, dir2}) {
        int t = s;
        for (;;) {
          t = king_steps[dir][t];
          if (t < 0) break;
          att |= set_mask[t];
          // The blocker's square is added before the stop, so a capture on it counts. With s = 0,
          // rank byte 9 marks squares 0 and 3, and the walk yields 1, 2 and 3.
          if (marked & set_mask[t]) break;
        }
      }
      table[s][vv] = att;
    }
  }
}

}  // namespace

void init_king_steps() {
  for (int s = 0; s < 64; ++s)
    for (int d = 0; d < 8; ++d) {
      const int t = s + king_offsets[d];
      // The row and file tests catch wraps around the edge: 7 + 1 = 8 is a valid square but seven
      // files away, so it becomes -1.
      const bool ok = t >= 0 && t <= 63 && std::abs((t >> 3) - (s >> 3)) <= 1 &&
                      std::abs((t & 7) - (s & 7)) <= 1;
      king_steps[d][s] = static_cast<signed char>(ok ? t : -1);
    }
}

void init_knight_steps() {
  init_king_steps();
  for (int s = 0; s < 64; ++s)
    for (int k = 0; k < 8; ++k) {
      // The first step is straight and the second goes further the same way, so a first step off
      // the board means the whole jump is off.
      const int m = king_steps[knight_pairs[k][0]][s];
      const int t = m >= 0 ? king_steps[knight_pairs[k][1]][m] : -1;
      knight_steps[k][s] = static_cast<signed char>(t >= 0 ? t : -1);
    }
}

void init_rank_attacks() { init_line(rank_attacks, rank_shift.data(), nullptr, nullptr, 2, 6); }
void init_file_attacks() {
  init_line(file_attacks, rot90_shift.data(), nullptr, rot90_map.data(), 0, 4);
}
void init_diag_a8h1_attacks() {
  init_line(diag_a8h1_attacks, rot45l_shift.data(), rot45l_len.data(), rot45l_map.data(), 3, 7);
}
void init_diag_a1h8_attacks() {
  init_line(diag_a1h8_attacks, rot45r_shift.data(), rot45r_len.data(), rot45r_map.data(), 1, 5);
}

void init_lines() {
  for (int s = 0; s < 64; ++s) {
    rook_rays[s] = bishop_rays[s] = 0;
    for (int t = 0; t < 64; ++t) squares_between[s][t] = line_through[s][t] = 0;
  }
  // Directions 0..7 of king_steps: even ones along ranks and files, odd ones diagonal.
  for (int s = 0; s < 64; ++s)
    for (int d = 0; d < 8; ++d) {
      const int opposite = (d + 4) & 7;
      u64 ray = 0, back = 0;
      for (int t = king_steps[d][s]; t >= 0; t = king_steps[d][t]) ray |= set_mask[t];
      for (int t = king_steps[opposite][s]; t >= 0; t = king_steps[opposite][t]) back |= set_mask[t];
      (d % 2 == 0 ? rook_rays[s] : bishop_rays[s]) |= ray;
      u64 between = 0;
      for (int t = king_steps[d][s]; t >= 0; t = king_steps[d][t]) {
        // Stored before t joins the set: neighbours get 0, and squares 0 and 3 get 1 and 2.
        squares_between[s][t] = between;
        line_through[s][t] = ray | back | set_mask[s];
        between |= set_mask[t];
      }
    }
}

// Inverts a rotation map: rot90_map[0] is 56, so rot90_index[56] becomes 0.
int index_of(const i32 table[64], i32 value) {
  for (int i = 0; i < 64; ++i)
    if (table[i] == value) return i;
  return -1;
}

void build_attack_tables() {
  if (g_built) return;
  // A zero last mask is taken to mean that the masks are not filled yet.
  if (set_mask[63] == 0) init_masks();
  init_knight_steps();
  g_built = true;
  for (int s = 0; s < 64; ++s) {
    knight_attacks[s] = 0;
    king_attacks[s] = 0;
    for (int k = 0; k < 8; ++k) {
      if (knight_steps[k][s] >= 0) knight_attacks[s] |= set_mask[knight_steps[k][s]];
      if (king_steps[k][s] >= 0) king_attacks[s] |= set_mask[king_steps[k][s]];
    }
  }
  init_rank_attacks();
  init_file_attacks();
  init_diag_a8h1_attacks();
  init_diag_a1h8_attacks();
  init_lines();
  for (int sq = 0; sq < 64; ++sq) {
    rot90_index[sq] = index_of(rot90_map.data(), sq);
    rot45l_index[sq] = index_of(rot45l_map.data(), sq);
    rot45r_index[sq] = index_of(rot45r_map.data(), sq);
  }
}

}  // namespace vesk::core
