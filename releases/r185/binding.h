// Release 1.85 as the code that releases 1.61 to 1.85 share sees it: its
// binding (releases/r161_185/binding.h) -- its rules, its search constants,
// its shell description and hooks, its state, board, search and shell
// routines.
#pragma once
#include "core/see.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_185/hooks.h"
#include "releases/r161_194a/word.h"
#include "releases/r185/chess.h"
#include "releases/r185/config.h"
#include "releases/r185/egbb.h"
#include "releases/r185/eval.h"
#include "releases/r185/hash_table.h"
#include "releases/r185/search.h"

namespace vesk::r185 {

inline constexpr shell_description description{
    .version = "1.85",
    .banner_tail = " (Winboard-UCI)\n",
    .author_line = "by Quentor-Halvik Drusse April 20 2007\n",
    .hash_size_text = "hash table size %d Mb\n",
    .log_path = "c:\\chess\\Vesk2600.log",
    .suites = epd_suites_173_185,
    // 1,025 line slots, the last for the read that meets the end of the
    // file; "bm"/"am" carry over; nothing is read after the ';'; a line
    // may hold further positions.
    .epd = {.max_lines = 1024,
            .echo_lines = false,
            .max_solutions = 256,
            .mode_kept = true,
            .opcodes_after_end = false,
            .several_groups = true},
    .uci_author = uci_author_173_185,
    .uci_hash_default = 32,
    .uci_hash_min = 8,
    .uci_hash_max = 96,
    .feature_line = feature_line_173_185,
    .version_date = version_date_173_185,
    .new_game_minutes = 5,
};

}  // namespace vesk::r185

template <>
struct vesk::r161_185::binding<vesk::r185::position> {
  using engine = r185::chess;
  using position = r185::position;
  using word = r161_194a::bitfield_word;
  using perft_walker = stack_walker<position>;

  static constexpr const release_rules& rules = rules_177_185;

  static constexpr search_rules search{
      .k = {.ply = 16,
            .first_iteration = 24,
            .last_iteration = 16 * 64 + 8,
            .forced_move_iterations = 0,  // a forced move is searched like any other
            .mate = 30000,
            .no_score = -50000,
            .stopped = -77777,
            .max_ply = 63,
            .fifty_draw = 101,  // above 100 half-moves
            .bitbase_men = 2,
            .qs_margin = 100,
            .extension = {.check = 16, .single_reply = 12, .most = 16, .mate_threat = 12},
            // deep_from 96; 128 for a side with fewer than three pieces
            .null_move = {.min_depth = 16, .reduction = 32, .deep_reduction = 48, .deep_from = 96},
            .deepening = {.min_depth = 48, .reduction = 32},
            // A failing side is widened by 200 a pass, opened after 99
            // failures in a row: a mate score outside the window is searched
            // again, widened, until the 64 passes of a search run out.
            .aspiration = {.window = 200, .widen = 200, .tries = 99, .open_above = 0},
            .order = order_scores_173_185},
      .stop_on_entry = -77777,
      .stop_on_unwind = 77777,
      .root_stopped = 77777,
      .root_stalemate = 0,
      .pv_score_start = -77777,
      .root_order_window = 50000,
      .mate_shown_from = 29746,
      .mate_stop_above = 29745,
      .max_iterations = 64,
      .max_depth = 64,
      .uci_sudden_death_moves = 50,
      .clock_sudden_death_moves = 60,
      .unlimited_allotment = 999999,
      .min_allotment = 1,
      .poll = poll_form::check_input,
      .small_interval = 512,
      .large_interval = 8192,
      .large_above = 1500,
      .time_stop_tenths = 9,
      .hit_share_tenths = 8,
      .hit_floor = 100,
      .hit_minimum = 1000};

  static constexpr const shell_description& about = r185::description;
  static constexpr shell_hooks<engine> hooks{};

  static shell_state& shell() { return r185::session; }
  static think_state& vars() { return r185::search_vars; }
  static r185::hash_table& hash() { return r185::hash_tables; }

  // The generators of 1.94a over the 1.85 record.
  static int captures(move_stack* st, const position* p, int side, int ply) {
    return r161_194a::gen_captures(st, p, side, ply);
  }
  static void quiets(move_stack* st, const position* p, int side, int ply) {
    r161_194a::gen_quiets(st, p, side, ply);
  }
  static int all(move_stack* st, const position* p, int side, int ply) {
    return r161_194a::gen_all(st, p, side, ply);
  }
  static const i32 (&piece_values())[7] { return r185::piece_value; }

  static i32 evaluate(const position& p, i32 alpha, i32 beta) { return r185::evaluate(p, alpha, beta); }
  static int set_stage(const position& p) { return r185::set_stage(p); }
  static int stage() { return r185::stage(); }
  static bool bitbases_loaded() { return r185::egbb.egbb_loaded != 0; }
  static bool probe_bitbases(const position& p, int* score) { return r185::probe_bitbases(p, score); }
  static i32 see(const engine& e, int from, int to) {
    return core::static_exchange(*e.pos, e.direction, e.ray, r185::piece_value, from, to);
  }
  static i32 node(engine& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
    return r185::search(e, depth, alpha, beta, null_ok, node_kind);
  }
  static bool make_capture(position& p, move_word m) { return p.make_move(m); }
  static long long hash_megabytes() { return r185::weights.hash_size; }
  static void load_book(engine& e) { load_book_bin(e); }

  static int read_ini() { return r185::read_ini(); }
  static void load_egbb() { r185::egbb.load_two_pieces(r185::weights.egbb_directory); }
  static void eval_command(engine& e) { r185::eval_command(*e.pos); }
  static void book_command(engine& e, const char* line) { r161_185::book_command(e, line); }
};

static_assert(vesk::r161_185::release_binding<vesk::r161_185::binding<vesk::r185::position>>);
