/*
 * Owns the process-wide material table and looks verdicts up by material key, passing the
 * classifier as a callback so that it runs when no verdict is cached.
 */
#include "releases/r200/material.h"

#include "releases/r200/position.h"

namespace vesk::r200 {

basic_win_table win_table;

void init_win_table() { win_table.init(); }
bool alloc_win_table(u32 n) { return win_table.alloc(n); }
void clear_win_table() { win_table.clear(); }

win_verdict classify_material(const position& p) {
  return classify_material_of(p, static_cast<int>(p.phase));
}

win_verdict probe_win_table(const position& p) {
  return win_table.probe(p.material_key, [&p] { return classify_material(p); });
}

}  // namespace vesk::r200
