/*
 * Keeps one process-wide bitbase state, whose binding is loaded for five men and then used by the
 * probes.
 */
#include "releases/r200/egbb.h"

namespace vesk::r200 {

core::egbb_state egbb;

void reset_egbb_state() { egbb.reset(); }

bool load_egbb_library(const std::string& directory, int cache_bytes) {
  return egbb.binding.load(directory, core::egbb_interface::five_men, cache_bytes);
}

bool probe_bitbases(const position* p, int* score) {
  // A null position counts as not known, and score stays untouched.
  if (p == nullptr) return false;
  return core::probe_bitbases(egbb.binding, *p, score);
}

}  // namespace vesk::r200
