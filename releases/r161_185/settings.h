// The settings file Vesk.ini of releases 1.73 to 1.85: piece values, four
// scale factors of the evaluation (1.85 only), the evaluation weights, the
// hash size, the bitbase directory and three switches, as one record, and
// 1.85's key table, read by the shared settings-file routine
// (core/ini_table.h).  Releases 1.77 and 1.73 read the same file against a
// smaller table derived from it (releases/r161_177/settings.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/ini_table.h"

namespace vesk::r161_185 {

// One value per key, in the order of the file's key table.  Keys that
// nothing but the reader looks at are still read, range-tested and kept:
// they are part of the file format.
struct ini_weights {
  std::int32_t pawn_value;
  std::int32_t knight_value;
  std::int32_t bishop_value;
  std::int32_t rook_value;
  std::int32_t queen_value;
  std::int32_t king_value;
  float material_scaler;
  float pawns_scaler;
  float safety_scaler;
  float positional_scaler;
  std::int32_t pawn_doubled;
  std::int32_t pawn_duo_seven_rank;
  std::int32_t pawn_duo;
  std::int32_t pawn_isolani;
  std::int32_t pawn_backward_on_opened_file;
  std::int32_t pawn_backward;
  std::int32_t pawn_passer;
  std::int32_t pawn_connected;
  std::int32_t pawn_blocked;
  std::int32_t knight_attacks_center;
  std::int32_t knight_on_edge;
  std::int32_t knight_outpost;
  std::int32_t bishop_attacks_center;
  std::int32_t bishop_in_corner;
  std::int32_t bishop_fianchetto;
  std::int32_t bishop_outpost;
  std::int32_t bishop_paired;
  std::int32_t bishop_trapped;
  std::int32_t rook_boxed;
  std::int32_t rook_connected;
  std::int32_t rook_half_open_file;
  std::int32_t rook_open_file;
  std::int32_t rook_seven_rank;
  std::int32_t queen_early_exit;
  std::int32_t queen_safety;
  std::int32_t king_attacked;
  std::int32_t king_castled;
  std::int32_t king_close_to_passer;
  std::int32_t king_defended;
  std::int32_t king_on_edge;
  std::int32_t king_in_corner;
  std::int32_t king_last_rank_danger;
  std::int32_t king_delayed_castling;
  std::int32_t king_first_rank;
  std::int32_t opening_queen_early_exit;
  std::int32_t opening_knight_developped;
  std::int32_t opening_bishop_developped;
  std::int32_t opening_queen_developped;
  std::int32_t opening_center_pawn_two;
  std::int32_t opening_c_pawn_blocked;
  std::int32_t opening_castled;
  std::int32_t opening_bishop_exit_blocked;
  std::int32_t opening_fianchetto;
  std::int32_t opening_pawn_shield;
  std::int32_t opening_center_blocked;
  std::int32_t opening_king_first_rank;
  std::int32_t midgame_queen_on_board;
  std::int32_t midgame_first_rank_safe;
  std::int32_t midgame_battery;
  std::int32_t midgame_target;
  std::int32_t midgame_king_attack;
  std::int32_t ending_opposition;
  std::int32_t ending_pawn_on_board;
  std::int32_t ending_rook_on_board;
  std::int32_t ending_queen_on_board;
  std::int32_t ending_outside_passer;
  std::int32_t ending_duo_passer_on_seven_rank;
  std::int32_t ending_bad_bishop;
  std::int32_t ending_knight_vs_bad_bishop_ending;
  std::int32_t ending_two_bishops;
  std::int32_t ending_passer_on_seven_rank;
  std::int32_t hash_size;
  std::int32_t permanent_brain;
  std::int32_t resign_val;
  std::int32_t book_on;
  // egbb_path: the bitbase directory, ending in a backslash.
  std::string egbb_directory;
};

inline constexpr const char* ini_file_name = "Vesk.ini";

// The key table of 1.85, in matching order; 1.77 and 1.73 derive theirs
// from it (releases/r161_177/settings.h).
std::span<const core::ini_key<ini_weights>> ini_table_185();

// The piece-value table (none, pawn .. king) from the six *_value settings;
// releases 1.73 and 1.77 fill theirs from their own settings the same way.
void copy_piece_values(const ini_weights& w, std::int32_t out[7]);

}  // namespace vesk::r161_185
