#include "releases/r161_177/settings.h"

#include <cstring>

namespace vesk::r161_177 {

namespace {

// Defaults that differ from 1.85's (hash_size comes from the release).
struct default_change {
  const char* key;
  std::int32_t value;
};
constexpr default_change changed_defaults[] = {
    {"pawn_duo_seven_rank", 100}, {"pawn_passer", 11},   {"pawn_connected", 7},
    {"pawn_blocked", 3},          {"bishop_trapped", 100}, {"king_castled", 10},
    {"midgame_first_rank_safe", 50}, {"midgame_king_attack", 15},
};

bool is(const ini_key& k, const char* name) { return std::strcmp(k.name, name) == 0; }

}  // namespace

std::vector<ini_key> make_ini_table(const ini_release& release) {
  std::vector<ini_key> table;
  for (ini_key k : r161_185::ini_table_185()) {
    if (k.kind == core::ini_kind::real) continue;  // no scale factors here
    // Piece values and weights refuse 0; the switches stay 0 or 1, and the
    // hash size and resign value keep their own ranges.
    if (k.kind == core::ini_kind::integer && k.ranged && k.low == 0 &&
        !is(k, "permanent_brain") && !is(k, "book_on"))
      k.low = 1;
    for (const default_change& c : changed_defaults)
      if (is(k, c.key)) k.default_value = c.value;
    if (is(k, "hash_size")) k.default_value = release.hash_size;
    if (is(k, "egbb_path")) {
      k.default_word = release.egbb_directory;
      if (!release.announce_egbb_path) k.echo = nullptr;
    }
    table.push_back(k);
  }
  return table;
}

void store_defaults(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]) {
  // The scale factors, which nothing here reads, hold 1: no scaling.
  w.material_scaler = w.pawns_scaler = w.safety_scaler = w.positional_scaler = 1.0f;
  core::set_ini_defaults(table, w);
  r161_185::copy_piece_values(w, piece_value);
}

int load_settings(std::span<const ini_key> table, ini_weights& w, std::int32_t piece_value[7]) {
  store_defaults(table, w, piece_value);
  const bool found = core::read_ini_table(ini_file_name, table, w);
  r161_185::copy_piece_values(w, piece_value);
  return found ? 1 : 0;
}

}  // namespace vesk::r161_177
