// Bit scans of releases 1.61 to 1.77: the lowest or highest set square of a
// bitboard, -1 for an empty set.  The scans are single instructions where
// the processor has them (the compiler's bit-scan builtins); the two
// 65,536-entry tables of 16-bit chunks these releases keep give the same
// answers and are what the tests hold the scans to.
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
inline i16 first_bit(u64 b) { return b ? static_cast<i16>(__builtin_ctzll(b)) : i16{-1}; }

// Highest set square of b (h1 = 63), -1 when b is empty.
inline i16 last_bit(u64 b) { return b ? static_cast<i16>(63 - __builtin_clzll(b)) : i16{-1}; }

// The scans of the newer releases take a pointer: never these.
int first_bit(const u64*) = delete;
int last_bit(const u64*) = delete;
int first_bit(u64*) = delete;
int last_bit(u64*) = delete;

}  // namespace vesk::r161_177
