// Pawn-structure evaluation of release 2.00: its process-wide pawn_info and
// the pawn term over its position (the shared pieces are core/pawns.h).
#pragma once
#include "core/pawns.h"

namespace vesk::r200 {

using namespace vesk::core;
class position;

// The process-wide record of release 2.00, valid for the position last evaluated.
extern pawn_info_record pawn_info;

// Pawn term of release 2.00 from White's view, through the pawn tables of
// hash_tables (without caching when they are not allocated); fills pawn_info.
i32 eval_pawns(const position& p);
// The same without the cache (adds to pawn_info's passers and work sets).
i32 eval_pawn_structure(const position& p);
// For tests: pawn_info as at program start.
void reset_pawn_info();

}  // namespace vesk::r200
