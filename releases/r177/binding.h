// Release 1.77 as the code that releases 1.61 to 1.85 share sees it: its
// binding (releases/r161_185/binding.h).  The shell and search are 1.85's
// but for its own node search (node.h), generators, evaluation and
// tables; it prints its own version and banner (no author line), logs to
// its own file, keeps 1,000 lines of an EPD suite, and has two commands of
// its own: "eval" prints the stage and the score only, and "." lists the
// moves of the ply-0 list with their exchange values.
#pragma once
#include "releases/r161_177/movegen.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_185/hooks.h"
#include "releases/r161_194a/word.h"
#include "releases/r177/chess.h"
#include "releases/r177/config.h"
#include "releases/r177/egbb.h"
#include "releases/r177/eval.h"
#include "releases/r177/hash_table.h"
#include "releases/r177/search.h"

namespace vesk::r177 {

inline constexpr shell_description description{
    .version = "1.77",
    .banner_tail = " (Winboard-UCI) \n",
    .author_line = nullptr,
    .hash_size_text = "hash table size %d Mb\n",
    .log_path = "c:\\chess\\Vesk1700.log",
    .suites = epd_suites_173_185,
    // As 1.85's runner, with 1,001 line slots.
    .epd = {.max_lines = 1000,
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

// "." lists the moves of the side to move with their exchange values in
// place of the castling lines.  The list is made afresh: the one a move or
// a search left behind may hold moves of another position.
inline void console_rows(console_table<chess>& t) {
  t.set_handler(".", [](console_line<chess>& c) {
    fill_ply0_list(c.e, static_cast<int>(c.e.pos->side));
    print_moves_see(c.e);
  });
}

// A new search starts with every success count at 0.
inline void clear_success_counts(chess& e) {
  for (auto& by_piece : e.success_count)
    for (auto& by_square : by_piece)
      for (u32& n : by_square) n = 0;
}

}  // namespace vesk::r177

template <>
struct vesk::r161_185::binding<vesk::r177::position> {
  using engine = r177::chess;
  using position = r177::position;
  using word = r161_194a::bitfield_word;
  using perft_walker = stack_walker<position>;

  static constexpr const release_rules& rules = rules_177_185;

  // 1.85's, but: a stopped quiescence search and root answer -1234567, and
  // so does a root without a legal move out of check; the null move has no
  // depth condition; aspiration 60, widened by 120, opened after 2
  // failures.
  static constexpr search_rules search{
      .k = {.ply = 16,
            .first_iteration = 24,
            .last_iteration = 16 * 64 + 8,
            .forced_move_iterations = 0,
            .mate = 30000,
            .no_score = -50000,
            .stopped = -1234567,
            .max_ply = 63,
            .fifty_draw = 101,
            .bitbase_men = 2,
            .qs_margin = 100,
            .extension = {.check = 16, .single_reply = 12, .most = 16, .mate_threat = 12},
            .null_move = {.min_depth = 0, .reduction = 32, .deep_reduction = 48, .deep_from = 96},
            .deepening = {.min_depth = 48, .reduction = 32},
            .aspiration = {.window = 60, .widen = 120, .tries = 2, .open_above = 0},
            .order = order_scores_173_185},
      .stop_on_entry = -1234567,
      .stop_on_unwind = -1234567,
      .root_stopped = -1234567,
      .root_stalemate = -1234567,
      .pv_score_start = -1234567,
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

  static constexpr const shell_description& about = r177::description;
  static constexpr shell_hooks<engine> hooks{.console_rows = &r177::console_rows,
                                             .on_new_search = &r177::clear_success_counts};

  static shell_state& shell() { return r177::session; }
  static think_state& vars() { return r177::search_vars; }
  static r177::hash_table& hash() { return r177::hash_tables; }

  // The generators of 1.61 to 1.77 over the 1.77 word, in their order of squares.
  static int captures(move_stack* st, const position* p, int side, int ply) {
    return r161_177::gen_captures<word>(st, p, side, ply);
  }
  static void quiets(move_stack* st, const position* p, int side, int ply) {
    r161_177::gen_quiets<word>(st, p, side, ply);
  }
  static int all(move_stack* st, const position* p, int side, int ply) {
    return r161_177::gen_all<word>(st, p, side, ply);
  }
  static const i32 (&piece_values())[7] { return r177::piece_value; }

  static i32 evaluate(const position& p, i32 alpha, i32 beta) { return r177::evaluate(p, alpha, beta); }
  static int set_stage(const position& p) { return r177::set_stage(p); }
  static int stage() { return r177::stage(); }
  static bool bitbases_loaded() { return r177::egbb.egbb_loaded != 0; }
  static bool probe_bitbases(const position& p, int* score) { return r177::probe_bitbases(p, score); }
  static i32 see(const engine& e, int from, int to) { return r177::static_exchange(e, from, to); }
  static i32 node(engine& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
    return r177::search(e, depth, alpha, beta, null_ok, node_kind);
  }
  static bool make_capture(position& p, move_word m) { return p.make_move(m); }
  static long long hash_megabytes() { return r177::weights.hash_size; }
  static void load_book(engine& e) { load_book_bin(e); }

  static int read_ini() { return r177::read_ini(); }
  static void load_egbb() { r177::egbb.load_two_pieces(r177::weights.egbb_directory); }
  static void eval_command(engine& e) { r177::eval_command(*e.pos); }
  static void book_command(engine& e, const char* line) { r161_185::book_command(e, line); }
};

static_assert(vesk::r161_185::release_binding<vesk::r161_185::binding<vesk::r177::position>>);
