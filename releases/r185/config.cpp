/*
 * Holds the settings record and a separate piece-value array, which is refilled from the record
 * after each reload so that the two agree.
 */
#include "releases/r185/config.h"

namespace vesk::r185 {

using namespace vesk::r161_185;

namespace {

ini_weights defaults() {
  ini_weights w{};
  core::set_ini_defaults(ini_table_185(), w);
  return w;
}

}  // namespace

ini_weights weights = defaults();
std::int32_t piece_value[7] = {0, 100, 325, 325, 500, 975, 10000};

void set_ini_defaults() {
  core::set_ini_defaults(ini_table_185(), weights);
  copy_piece_values(weights, piece_value);
}

// Defaults go in first, so no setting from an earlier read survives.
int read_ini() {
  set_ini_defaults();
  const bool found = core::read_ini_table(ini_file_name, ini_table_185(), weights);
  copy_piece_values(weights, piece_value);
  return found ? 1 : 0;
}

}  // namespace vesk::r185
