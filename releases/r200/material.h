// Material table and endgame classification of release 2.00: its
// process-wide table and the recognizer over its position (the storage and
// the recognizer template are core/material.h).
#pragma once
#include "core/material.h"

namespace vesk::r200 {

using namespace vesk::core;
class position;

// The process-wide material table of release 2.00.
extern basic_win_table win_table;

void init_win_table();
bool alloc_win_table(u32 n);  // 1,024 at the lazy initialisation
void clear_win_table();
// For tests: the table as before the lazy initialisation (no table).
inline void reset_win_table() { init_win_table(); }

win_verdict classify_material(const position& p);
// The cached verdict of the position's material signature (classified and
// written on a miss).  Without a table the verdict is classified afresh.
win_verdict probe_win_table(const position& p);

}  // namespace vesk::r200
