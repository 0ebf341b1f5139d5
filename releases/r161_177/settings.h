// Vesk.ini of releases 1.73 and 1.77: the keys of release 1.85 without its
// four scale factors, every piece value and evaluation weight accepting 1 and
// up instead of 0 and up, and some defaults of their own.
//
// The key table is derived from 1.85's (releases/r161_185/settings.h) with exactly
// those differences, so a key that 1.85 reads is read here the same way
// unless a difference names it.  The settings record is 1.85's too: its four
// scale factors are simply never read nor used by these releases.
//
// 1.73 supplies its own ini_release (hash size 128, bitbase directory
// "c:\\chess\\egbb\\", no "egbb path: " line) and keeps its own weights and
// piece values, read with load_settings.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/ini_table.h"
#include "releases/r161_185/settings.h"

namespace vesk::r161_177 {

using ini_weights = r161_185::ini_weights;
using ini_key = core::ini_key<ini_weights>;
using r161_185::ini_file_name;

// What one release sets apart in the shared table.
struct ini_release {
  std::int32_t hash_size;         // default of hash_size
  const char* egbb_directory;     // default of egbb_path
  bool announce_egbb_path;        // print "egbb path: <dir>" after the line
};

// The key table of a release of this family, in 1.85's order.
std::vector<ini_key> make_ini_table(const ini_release& release);

// Every setting of the table to its default, and the piece-value table
// (none, pawn .. king) from the settings.
void store_defaults(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]);
// store_defaults, then Vesk.ini from the working directory; 0 when the file
// cannot be opened (reported on standard error), else 1.
int load_settings(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]);

}  // namespace vesk::r161_177
