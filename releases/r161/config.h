// Vesk.ini of release 1.61, read by the settings routine every release
// shares (core/ini_table.h) against 1.61's own key table, tried in this
// order, each key also matching a longer word that begins with it:
//
//   pawn 1..500, knight 1..500, bishop 1..500, rook 1..1000, queen 1..2000
//     the piece values (a refused value leaves the value as it was);
//   doubled_pawn_penality ... rook_semi_open_file_bonus (fourteen keys)
//     read and not used;
//   hash 8..64, any other value 16      the hash size of the lazy
//                                       initialisation, in megabytes;
//   ponder                              "hard" may switch pondering on
//                                       only when this is 1;
//   diversify                           read and kept, used nowhere;
//   resign 600..50000, any other value 50000
//                                       the resign value of the driver;
//   opening                             the book is used when this is 1.
//
// A missing file says "Vesk.ini not found\nNo Configuration file. Use
// default\n\n" on standard error and changes nothing.
#pragma once
#include <cstdint>
#include <span>

#include "core/ini_table.h"

namespace vesk::r161 {

struct ini_settings {
  std::int32_t pawn;
  std::int32_t knight;
  std::int32_t bishop;
  std::int32_t rook;
  std::int32_t queen;
  std::int32_t hash;       // megabytes
  std::int32_t ponder;     // 1: "hard" may switch pondering on
  std::int32_t diversify;  // kept, used nowhere
  std::int32_t resign;     // the driver resigns at this score or below
  std::int32_t opening;    // 1: the book is used
};

inline constexpr const char* ini_file_name = "Vesk.ini";

// The settings of release 1.61 (program start: every default).
extern ini_settings settings;

std::span<const core::ini_key<ini_settings>> ini_table();
// Every default, the piece values those of the program start.
void set_ini_defaults();
// Reads Vesk.ini: the settings, the piece values and whether the book is
// used.  1 when the file was read, 0 when it is missing.
int read_ini();

}  // namespace vesk::r161
