// Release 1.61 as the code that releases 1.61 to 1.85 share sees it: its
// binding (releases/r161_185/binding.h).  1.61 shares the move text, game
// end, PGN saving and perft pieces, the shell state and think state, the
// killers and the thinking line of the console and xboard; its search,
// ordering, driver, poll, book, settings and EPD runners are its own
// (search.h, ordering.h, driver.h, polling.h, book.h, config.h, epd.h).
// The node the shared pieces call is 1.61's search at the position's
// search ply.
//
// Its rules: chess::play as 1.73's, squares off the board saying so; the
// game ends by a resignation first, then insufficient material (only where
// no mate can follow), the fifty-move rule at 100 half-moves, a third
// repetition in its game-key list and mate or stalemate, with 1.61's lines;
// perft counts moves alone to depth 7, without a heading.
//
// Its shell (play.h): the entry without a hash line and its own main loop,
// start-up, new games, state machine, UCI search and the rows where its
// interpreter, its commands taken while thinking and its UCI words differ.
#pragma once
#include "releases/r161/book.h"
#include "releases/r161/chess.h"
#include "releases/r161/config.h"
#include "releases/r161/driver.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/ordering.h"
#include "releases/r161/play.h"
#include "releases/r161/search.h"
#include "releases/r161/state.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_173/perft.h"
#include "releases/r161_173/text.h"
#include "releases/r161_173/word.h"
#include "releases/r161_185/hooks.h"

namespace vesk::r161 {

inline constexpr r161_185::release_rules rules_161 = {
    r161_173::play_rules_161,
    {{core::draw_test::material, core::draw_test::fifty_moves, core::draw_test::repetition},
     {"1/2-1/2 {draw by repetition claims by Black}\n",
      "1/2-1/2 {draw by repetition claims by White}\n"},
     "1/2-1/2 {draw by fifty-move-rule}\n",
     "1/2-1/2 {Vesk claims a draw: insufficient material}\n",
     "1/2-1/2 {Stalemate}\n",
     "1-0 {White mates}\n",
     "0-1 {Black mates}\n",
     100},
    r161_173::perft_rules_161,
    r161_185::rules_177_185.pgn};

inline constexpr const char* const no_suites[] = {nullptr};

inline constexpr r161_185::shell_description description{
    .version = "1.61.00",
    .banner_tail = " (Winboard-UCI) \n",
    .author_line = nullptr,
    .hash_size_text = nullptr,
    .log_path = "c:\\prog2\\vesk.log",
    // 1.61 has no "test": its runners are its own (epd.h).
    .suites = std::span<const char* const>(no_suites, 0),
    .epd = {.max_lines = 100,
            .echo_lines = false,
            .max_solutions = 1,
            .mode_kept = false,
            .opcodes_after_end = false,
            .several_groups = false},
    .uci_author = r161_185::uci_author_173_185,
    .uci_hash_default = 16,
    .uci_hash_min = 8,
    .uci_hash_max = 96,
    .feature_line =
        "feature setboard=1 usermove=0 san=0 ping=1 ics=0 analyze=0 myname=\"Vesk %s\"\n",
    .version_date = r161_185::version_date_173_185,
    .new_game_minutes = 5,
    .game_end_notes = false,
};

}  // namespace vesk::r161

template <>
struct vesk::r161_185::binding<vesk::r161::position> : vesk::r161_173::flags_word_generators {
  using engine = r161::chess;
  using position = r161::position;
  using word = r161_173::flags_word;
  using perft_walker = r161_173::perft_walker<position, r161_173::walk_moves::made>;

  static constexpr const release_rules& rules = r161::rules_161;

  // What the shared pieces read of 1.61's search (its own search, driver
  // and clock read their numbers from search.h, driver.cpp and clock.h):
  // sixtieths of a ply, iterations from 90, mate 32768 - ply, the poll
  // every 512 or 8,192 nodes, a ponder hit's nine tenths.
  static constexpr search_rules search{
      .k = {.ply = 60,
            .first_iteration = 90,
            .last_iteration = 60 * 64 + 30,
            .forced_move_iterations = 0,
            .mate = 32768,
            .no_score = -99999,
            .stopped = 0,
            .max_ply = 63,
            .fifty_draw = 100,
            .bitbase_men = 0,
            .qs_margin = 100,
            .extension = {.check = 60, .single_reply = 15, .most = 60, .mate_threat = 0},
            .null_move =
                {.min_depth = 181, .reduction = 120, .deep_reduction = 180, .deep_from = 360},
            .deepening = {.min_depth = 181, .reduction = 120},
            .aspiration = {.window = 50, .widen = 0, .tries = 1, .open_above = 0},
            .order = {.hash_move = 50000000,
                      .first_killer = 40000002,
                      .second_killer = 40000002,
                      .illegal = -40000000,
                      .tactical = 20000000,
                      .pawn_move = 0,
                      .other = -40000000,
                      .pv_bonus = 0,
                      .pv_mark = 0,
                      .underpromotion = 0,
                      .king_capture = -40000000}},
      .stop_on_entry = 0,
      .stop_on_unwind = 0,
      .root_stopped = 0,
      .root_stalemate = 1,
      .pv_score_start = 0,
      .root_order_window = 99999,
      .mate_shown_from = 32468,
      .mate_stop_above = 32513,
      .max_iterations = 64,
      .max_depth = 64,
      .uci_sudden_death_moves = 120,
      .clock_sudden_death_moves = 120,
      .unlimited_allotment = 9999999,
      .min_allotment = 1,
      .poll = poll_form::poll_input,
      .small_interval = 512,
      .large_interval = 8192,
      .large_above = 1500,
      .time_stop_tenths = 10,
      .hit_share_tenths = 9,
      .hit_floor = 0,
      .hit_minimum = 1};

  static constexpr const shell_description& about = r161::description;
  static constexpr shell_hooks<engine> hooks{.start_up = &r161::start_up,
                                             .new_game = &r161::new_game,
                                             .uci_new_game = &r161::uci_new_game,
                                             .state_machine = &r161::state_machine,
                                             .main_loop = &r161::main_loop,
                                             .iterate = &r161::best_move,
                                             .print_moves = &r161::print_moves,
                                             .uci_bestmove = &r161::no_bestmove,
                                             .uci_go = &r161::uci_go,
                                             .uci_rows = &r161::uci_rows,
                                             .console_rows = &r161::console_rows,
                                             .thinking_rows = &r161::thinking_rows,
                                             .resigned = &r161::resigned,
                                             .repetitions = &r161::repetitions};

  static shell_state& shell() { return r161::session; }
  static think_state& vars() { return r161::search_vars; }
  static r161::hash_table& hash() { return r161::hash_tables; }

  static const i32 (&piece_values())[7] { return r161::piece_value; }

  static i32 evaluate(const position& p, i32 alpha, i32 beta) {
    return r161::evaluate(p, alpha, beta);
  }
  static int set_stage(const position& p) { return r161::set_stage(p); }
  static int stage() { return r161::stage(); }
  static bool bitbases_loaded() { return false; }
  static bool probe_bitbases(const position&, int*) { return false; }
  static i32 see(const engine& e, int from, int to) { return r161::static_exchange(e, from, to); }
  static i32 node(engine& e, i32 depth, i32 alpha, i32 beta, int null_ok, int) {
    return r161::search(e, depth, alpha, beta, static_cast<int>(e.pos->search_ply), null_ok);
  }
  static bool make_capture(position& p, move_word m) { return p.make_move(m); }
  static long long hash_megabytes() { return r161::settings.hash; }
  static void load_book(engine& e) { r161::load_book(e); }

  static int read_ini() { return r161::read_ini(); }
  static void load_egbb() {}
  // Evaluating first runs a pending lazy initialisation.
  static void eval_command(engine& e) {
    lazy_init(e);
    const position& p = *e.pos;
    platform::out_printf("stage = %d\n", r161::set_stage(p));
    platform::out_printf("%d\n", r161::evaluate(p, -r161::full_window, r161::full_window));
  }
  static void book_command(engine& e, const char* line) { r161::book_command(e, line); }
};

static_assert(vesk::r161_185::release_binding<vesk::r161_185::binding<vesk::r161::position>>);
