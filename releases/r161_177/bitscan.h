// Bit scans of releases 1.61 to 1.77: the lowest or highest set square of a
// bitboard, -1 for an empty set, read from two 65,536-entry tables of
// 16-bit chunks.
//
// Not to be confused with core::first_bit of the newer releases, which takes
// a pointer and answers 99 for an empty set.  These take the bitboard by
// value, live only in this namespace, and the pointer forms are deleted
// here, so a call written for one family cannot compile against the other:
// inside vesk::r177 (or with both namespaces brought in by using
// directives) first_bit(&b) does not compile.
#pragma once
#include <array>
#include <cstdint>

namespace vesk::r161_177 {

using i16 = std::int16_t;
using u64 = std::uint64_t;

// Entry v (1..65535): bit index 0..15 of the lowest (first_bit_table) or
// highest (last_bit_table) set bit of v.  Entry 0 holds -49 and -1, so that
// a scan of an empty set ends at -1 (-49 + 48, or -1 + 0).
extern const std::array<signed char, 65536> first_bit_table;
extern const std::array<signed char, 65536> last_bit_table;

// Lowest set square of b (a8 = 0), -1 when b is empty.
inline i16 first_bit(u64 b) {
  const unsigned c0 = static_cast<unsigned>(b & 0xFFFF);
  if (c0) return first_bit_table[c0];
  const unsigned c1 = static_cast<unsigned>((b >> 16) & 0xFFFF);
  if (c1) return static_cast<i16>(first_bit_table[c1] + 16);
  const unsigned c2 = static_cast<unsigned>((b >> 32) & 0xFFFF);
  if (c2) return static_cast<i16>(first_bit_table[c2] + 32);
  return static_cast<i16>(first_bit_table[static_cast<unsigned>(b >> 48)] + 48);
}

// Highest set square of b (h1 = 63), -1 when b is empty.
inline i16 last_bit(u64 b) {
  const unsigned c3 = static_cast<unsigned>(b >> 48);
  if (c3) return static_cast<i16>(last_bit_table[c3] + 48);
  const unsigned c2 = static_cast<unsigned>((b >> 32) & 0xFFFF);
  if (c2) return static_cast<i16>(last_bit_table[c2] + 32);
  const unsigned c1 = static_cast<unsigned>((b >> 16) & 0xFFFF);
  if (c1) return static_cast<i16>(last_bit_table[c1] + 16);
  return last_bit_table[static_cast<unsigned>(b & 0xFFFF)];
}

// The scans of the newer releases take a pointer: never these.
int first_bit(const u64*) = delete;
int last_bit(const u64*) = delete;
int first_bit(u64*) = delete;
int last_bit(u64*) = delete;

}  // namespace vesk::r161_177
