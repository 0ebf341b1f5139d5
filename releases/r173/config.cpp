/*
 * Binds 1.73's own key table, settings and piece values to the shared routines of 1.77.
 */
#include "releases/r173/config.h"

#include <vector>

namespace vesk::r173 {

std::span<const ini_key> ini_table() {
  static const std::vector<ini_key> table = r177::make_ini_table(ini_r173);
  return table;
}

namespace {

ini_weights defaults() {
  ini_weights w{};
  // store_defaults also writes piece values; they are dropped here because piece_value has its own
  // initializer.
  std::int32_t unused[7];
  r177::store_defaults(ini_table(), w, unused);
  return w;
}

}  // namespace

ini_weights weights = defaults();
std::int32_t piece_value[7] = {0, 100, 325, 325, 500, 975, 10000};

void set_ini_defaults() { r177::store_defaults(ini_table(), weights, piece_value); }

int read_ini() { return r177::load_settings(ini_table(), weights, piece_value); }

}  // namespace vesk::r173
