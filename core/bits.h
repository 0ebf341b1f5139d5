// Squares, bitboards and the bit operations every release shares.
//
// Squares: a8 = 0 ... h8 = 7, a7 = 8, ..., a1 = 56, h1 = 63.  row = sq >> 3
// (row 0 is rank 8), file = sq & 7.  White pawns move toward lower squares.
#pragma once
#include <cstdint>

// For the small board steps of make and unmake, which must become straight-line
// code in their callers whatever the compiler's size heuristics say.
#if defined(__GNUC__)
#define VESK_INLINE [[gnu::always_inline]]
#else
#define VESK_INLINE
#endif

namespace vesk::core {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i32 = std::int32_t;
using bitboard = std::uint64_t;

inline constexpr int no_square = 99;  // what the bit scans answer for an empty set

extern u64 set_mask[64];
extern u64 clear_mask[64];
extern const char* const square_names[64];

inline constexpr u64 file_a_mask = 0x0101010101010101ULL;
inline constexpr u64 file_h_mask = 0x8080808080808080ULL;

void init_masks();

// Writes "0x", the high and the low 32 bits of v as hexadecimal in fields of
// eight (blank-padded), and a newline on standard output.
void print_hex64(u64 v);

// Table-driven scans over the two 32-bit halves (a8 toward h1 order).
inline constexpr i32 lsb_table[32] = {31, 0,  9,  1,  10, 20, 13, 2,  7,  11, 21,
                                      23, 17, 14, 3,  25, 30, 8,  19, 12, 6,  22,
                                      16, 24, 29, 18, 5,  15, 28, 4,  27, 26};

inline int first_bit(const bitboard* b) {
  u32 lo = static_cast<u32>(*b);
  if (lo) return lsb_table[(static_cast<u32>(lo & (0u - lo)) * 0x0E89B2BEu) >> 27];
  u32 hi = static_cast<u32>(*b >> 32);
  if (hi) return 32 + lsb_table[(static_cast<u32>(hi & (0u - hi)) * 0x0E89B2BEu) >> 27];
  return no_square;
}

inline int pop_lsb(bitboard* b) {
  if (*b == 0) return no_square;
  int sq = __builtin_ctzll(*b);  // same answer as first_bit, one instruction
  *b &= *b - 1;
  return sq;
}

inline int pop_count(bitboard b) { return __builtin_popcountll(b); }

// "e2" -> 52: file + 8 x (8 - rank).  -1 when the two characters are not a square.
inline int square_from_text(char file, char rank) {
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
  return (file - 'a') + 8 * (8 - (rank - '0'));
}
// The raw text rule letter - 8 x digit + 351, for callers that test the range themselves.
inline int raw_square_from_text(char file, char rank) {
  return static_cast<int>(static_cast<unsigned char>(file)) -
         8 * static_cast<int>(static_cast<unsigned char>(rank)) + 351;
}

}  // namespace vesk::core
