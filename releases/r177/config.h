// Vesk.ini of releases 1.73 and 1.77: the keys of release 1.85 without its
// four scale factors, every piece value and evaluation weight accepting 1 and
// up instead of 0 and up, and some defaults of their own.
//
// The key table is derived from 1.85's (releases/r185/config.h) with exactly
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
#include "releases/r185/config.h"

namespace vesk::r177 {

using ini_weights = r185::ini_weights;
using ini_key = core::ini_key<ini_weights>;
using r185::ini_file_name;

// What one release sets apart in the shared table.
struct ini_release {
  std::int32_t hash_size;         // default of hash_size
  const char* egbb_directory;     // default of egbb_path
  bool announce_egbb_path;        // print "egbb path: <dir>" after the line
};

inline constexpr ini_release ini_r177{32, "c:\\chess\\tmp_egbb\\egbb\\", true};

// The key table of a release of this family, in 1.85's order.
std::vector<ini_key> make_ini_table(const ini_release& release);

// Every setting of the table to its default, and the piece-value table
// (none, pawn .. king) from the settings.
void store_defaults(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]);
// store_defaults, then Vesk.ini from the working directory; 0 when the file
// cannot be opened (reported on standard error), else 1.
int load_settings(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]);

// The settings of release 1.77 (program start: every default).
extern ini_weights weights;
// Piece values by piece code, as the position and the evaluation use them.
extern std::int32_t piece_value[7];

std::span<const ini_key> ini_table();
void set_ini_defaults();
int read_ini();

}  // namespace vesk::r177
