#include "releases/r161_185/settings.h"

namespace vesk::r161_185 {

namespace {

using W = ini_weights;
using core::any_int_key;
using core::int_key;
using core::real_key;
using core::word_key;

// A key that another key begins with comes after it (pawn_duo after
// pawn_duo_seven_rank, pawn_backward after pawn_backward_on_opened_file).
const core::ini_key<W> keys[] = {
    int_key("pawn_value", &W::pawn_value, 100, 0, 500),
    int_key("knight_value", &W::knight_value, 325, 0, 500),
    int_key("bishop_value", &W::bishop_value, 325, 0, 500),
    int_key("rook_value", &W::rook_value, 500, 0, 1000),
    int_key("queen_value", &W::queen_value, 975, 0, 2000),
    int_key("king_value", &W::king_value, 10000, 0, 20000),
    real_key("material_scaler", &W::material_scaler, 1.0f, 0.1f, 10.0f),
    real_key("pawns_scaler", &W::pawns_scaler, 1.0f, 0.1f, 10.0f),
    real_key("safety_scaler", &W::safety_scaler, 1.0f, 0.1f, 10.0f),
    real_key("positional_scaler", &W::positional_scaler, 1.0f, 0.1f, 10.0f),
    int_key("pawn_doubled", &W::pawn_doubled, 13, 0, 500),
    int_key("pawn_duo_seven_rank", &W::pawn_duo_seven_rank, 0, 0, 5000),
    int_key("pawn_duo", &W::pawn_duo, 3, 0, 500),
    int_key("pawn_isolani", &W::pawn_isolani, 5, 0, 500),
    int_key("pawn_backward_on_opened_file", &W::pawn_backward_on_opened_file, 15, 0, 500),
    int_key("pawn_backward", &W::pawn_backward, 5, 0, 500),
    int_key("pawn_passer", &W::pawn_passer, 25, 0, 500),
    int_key("pawn_connected", &W::pawn_connected, 13, 0, 500),
    int_key("pawn_blocked", &W::pawn_blocked, 0, 0, 500),
    int_key("knight_attacks_center", &W::knight_attacks_center, 0, 0, 500),
    int_key("knight_on_edge", &W::knight_on_edge, 0, 0, 500),
    int_key("knight_outpost", &W::knight_outpost, 2, 0, 500),
    any_int_key("bishop_attacks_center", &W::bishop_attacks_center, 0),
    int_key("bishop_in_corner", &W::bishop_in_corner, 0, 0, 500),
    int_key("bishop_fianchetto", &W::bishop_fianchetto, 0, 0, 500),
    int_key("bishop_outpost", &W::bishop_outpost, 1, 0, 500),
    int_key("bishop_paired", &W::bishop_paired, 30, 0, 500),
    int_key("bishop_trapped", &W::bishop_trapped, 200, 0, 500),
    int_key("rook_boxed", &W::rook_boxed, 50, 0, 500),
    int_key("rook_connected", &W::rook_connected, 20, 0, 500),
    int_key("rook_half_open_file", &W::rook_half_open_file, 9, 0, 500),
    int_key("rook_open_file", &W::rook_open_file, 11, 0, 500),
    int_key("rook_seven_rank", &W::rook_seven_rank, 50, 0, 500),
    int_key("queen_early_exit", &W::queen_early_exit, 25, 0, 500),
    int_key("queen_safety", &W::queen_safety, 0, 0, 500),
    int_key("king_attacked", &W::king_attacked, 15, 0, 500),
    int_key("king_castled", &W::king_castled, 13, 0, 500),
    int_key("king_close_to_passer", &W::king_close_to_passer, 0, 0, 500),
    int_key("king_defended", &W::king_defended, 0, 0, 500),
    int_key("king_on_edge", &W::king_on_edge, 0, 0, 500),
    int_key("king_in_corner", &W::king_in_corner, 0, 0, 500),
    int_key("king_last_rank_danger", &W::king_last_rank_danger, 0, 0, 500),
    int_key("king_delayed_castling", &W::king_delayed_castling, 0, 0, 500),
    int_key("king_first_rank", &W::king_first_rank, 0, 0, 500),
    int_key("opening_queen_early_exit", &W::opening_queen_early_exit, 23, 0, 500),
    int_key("opening_knight_developped", &W::opening_knight_developped, 5, 0, 500),
    int_key("opening_bishop_developped", &W::opening_bishop_developped, 2, 0, 500),
    int_key("opening_queen_developped", &W::opening_queen_developped, 1, 0, 500),
    int_key("opening_center_pawn_two", &W::opening_center_pawn_two, 11, 0, 500),
    int_key("opening_c_pawn_blocked", &W::opening_c_pawn_blocked, 5, 0, 500),
    int_key("opening_castled", &W::opening_castled, 30, 0, 500),
    int_key("opening_bishop_exit_blocked", &W::opening_bishop_exit_blocked, 20, 0, 500),
    int_key("opening_fianchetto", &W::opening_fianchetto, 9, 0, 500),
    int_key("opening_pawn_shield", &W::opening_pawn_shield, 3, 0, 500),
    int_key("opening_center_blocked", &W::opening_center_blocked, 30, 0, 500),
    int_key("opening_king_first_rank", &W::opening_king_first_rank, 0, 0, 500),
    int_key("midgame_queen_on_board", &W::midgame_queen_on_board, 7, 0, 500),
    int_key("midgame_first_rank_safe", &W::midgame_first_rank_safe, 0, 0, 500),
    int_key("midgame_battery", &W::midgame_battery, 0, 0, 500),
    int_key("midgame_target", &W::midgame_target, 0, 0, 500),
    int_key("midgame_king_attack", &W::midgame_king_attack, 21, 0, 500),
    int_key("ending_opposition", &W::ending_opposition, 0, 0, 500),
    int_key("ending_pawn_on_board", &W::ending_pawn_on_board, 0, 0, 500),
    int_key("ending_rook_on_board", &W::ending_rook_on_board, 0, 0, 500),
    int_key("ending_queen_on_board", &W::ending_queen_on_board, 0, 0, 500),
    int_key("ending_outside_passer", &W::ending_outside_passer, 0, 0, 500),
    int_key("ending_duo_passer_on_seven_rank", &W::ending_duo_passer_on_seven_rank, 0, 0, 500),
    int_key("ending_bad_bishop", &W::ending_bad_bishop, 0, 0, 500),
    int_key("ending_knight_vs_bad_bishop_ending", &W::ending_knight_vs_bad_bishop_ending, 0, 0, 500),
    int_key("ending_two_bishops", &W::ending_two_bishops, 0, 0, 500),
    int_key("ending_passer_on_seven_rank", &W::ending_passer_on_seven_rank, 0, 0, 500),
    int_key("hash_size", &W::hash_size, 64, 8, 512),
    int_key("permanent_brain", &W::permanent_brain, 1, 0, 1),
    int_key("resign_val", &W::resign_val, 1500, 501, 50000),
    word_key<&W::egbb_directory>("egbb_path", "c:\\chess\\tmp_egbb\\egbb\\", "egbb path: "),
    int_key("book_on", &W::book_on, 1, 0, 1),
};

}  // namespace

// The span views the file-local array itself, so it stays valid for the whole run and its length
// follows the rows: a row added above needs no count changed. The order of the rows carries
// meaning. A reader taking the first key that a line begins with would give "pawn_duo_seven_rank"
// to pawn_duo if the shorter key came first. Rows reach their field by member pointer, not by
// position, so the record may be laid out differently: the egbb_path row stands before book_on,
// while egbb_directory is the last field. An edit to a shared row can also reach the tables
// derived from this one.
std::span<const core::ini_key<ini_weights>> ini_table_185() { return keys; }

// Flattens the six settings into an array indexed by piece code, which is one above the kind index
// of stage.h (kind_pawn 0 is out[1], kind_king 5 is out[6]). With the first number of each *_value
// row the result is {0, 100, 325, 325, 500, 975, 10000}. The values go over as they are: there is
// no range test here and material_scaler is not applied. The array is a snapshot, so it follows a
// later change of the settings only when the copy is made again. The 7 in the parameter is not
// enforced by the language, which sees a plain pointer; the caller provides the room.
void copy_piece_values(const ini_weights& w, std::int32_t out[7]) {
  // Code 0 stands for no piece. Its zero lets a lookup by code add nothing for an empty square,
  // and writing it here means the caller need not clear the array first.
  out[0] = 0;
  out[1] = w.pawn_value;
  out[2] = w.knight_value;
  out[3] = w.bishop_value;
  out[4] = w.rook_value;
  out[5] = w.queen_value;
  // The king gets an entry too, although stage_of_material expects a total without kings. With the
  // numbers above, one side starts with 800 + 650 + 650 + 1000 + 975 = 4075 and both with 8150,
  // which is stage 0 while a castling right is left. Two kings would add 20000 and keep the total
  // above every stage threshold.
  out[6] = w.king_value;
}

}  // namespace vesk::r161_185
