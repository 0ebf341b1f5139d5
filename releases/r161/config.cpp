/*
 * Binds each settings key to a field with its default and limits, then carries the loaded values
 * to where the engine uses them. One table drives both the defaults and the file parse, so the two
 * cannot disagree on a key. Piece values and the book switch are held a second time outside the
 * settings, so a successful read must copy them across.
 */
#include "releases/r161/config.h"

#include "releases/r161/position.h"
#include "releases/r161/state.h"

namespace vesk::r161 {

namespace {

using key = core::ini_key<ini_settings>;

// A key whose value is read and not used.
constexpr key unused_key(const char* name) { return key{name, core::ini_kind::integer}; }

// The last argument of int_key_or replaces a value out of range: hash 128 becomes 16. For resign
// 500 it gives 50000, not the default 1000, and since the driver resigns only on scores within
// 32513, that turns resigning off.
constexpr key keys[] = {
    core::int_key("pawn", &ini_settings::pawn, 100, 1, 500),
    core::int_key("knight", &ini_settings::knight, 330, 1, 500),
    core::int_key("bishop", &ini_settings::bishop, 330, 1, 500),
    core::int_key("rook", &ini_settings::rook, 550, 1, 1000),
    core::int_key("queen", &ini_settings::queen, 1000, 1, 2000),
    unused_key("doubled_pawn_penality"),
    unused_key("isolated_pawn_penality"),
    unused_key("backward_pawn_penality"),
    unused_key("backward_pawn_on_opened_file_penality"),
    unused_key("passed_pawn_bonus"),
    unused_key("proctected_passed_pawn_bonus"),
    unused_key("king_first_rank_bonus"),
    unused_key("delayed_castling_penality"),
    unused_key("bishop_pair_bonus"),
    unused_key("outpost_bonus"),
    unused_key("rook_seven_rank_bonus"),
    unused_key("rook_open_file_bonus"),
    unused_key("rook_emprison_penality"),
    unused_key("rook_semi_open_file_bonus"),
    core::int_key_or("hash", &ini_settings::hash, 16, 8, 64, 16),
    core::flag_key("ponder", &ini_settings::ponder, 1),
    core::flag_key("diversify", &ini_settings::diversify, 0),
    core::int_key_or("resign", &ini_settings::resign, 1000, 600, 50000, 50000),
    core::flag_key("opening", &ini_settings::opening, 1),
};

ini_settings defaults() {
  ini_settings s{};
  core::set_ini_defaults(ini_table(), s);
  return s;
}

// The king has no key, so its entry is left alone.
void copy_piece_values() {
  piece_value[core::pawn] = settings.pawn;
  piece_value[core::knight] = settings.knight;
  piece_value[core::bishop] = settings.bishop;
  piece_value[core::rook] = settings.rook;
  piece_value[core::queen] = settings.queen;
}

}  // namespace

std::span<const key> ini_table() { return keys; }

// The table is constexpr, hence ready before this initializer runs.
ini_settings settings = defaults();

// Leaves session.book_in_use untouched; a caller that needs it changed sets it itself.
void set_ini_defaults() {
  core::set_ini_defaults(ini_table(), settings);
  reset_piece_values();
}

int read_ini() {
  // Returning here keeps the piece values and book switch already in force.
  if (!core::read_ini_table(ini_file_name, ini_table(), settings)) return 0;
  copy_piece_values();
  session.book_in_use = settings.opening;
  return 1;
}

}  // namespace vesk::r161
