// The sliding-attack table builders of releases 1.61 to 1.77.
//
// Every release shares one set of attack tables (core/tables.h), built once
// per process when the first move stack is made.  These builders produce
// exactly those tables by the older releases' own method -- the occupied
// squares of a pattern are found with first_bit (ranks) or last_bit (files
// and diagonals) and removed with clear_mask -- and fill the table they are
// given, so a check can hold their result against the shared tables.
// king_steps and set_mask must be built first.
#pragma once
#include "core/bits.h"

namespace vesk::r161_177 {

using sliding_table = core::u64[64][256];

// Each entry [s][v]: the squares a slider on s reaches along that line when
// the line's occupancy byte is v (only where v holds s itself; every other
// entry is 0).  The whole table is written.
void init_rank_attacks(sliding_table& table);
void init_file_attacks(sliding_table& table);
void init_diag_a8h1_attacks(sliding_table& table);
void init_diag_a1h8_attacks(sliding_table& table);

}  // namespace vesk::r161_177
