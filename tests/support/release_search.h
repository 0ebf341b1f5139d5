// Every release's search behind one face, for the suite that runs the same
// tests on each release (tests/test_search_releases.cpp) and for the
// fixtures of each release's own tests: a fresh engine with small tables,
// quiet output under UCI and no book; setting a position, searching to a
// depth, the result and principal variation, making and taking back moves
// and the hash move the table holds.  A release joins with an adapter here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/fen.h"
#include "board_test_util.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r194a/book.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"
#include "releases/r194a/search.h"
#include "releases/r173/binding.h"
#include "releases/r161/binding.h"
#include "releases/r161/driver.h"
#include "releases/r161/polling.h"
#include "r161_engine.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "releases/r200/bench.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/polling.h"
#include "releases/r200/search.h"
#include "releases/r200/state.h"
#include "releases/r200/thinking.h"
#include "releases/r200/chess.h"
#include "releases/r200/line_io.h"

namespace r161_185 = vesk::r161_185;

namespace vesk::testing {

using core::i32;
using core::u32;

// Fixed-depth node count and best move of one bench position.
struct signature_row {
  std::uint64_t nodes;
  const char* best;
};

// ------------------------------------------------------------ 2.00

class release_200 {
 public:
  static constexpr const char* name = "2.00";
  // Mate p plies from the root scores mate_score - p.
  static constexpr i32 mate_score = 30000;
  // The bench positions searched 6 plies deep.
  static constexpr signature_row six_plies[] = {
      {7037, "b1c3"},  {170357, "e2a6"}, {24275, "b4c4"}, {94240, "c3d5"},
      {61879, "c6b4"}, {1569, "d4c4"},   {151, "a1a8"},
  };
  // The benchmark's total at its own depth.
  static constexpr int bench_depth = 8;
  static constexpr std::uint64_t bench_total = 2651932;
  // The depth the result of the third iteration names (210 in 60ths).
  static constexpr int third_iteration_plies = 3;
  // A root with one legal move is searched this many iterations (0: like
  // any other root).
  static constexpr int forced_move_iterations = 4;
  // The root search leaves its best move in the table (the moves after it
  // are stored by the nodes they are played in).
  static constexpr bool root_move_in_hash = true;
  // Moves of a three-ply line found in the table: all of them.
  static constexpr int pv_moves_in_hash = 64;
  // The moves of the principal variation of a mate in two found at depth 4.
  static constexpr std::size_t mate_in_two_line = 3;

  release_200() {
    namespace r = vesk::r200;
    init_board_tables();
    vesk::platform::set_output_capture(&out, &err);
    engine = std::make_unique<r::chess>();
    r::reset_hash_tables();
    r::set_hash_size(8);
    r::hash_tables.clear_hash();
    r::hash_tables.clear_pawn_hash();
    r::init_win_table();
    r::alloc_win_table(1024);
    r::reset_all_search_vars();
    r::search_vars.report = vesk::core::report_mode::uci;
    r::reset_polling_state();
    r::reset_search_state(*engine);
    engine->book_misses = 3;
  }
  ~release_200() {
    vesk::platform::set_output_capture(nullptr, nullptr);
    vesk::r200::reset_all_search_vars();
  }

  bool set(const char* fen) { return vesk::r200::set_position(*engine, fen); }
  u32 search_depth(int plies) {
    namespace r = vesk::r200;
    r::reset_search_state(*engine);
    r::search_vars.limits.fixed_depth = 1;
    r::search_vars.limits.depth_limit = plies;
    return r::iterate(*engine);
  }
  // Search without limits set: a forced move ends the search by itself.
  u32 search_freely() {
    vesk::r200::reset_search_state(*engine);
    return vesk::r200::iterate(*engine);
  }
  i32 score() const { return vesk::r200::search_vars.result.score; }
  i32 result_depth() const { return vesk::r200::search_vars.result.depth; }
  int iterations() const { return engine->iteration; }
  std::vector<u32> pv() const {
    return {engine->pv, engine->pv + vesk::r200::pv_move_count(engine->pv)};
  }
  // A main-search node of the position, `plies` deep, at ply 1.
  i32 node(int plies, i32 alpha, i32 beta) {
    vesk::r200::move_word line[vesk::r200::max_pv];
    return vesk::r200::search(*engine, engine->pos, plies * vesk::r200::constants.ply, 1, alpha,
                              beta, 0, line);
  }
  bool play(const char* text) { return engine->play(text) != 0; }
  bool make(u32 m) {
    undo.emplace_back();
    if (engine->pos->make_move(m, &undo.back())) return true;
    undo.pop_back();
    return false;
  }
  void unmake() {
    engine->pos->unmake_move(&undo.back());
    undo.pop_back();
  }
  // The move the transposition table holds for the position.
  u32 hash_move() const {
    i32 score = 0;
    u32 move = 0;
    vesk::r200::hash_tables.probe_hash(engine->pos->hash_key, 0, 0, -30000, 30000, &score, &move);
    return move;
  }
  bool legal(u32 m) {
    if (!make(m)) return false;
    unmake();
    return true;
  }
  static std::string text(u32 m) { return vesk::r200::move_text(m); }
  static i32 moves_to_mate(i32 score) { return vesk::protocol::mate_distance(score); }
  static const std::vector<const char*>& bench_positions() { return vesk::r200::bench_positions(); }
  static auto bench(const char* fen, int plies) { return vesk::r200::bench_search(fen, plies); }

  std::string out, err;  // standard output and error while the adapter lives
  std::unique_ptr<vesk::r200::chess> engine;

 private:
  std::vector<vesk::r200::undo_record> undo;
};

// ------------------------------------------------------------ 1.94a

class release_194a {
 public:
  static constexpr const char* name = "1.94a";
  static constexpr i32 mate_score = 30000;
  static constexpr signature_row six_plies[] = {
      {2130, "b1c3"},  {50289, "e2a6"}, {9477, "b4f4"}, {18068, "c3d5"},
      {25028, "b7b5"}, {763, "d4c4"},   {150, "a1a8"},
  };
  static constexpr int bench_depth = 8;
  static constexpr std::uint64_t bench_total = 1176086;
  // 640 in 256ths.
  static constexpr int third_iteration_plies = 2;
  static constexpr int forced_move_iterations = 4;
  static constexpr bool root_move_in_hash = true;
  static constexpr int pv_moves_in_hash = 64;
  static constexpr std::size_t mate_in_two_line = 3;

  release_194a() {
    namespace r = vesk::r194a;
    vesk::core::init_masks();
    vesk::platform::set_output_capture(&out, &err);
    engine = std::make_unique<r::chess>();
    r::reset_hash_tables();
    r::set_hash_size(8);
    r::init_win_table();
    r::alloc_win_table(512);
    r::pawn_info = vesk::core::pawn_info_record{};
    r::reset_all_search_vars();
    r::search_vars.report = vesk::core::report_mode::uci;
    r::reset_polling_state();
    r::reset_book_state();
    r::book_misses = 3;
    r::reset_search_state(*engine);
  }
  ~release_194a() {
    namespace r = vesk::r194a;
    vesk::platform::set_output_capture(nullptr, nullptr);
    vesk::platform::reset_input();
    r::reset_all_search_vars();
    r::reset_book_state();
    r::reset_hash_tables();
    r::reset_win_table();
  }

  bool set(const char* fen) { return vesk::r194a::set_position(*engine, fen); }
  u32 search_depth(int plies) {
    namespace r = vesk::r194a;
    r::reset_search_state(*engine);
    r::search_vars.limits.fixed_depth = 1;
    r::search_vars.limits.depth_limit = plies;
    return r::iterate(*engine);
  }
  u32 search_freely() {
    vesk::r194a::reset_search_state(*engine);
    return vesk::r194a::iterate(*engine);
  }
  i32 score() const { return vesk::r194a::search_vars.result.score; }
  i32 result_depth() const { return vesk::r194a::search_vars.result.depth; }
  int iterations() const { return engine->iteration_count; }
  std::vector<u32> pv() const { return {engine->pv[0], engine->pv[0] + engine->pv_length[0]}; }
  i32 node(int plies, i32 alpha, i32 beta) {
    return vesk::r194a::search(*engine, plies * vesk::r194a::constants.ply, 1, alpha, beta, 0);
  }
  bool play(const char* text) { return engine->play(text) != 0; }
  bool make(u32 m) { return engine->pos->make_move(m); }
  void unmake() { engine->pos->unmake_move(); }
  u32 hash_move() const {
    i32 score = 0;
    u32 move = 0;
    vesk::r194a::hash_tables.probe_hash(engine->pos->hash_key, engine->pos->side, 1, 0, -30000,
                                        30000, &score, &move);
    return move;
  }
  bool legal(u32 m) { return vesk::r194a::generated_and_legal(engine->pos, m); }
  static std::string text(u32 m) { return vesk::r161_194a::move_text(m); }
  static i32 moves_to_mate(i32 score) { return vesk::protocol::mate_distance(score); }
  static const std::vector<const char*>& bench_positions() {
    return vesk::r194a::bench_positions();
  }
  static auto bench(const char* fen, int plies) { return vesk::r194a::bench_search(fen, plies); }

  std::string out, err;
  std::unique_ptr<vesk::r194a::chess> engine;
};

// ------------------------------------------------------------ 1.85, 1.77 and 1.73

// What a test resets of release 1.85, 1.77 or 1.73 (their search runs
// through the binding r161_185::binding_for<engine>): the engine object, its
// settings, evaluation state, bitbases and tables, and its benchmark.
struct release_185_state {
  using engine = vesk::r185::chess;
  static void reset() {
    namespace r = vesk::r185;
    r::set_ini_defaults();
    r::reset_eval_state();
    r::egbb.reset();
    r::hash_tables.set_hash_size(8);
  }
  static void reset_eval() { vesk::r185::reset_eval_state(); }
  static auto bench(const char* fen, int plies) { return vesk::r185::bench_search(fen, plies); }
};

struct release_177_state {
  using engine = vesk::r177::chess;
  static void reset() {
    namespace r = vesk::r177;
    r::set_ini_defaults();
    r::reset_eval_state();
    r::egbb.reset();
    r::hash_tables.set_hash_size(8);
  }
  static void reset_eval() { vesk::r177::reset_eval_state(); }
  static auto bench(const char* fen, int plies) { return vesk::r177::bench_search(fen, plies); }
};

struct release_173_state {
  using engine = vesk::r173::chess;
  static void reset() {
    namespace r = vesk::r173;
    r::set_ini_defaults();
    r::reset_eval_state();
    r::egbb.reset();
    r::play.reset();
    r::hash_tables.set_hash_size(8);
  }
  static void reset_eval() {
    vesk::r173::reset_eval_state();
    vesk::r173::play.reset();
  }
  static auto bench(const char* fen, int plies) { return vesk::r173::bench_search(fen, plies); }
};

// The adapter of releases whose depths are in sixteenths of a ply and whose
// search is the release's driver (the binding's hooks.iterate) over its node.
template <class S>
class release_16ths {
 public:
  using engine_type = typename S::engine;
  using R = vesk::r161_185::binding_for<engine_type>;
  using P = vesk::r161_185::position_of<engine_type>;

  static constexpr i32 mate_score = 30000;
  // Its iterations reach half a ply further (24, 40, ... sixteenths).
  // 56 in 16ths.
  static constexpr int third_iteration_plies = 3;
  static constexpr int forced_move_iterations = 0;
  static constexpr int pv_moves_in_hash = 64;
  static constexpr std::size_t mate_in_two_line = 3;

  release_16ths() {
    vesk::core::init_masks();
    vesk::platform::set_output_capture(&out, &err);
    R::shell().reset();
    R::shell().uci_mode = 1;
    R::shell().book_in_use = 0;
    R::vars().reset();
    R::vars().read_input = 0;
    S::reset();
    engine = std::make_unique<engine_type>();
  }
  ~release_16ths() {
    vesk::platform::set_output_capture(nullptr, nullptr);
    R::shell().reset();
    R::vars().reset();
    S::reset_eval();
  }

  bool set(const char* fen) { return engine->pos->set_board(fen); }
  // "go depth N": a depth limit and no time stop.
  u32 search_depth(int plies) {
    engine->clock.mode = vesk::r161_185::mode_depth;
    engine->max_depth = plies;
    return R::hooks.iterate(*engine);
  }
  i32 score() const { return engine->pv_score; }
  i32 result_depth() const { return R::vars().accepted_depth / 16; }
  int iterations() const { return engine->iteration_count; }
  std::vector<u32> pv() const { return {engine->pv[0], engine->pv[0] + engine->pv_length[0]}; }
  // A main-search node of the position (its search ply 0), `plies` deep.
  i32 node(int plies, i32 alpha, i32 beta) {
    R::vars().depth_limited = 1;
    engine->node_interval = R::search.small_interval;
    engine->pos->search_ply = 0;
    return R::node(*engine, plies * 16, alpha, beta, 1, 1);
  }
  bool play(const char* text) { return engine->play(text) != 0; }
  bool make(u32 m) { return engine->pos->make_move(m); }
  void unmake() { engine->pos->unmake_move(); }
  u32 hash_move() const {
    const auto& p = *engine->pos;
    i32 score = 0;
    u32 move = 0, threat = 0;
    R::hash().probe_hash(p.hash_key, p.side, 1, 0, -30000, 30000, &score, &move,
                         p.side == 1 ? p.white_pieces : p.black_pieces, &threat);
    return move;
  }
  bool legal(u32 m) {
    vesk::r185::move_stack list(vesk::r161_194a::max_moves);
    auto* p = engine->pos;
    vesk::r161_185::binding<P>::all(&list, p, static_cast<int>(p->side), 0);
    bool found = false;
    for (int i = 0; i < list.list_idx[1] && !found; ++i) found = list.moves[i].move == m;
    if (!found || !p->make_move(m)) return false;
    p->unmake_move();
    return true;
  }
  static std::string text(u32 m) { return vesk::r161_185::word_of<engine_type>::text(m); }
  // Moves to mate as the thinking lines count them, negative when mated.
  static i32 moves_to_mate(i32 score) {
    const i32 m = (30000 - (score < 0 ? -score : score)) / 2 + 1;
    return score > 0 ? m : -m;
  }
  static const std::vector<const char*>& bench_positions() { return vesk::core::bench_positions(); }
  static auto bench(const char* fen, int plies) { return S::bench(fen, plies); }

  std::string out, err;
  std::unique_ptr<engine_type> engine;
};

class release_185 : public release_16ths<release_185_state> {
 public:
  static constexpr const char* name = "1.85";
  // search_root stores nothing but a fail high.
  static constexpr bool root_move_in_hash = false;
  // The mate is first seen through a failed window, which widens by 200 a
  // pass and never reaches it: the line of a fail high holds one move.
  static constexpr std::size_t mate_in_two_line = 1;
  static constexpr signature_row six_plies[] = {
      {56877, "d2d4"},  {490573, "e2a6"}, {261179, "b4f4"}, {715094, "c3d5"},
      {415528, "c6b4"}, {4436, "d4c4"},   {97445, "a1a8"},
  };
  // Depth 8 is a bench of its own (vesk_bench --release 185 8).
  static constexpr int bench_depth = 6;
  static constexpr std::uint64_t bench_total = 2041132;
};

class release_177 : public release_16ths<release_177_state> {
 public:
  static constexpr const char* name = "1.77";
  static constexpr bool root_move_in_hash = false;
  static constexpr signature_row six_plies[] = {
      {56055, "d2d4"},  {229148, "e2a6"}, {131607, "b4f4"}, {222825, "c3d5"},
      {397465, "c6b4"}, {4349, "d4c4"},   {112058, "a1a8"},
  };
  // vesk_bench --release 177.
  static constexpr int bench_depth = 6;
  static constexpr std::uint64_t bench_total = 1153507;
};

class release_173 : public release_16ths<release_173_state> {
 public:
  static constexpr const char* name = "1.73";
  // The driver stores the principal variation of every exact iteration.
  static constexpr bool root_move_in_hash = true;
  static constexpr signature_row six_plies[] = {
      {48923, "e2e4"},  {355173, "e2a6"}, {36713, "b4f4"}, {117557, "c3d5"},
      {74238, "c6b4"},  {3901, "d4c4"},   {61, "a1a8"},
  };
  // vesk_bench --release 173.
  static constexpr int bench_depth = 6;
  static constexpr std::uint64_t bench_total = 636566;
};

// ------------------------------------------------------------ 1.61

// Release 1.61: its own driver (best_move) and search, in sixtieths of a
// ply.  Its search sees a repetition only against the positions it was
// started from (the root-key list); play() keeps the key of every position
// reached, as a game in which the engine searched after every move would.
class release_161 {
 public:
  using engine_type = vesk::r161::chess;
  using R = vesk::r161_185::binding<vesk::r161::position>;

  static constexpr const char* name = "1.61";
  static constexpr i32 mate_score = 32768;
  static constexpr signature_row six_plies[] = {
      {396782, "e2e4"},  {1378587, "e2a6"}, {143718, "b4f4"}, {736604, "c3d5"},
      {1069733, "c6b4"}, {5878, "d4c4"},    {39, "a1a8"},
  };
  // vesk_bench --release 161.
  static constexpr int bench_depth = 6;
  static constexpr std::uint64_t bench_total = 3731341;
  // Iterations at 90, 150, 210 sixtieths: the third names 3 plies.
  static constexpr int third_iteration_plies = 3;
  static constexpr int forced_move_iterations = 0;
  // The root stores nothing in the table, and no node less than a ply deep
  // does: of the line of 3.5 plies the fourth move is not there.
  static constexpr bool root_move_in_hash = false;
  static constexpr int pv_moves_in_hash = 3;
  static constexpr std::size_t mate_in_two_line = 3;

  release_161() {
    vesk::platform::set_output_capture(&out, &err);
    vesk::testing::reset_r161_state();
    vesk::r161::session.uci_mode = 1;
    engine = std::make_unique<engine_type>();
  }
  ~release_161() {
    namespace r = vesk::r161;
    vesk::platform::set_output_capture(nullptr, nullptr);
    r::session.reset();
    r::search_vars.reset();
    r::game_end_flags.reset();
    r::reset_eval_state();
  }

  bool set(const char* fen) {
    if (!engine->pos->set_board(fen)) return false;
    keep_root_key();
    return true;
  }
  // "go depth N" under UCI: a depth limit and no time stop.
  u32 search_depth(int plies) {
    engine->clock.mode = vesk::r161_185::mode_depth;
    engine->max_depth = plies;
    return vesk::r161::best_move(*engine);
  }
  i32 score() const { return engine->pv_score; }
  i32 result_depth() const { return vesk::r161::search_vars.accepted_depth / 60; }
  int iterations() const { return engine->iteration_count; }
  std::vector<u32> pv() const {
    std::vector<u32> line;
    for (int i = 0; i < engine->pv_length[0] && engine->pv[0][i]; ++i)
      line.push_back(engine->pv[0][i]);
    return line;
  }
  // A main-search node of the position (search ply 0), `plies` deep.
  i32 node(int plies, i32 alpha, i32 beta) {
    vesk::r161::search_vars.depth_limited = 1;
    engine->node_interval = 512;
    engine->pos->search_ply = 0;
    return R::node(*engine, plies * 60, alpha, beta, 1, 1);
  }
  bool play(const char* text) {
    if (engine->play(text) == 0) return false;
    keep_root_key();
    return true;
  }
  bool make(u32 m) { return engine->pos->make_move(m); }
  void unmake() { engine->pos->unmake_move(); }
  u32 hash_move() const {
    const auto& p = *engine->pos;
    i32 alpha = -32768, beta = 32768;
    u32 move = 0;
    vesk::r161::hash_tables.probe_hash(p.hash_key, p.side, 1, 0, &alpha, &beta, &move);
    return move;
  }
  bool legal(u32 m) {
    vesk::r161_194a::move_stack list(vesk::r161_194a::max_moves);
    auto* p = engine->pos;
    R::all(&list, p, static_cast<int>(p->side), 0);
    bool found = false;
    for (int i = 0; i < list.list_idx[1] && !found; ++i) found = list.moves[i].move == m;
    if (!found || !p->make_move(m)) return false;
    p->unmake_move();
    return true;
  }
  static std::string text(u32 m) { return vesk::r161_173::flags_word::text(m); }
  // Moves to mate as the UCI lines count them, negative when mated.
  static i32 moves_to_mate(i32 score) {
    const i32 m = score < 0 ? -score : score;
    return score > 0 ? (32768 - m + 1) / 2 : -((32768 - m) / 2);
  }
  static const std::vector<const char*>& bench_positions() { return vesk::core::bench_positions(); }
  static auto bench(const char* fen, int plies) { return vesk::r161::bench_search(fen, plies); }

  std::string out, err;
  std::unique_ptr<engine_type> engine;

 private:
  void keep_root_key() {
    const auto& p = *engine->pos;
    if (p.fifty >= 0 && p.fifty < vesk::r161::key_list_size)
      engine->root_keys[p.fifty] = vesk::r161::repetition_key(p);
  }
};

}  // namespace vesk::testing
