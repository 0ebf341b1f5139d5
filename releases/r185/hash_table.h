// The transposition and pawn tables of release 1.85: the packed tiers of
// 1.77 and 1.85 (releases/r161_185/hash_table.h) with 2,048 entries of the
// 56-byte pawn entry per pawn table.
#pragma once
#include "releases/r161_185/hash_table.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;

using namespace vesk::r161_185;

using hash_table = packed_hash_table<packed_hash_traits<2048>>;

// The process-wide object of release 1.85 (no tables until set_hash_size).
extern hash_table hash_tables;

}  // namespace vesk::r185
