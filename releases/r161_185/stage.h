// Game stage and stage piece-square tables of releases 1.61 to 1.85.
//
// The stage (0 opening, 1 middlegame, 2 late middlegame, 3 endgame) is set
// once at the root of a search, and by whoever evaluates outside a search
// ("eval", EPD), from the position: set_stage computes it and loads the
// stage's six tables into the working tables that the terms read, so the
// whole search uses the stage of its root.
//
// What a release supplies:
//   - 1.85: threshold 6001 (stage_threshold_185) and pst_by_stage;
//   - 1.77 and 1.73: threshold 5001 (stage_threshold_177) and pst_by_stage;
//     1.77's compute_stage (the stage alone, at every node) is
//     stage_of_material with the same threshold;
//   - 1.61: its own stage rule (pawn and piece counts) and pst_by_stage with
//     two stage-3 tables replaced (with_stage_table); it calls
//     stage_state::load with them.
// Each release owns its stage_state (process-wide, resettable).
#pragma once
#include "platform/output.h"
#include <array>

#include "core/bits.h"
#include "core/eval_terms.h"
#include "core/pawns.h"

namespace vesk::r161_185 {

using core::i32;
using core::square_table;
using core::u32;

// Table index by kind: piece_code - 1.
inline constexpr int kind_pawn = 0;
inline constexpr int kind_knight = 1;
inline constexpr int kind_bishop = 2;
inline constexpr int kind_rook = 3;
inline constexpr int kind_queen = 4;
inline constexpr int kind_king = 5;

// [stage][kind][square], White's orientation (a8 = 0); Black's value on s is
// the entry s ^ 56.
using stage_table_set = std::array<std::array<square_table, 6>, 4>;

namespace stage_tables_detail {
// Rows from rank 8 down to rank 1, files a..h.
using rows = i32[8][8];
inline constexpr rows zero{};

inline constexpr rows pawn1 = {{0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 25, 25, 0, 0, 0},
                               {0, 0, 0, 25, 25, -15, -15, -15}, {0, 0, 0, 10, 10, -15, -5, -5},
                               {0, 0, 0, -10, -10, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0}};

inline constexpr rows knight0 = {
    {-8, -6, -4, -4, -4, -4, -6, -8}, {-6, 0, 0, 0, 0, 0, 0, -6},     {-4, 7, 8, 8, 8, 8, 7, -4},
    {-4, 7, 7, 8, 8, 7, 7, -4},       {-4, 6, 7, 8, 8, 7, 6, -4},     {-4, 5, 8, 6, 6, 8, 5, -4},
    {-6, 0, 0, 5, 5, 0, 0, -6},       {-8, -10, -4, -4, -4, -4, -10, -8}};
inline constexpr rows knight12 = {
    {-10, -7, -5, -5, -5, -5, -5, -10}, {-7, 2, 4, 4, 4, 4, 2, -7},  {-5, 7, 8, 8, 8, 8, 7, -5},
    {-5, 7, 7, 8, 8, 7, 7, -5},         {-5, 6, 7, 8, 8, 7, 6, -5},  {-5, 3, 8, 6, 6, 8, 3, -5},
    {-7, 0, 3, 5, 5, 3, 0, -7},         {-10, -10, -5, -5, -5, -5, -10, -10}};
inline constexpr rows knight3 = {
    {-10, -7, -5, -5, -5, -5, -5, -10}, {-7, 2, 4, 4, 4, 4, 2, -7},  {-5, 7, 8, 8, 8, 8, 7, -5},
    {-5, 7, 7, 8, 8, 7, 7, -5},         {-5, 6, 7, 8, 8, 7, 6, -5},  {-5, 3, 8, 6, 6, 8, 3, -5},
    {-7, 0, 3, 5, 5, 3, 0, -7},         {-10, -7, -5, -5, -5, -5, -7, -10}};

inline constexpr rows bishop01 = {{0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0},
                                  {0, 0, 7, 8, 8, 7, 0, 0},  {0, 7, 7, 8, 8, 7, 7, 0},
                                  {0, 7, 7, 8, 8, 7, 7, 0},  {0, 0, 0, 0, 0, 0, 0, 0},
                                  {0, 5, 0, 0, 0, 0, 5, 0},  {0, 0, -7, 0, 0, -7, 0, 0}};
inline constexpr rows bishop2 = {{0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 7, 8, 8, 7, 0, 0},  {0, 7, 7, 8, 8, 7, 7, 0},
                                 {0, 7, 7, 8, 8, 7, 7, 0},  {0, 0, 0, 7, 7, 0, 0, 0},
                                 {0, 5, 0, 0, 0, 0, 5, 0},  {0, 0, -5, 0, 0, -5, 0, 0}};
inline constexpr rows bishop3 = {{0, 0, 0, 0, 0, 0, 0, 0},  {0, 5, 5, 7, 7, 5, 5, 0},
                                 {0, 5, 7, 7, 7, 7, 5, 0},  {0, 7, 7, 8, 8, 7, 7, 0},
                                 {0, 7, 7, 8, 8, 7, 7, 0},  {0, 5, 7, 7, 7, 7, 5, 0},
                                 {0, 5, 5, 7, 7, 5, 5, 0},  {0, 0, 0, 0, 0, 0, 0, 0}};

inline constexpr rows rook0 = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 5, 5, 0, 0, 0}};
inline constexpr rows rook1 = {{0, 0, 0, 0, 0, 0, 0, 0},         {10, 10, 10, 10, 10, 10, 10, 10},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 5, 5, 0, 0, 0}};
inline constexpr rows rook2 = {{0, 0, 0, 0, 0, 0, 0, 0},         {10, 10, 10, 10, 10, 10, 10, 10},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr rows rook3 = {{0, 0, 0, 0, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 5, 5, 5},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                               {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};

inline constexpr rows queen0 = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 3, 3, 3, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 0, 0}};
inline constexpr rows queen1 = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                {0, 0, 3, 3, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr rows queen2 = {{0, 0, 0, 0, 0, 0, 0, 0},          {10, 10, 10, 10, 10, 10, 10, 10},
                                {0, 5, 7, 7, 7, 7, 5, 0},          {0, 5, 7, 8, 8, 7, 5, 0},
                                {0, 5, 7, 8, 8, 7, 5, 0},          {0, 3, 5, 5, 5, 5, 3, 0},
                                {0, 0, 3, 3, 3, 3, 0, 0},          {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr rows queen3 = {{0, 0, 0, 0, 0, 0, 0, 0},  {0, 5, 5, 5, 5, 5, 5, 0},
                                {0, 5, 7, 7, 7, 7, 5, 0},  {0, 5, 7, 8, 8, 7, 5, 0},
                                {0, 5, 7, 8, 8, 7, 5, 0},  {0, 3, 5, 5, 5, 5, 3, 0},
                                {0, 0, 3, 3, 3, 3, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0}};

using core::table_by_rank;
}  // namespace stage_tables_detail

// The tables of 1.85, which 1.77 and 1.73 use too.  The pawn tables of
// stages 0, 2 and 3 are 2.00's pawn tables of phases 0, 1 and 2, the king
// tables of stages 0, 1 and 3 its king tables of phases 0, 1 and 2.
inline constexpr stage_table_set pst_by_stage = [] {
  namespace d = stage_tables_detail;
  stage_table_set t{};
  t[0] = {core::pawn_pst_by_phase[0], d::table_by_rank(d::knight0), d::table_by_rank(d::bishop01),
          d::table_by_rank(d::rook0), d::table_by_rank(d::queen0), core::king_pst_by_phase[0]};
  t[1] = {d::table_by_rank(d::pawn1), d::table_by_rank(d::knight12), d::table_by_rank(d::bishop01),
          d::table_by_rank(d::rook1), d::table_by_rank(d::queen1), core::king_pst_by_phase[1]};
  t[2] = {core::pawn_pst_by_phase[1], d::table_by_rank(d::knight12), d::table_by_rank(d::bishop2),
          d::table_by_rank(d::rook2), d::table_by_rank(d::queen2), d::table_by_rank(d::zero)};
  t[3] = {core::pawn_pst_by_phase[2], d::table_by_rank(d::knight3), d::table_by_rank(d::bishop3),
          d::table_by_rank(d::rook3), d::table_by_rank(d::queen3), core::king_pst_by_phase[2]};
  return t;
}();

// A table set with one table replaced (1.61 replaces the stage-3 pawn and
// king tables).
constexpr stage_table_set with_stage_table(stage_table_set t, int stage, int kind,
                                           const square_table& table) {
  t[stage][kind] = table;
  return t;
}

inline constexpr i32 stage_threshold_185 = 6001;
inline constexpr i32 stage_threshold_177 = 5001;  // 1.77 and 1.73

// The stage of a total material (both sides, pawns included, kings not):
// 0 from 7001 on while a castling right is left, 1 from the threshold on,
// 2 from 4001 on, else 3.
constexpr int stage_of_material(i32 total, u32 castle_rights, i32 threshold) {
  if (total >= 7001 && castle_rights != 0) return 0;
  if (total >= threshold) return 1;
  if (total >= 4001) return 2;
  return 3;
}

// The stage and its working tables.  White's value of a piece of kind k on
// s is white_pst[k][s], Black's black_pst[k][s] (the table's entry s ^ 56).
struct stage_state {
  i32 stage = 0;
  std::array<square_table, 6> white_pst = pst_by_stage[0];
  std::array<square_table, 6> black_pst = mirrored(pst_by_stage[0]);

  // Makes `stage` current with that stage's tables of the set.
  void load(int s, const stage_table_set& tables = pst_by_stage) {
    stage = s < 0 ? 0 : s > 3 ? 3 : s;
    white_pst = tables[stage];
    black_pst = mirrored(white_pst);
  }

  static constexpr std::array<square_table, 6> mirrored(const std::array<square_table, 6>& t) {
    std::array<square_table, 6> m{};
    for (int k = 0; k < 6; ++k)
      for (int s = 0; s < 64; ++s) m[k][s] = t[k][s ^ 56];
    return m;
  }
};

// set_stage over any position with material_evaluation and castle_rights:
// the stage of its material, loaded into st; returns the stage.
template <class P>
int set_stage(const P& p, stage_state& st, i32 threshold, const stage_table_set& tables = pst_by_stage) {
  st.load(stage_of_material(p.material_evaluation[0] + p.material_evaluation[1],
                            static_cast<u32>(p.castle_rights), threshold),
          tables);
  return st.stage;
}

// The first lines of the console command "eval" of 1.77 and 1.85: the
// stage and the score.
inline void print_stage_and_score(int stage, i32 score) {
  platform::write_out(platform::format("stage = %d\n%d\n", stage, static_cast<int>(score)));
}

}  // namespace vesk::r161_185
