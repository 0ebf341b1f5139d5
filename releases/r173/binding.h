// Release 1.73 as the code that releases 1.61 to 1.85 share sees it: its
// binding (releases/r161_185/binding.h).  The shell, ordering, quiescence
// search, poll and thinking lines are the shared ones over its flags-byte
// word (r161_173::flags_word), its generators, evaluation and tables; its
// node search, root and driver (search.h) and its play control (play.h:
// the commands taken while thinking, the new game, the state machine) are
// its own.  It prints "actual hash size %d" at start and runs its first
// lazy initialisation with the first command that needs the tables; it has
// four EPD suites, ignores "?", and its "." lists the exchange values of
// the moves.
#pragma once
#include <span>

#include "releases/r161_173/movegen.h"
#include "releases/r161_173/text.h"
#include "releases/r161_173/word.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_185/hooks.h"
#include "releases/r173/chess.h"
#include "releases/r173/config.h"
#include "releases/r173/eval.h"
#include "releases/r173/hash_table.h"
#include "releases/r173/play.h"
#include "releases/r173/search.h"
#include "releases/r173/search_rules.h"

namespace vesk::r173 {

// Move text and perft over the flags-byte word; game end and "save" as
// 1.85's, with its loss on time (play.h) tested after the draws.
inline constexpr r161_185::release_rules rules{
    r161_173::play_rules_173, r161_185::rules_177_185.game_end, r161_173::perft_rules_173,
    r161_185::rules_177_185.pgn};

inline constexpr r161_185::shell_description description{
    .version = "1.73",
    .banner_tail = " (Winboard-UCI) \n",
    .author_line = nullptr,
    .hash_size_text = "actual hash size %d\n",
    .log_path = "c:\\chess\\Vesk1700.log",
    .suites = std::span<const char* const>(r161_185::epd_suites_173_185, 4),
    // As 1.77's runner.
    .epd = {.max_lines = 1000,
            .echo_lines = false,
            .max_solutions = 256,
            .mode_kept = true,
            .opcodes_after_end = false,
            .several_groups = true},
    .uci_author = r161_185::uci_author_173_185,
    .uci_hash_default = 32,
    .uci_hash_min = 8,
    .uci_hash_max = 96,
    .feature_line = r161_185::feature_line_173_185,
    .version_date = r161_185::version_date_173_185,
    .new_game_minutes = 5,
};

// The bitbase score of p for the side to move (at most two men besides
// the kings); false when nothing is loaded or the library does not know it.
inline bool probe_bitbases(const position& p, int* score) {
  return core::probe_bitbases(egbb.binding, p, score);
}

}  // namespace vesk::r173

template <>
struct vesk::r161_185::binding<vesk::r173::position> : vesk::r161_173::flags_word_generators {
  using engine = r173::chess;
  using position = r173::position;
  using word = r161_173::flags_word;
  using perft_walker = r173::stack_walker;

  static constexpr const release_rules& rules = r173::rules;
  static constexpr search_rules search = r173::search_values;
  static constexpr const shell_description& about = r173::description;
  static constexpr shell_hooks<engine> hooks{.start_up = &r173::start_up,
                                             .new_game = &r173::new_game,
                                             .uci_new_game = &r173::uci_new_game,
                                             .state_machine = &r173::state_machine,
                                             .iterate = &r173::iterate,
                                             .print_moves = &r173::print_moves,
                                             .uci_bestmove = &r173::no_bestmove,
                                             .console_rows = &r173::console_rows,
                                             .thinking_rows = &r173::thinking_rows,
                                             .lost_on_time = &r173::lost_on_time};

  static shell_state& shell() { return r173::session; }
  static think_state& vars() { return r173::search_vars; }
  static r173::hash_table& hash() { return r173::hash_tables; }

  static const i32 (&piece_values())[7] { return r173::piece_value; }

  static i32 evaluate(const position& p, i32 alpha, i32 beta) {
    return r173::evaluate(p, alpha, beta);
  }
  static int set_stage(const position& p) { return r173::set_stage(p); }
  static int stage() { return r173::eval_stage.stage; }
  static bool bitbases_loaded() { return r173::egbb.egbb_loaded != 0; }
  static bool probe_bitbases(const position& p, int* score) {
    return r173::probe_bitbases(p, score);
  }
  static i32 see(const engine& e, int from, int to) { return r173::static_exchange(e, from, to); }
  static i32 node(engine& e, i32 depth, i32 alpha, i32 beta, int null_ok, int first_line) {
    return r173::search(e, depth, alpha, beta, null_ok, first_line);
  }
  // The quiescence search makes its captures and promotions with
  // make_capture (keys but for the en-passant term left alone).
  static bool make_capture(position& p, r161_173::move_word m) { return p.make_capture(m); }
  static long long hash_megabytes() { return r173::weights.hash_size; }
  static void load_book(engine& e) { load_book_bin(e); }

  static int read_ini() { return r173::read_ini(); }
  static void load_egbb() { r173::egbb.load_two_pieces(r173::weights.egbb_directory); }
  // Evaluating first runs a pending lazy initialisation.
  static void eval_command(engine& e) {
    lazy_init(e);
    r173::eval_command(*e.pos);
  }
  static void book_command(engine& e, const char* line) { r173::book_command(e, line); }
};

static_assert(vesk::r161_185::release_binding<vesk::r161_185::binding<vesk::r173::position>>);
