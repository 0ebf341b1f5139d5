// The xboard side shared by releases 2.00 and 1.94a: the loop, the command
// table with its handlers, pondering, analysis and the hold-back rule for
// commands that arrive while a search runs.  The release type R is
// described in release.h.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "protocol/line_io.h"
#include "core/notation.h"
#include "core/setup.h"
#include "platform/output.h"
#include "protocol/command_table.h"
#include "protocol/epd.h"
#include "releases/r194a_200/release.h"

namespace vesk::r194a_200 {

// The game's position as "fen" and "display" show it while a search walks
// the engine's position through its tree.
struct game_view {
  core::u8 board[64]{};
  core::u8 color[64]{};
  core::u32 side = 0, castle_rights = 0;
  core::i32 ep_square = -1, fifty = 0, ply = 0;

  template <class P>
  void take(const P& p) {
    std::memcpy(board, p.board, sizeof board);
    std::memcpy(color, p.color, sizeof color);
    side = p.side;
    castle_rights = p.castle_rights;
    ep_square = p.ep_square;
    fifty = p.fifty;
    ply = p.ply;
  }
  void print_fen() const {
    core::print_fen(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  void print_board() const { platform::write_out(core::board_diagram(board, color)); }
};

struct xboard_state {
  bool search_running = false;
  bool force_mode = false;
  bool ponder_enabled = false;
  bool pondering = false;
  bool await_signal = false;
  bool ponder_miss = false;
  bool game_over = false;
  bool display_board = false;
  bool analyzing = false;  // "analyze" until "exit"
  bool analysis_running = false;  // the analysis loop runs (not waiting for a position)
  // The last "setboard" was refused: there is no position until "new" or a
  // valid "setboard"; no move is played or searched meanwhile.
  bool no_position = false;
  bool force_while_pondering = false;  // "force" arrived during a ponder search
  bool fixed_move_time = false;  // "st": a fixed time per move, kept by "time" and "otim"
  int move_time = 0;             // its seconds
  bool lazy_init_done = false;
  std::string ponder_move;
  std::string usermove;
  std::string held;  // a command held back while a search ran
  bool has_held = false;
  int depth = 0;  // nesting of the handler (it is re-entered from the input poll)
  int searching = 0;   // a search walks the engine's position
  game_view shown;     // the game's position meanwhile
  game_view ponder_root;  // the position after the expected reply, while pondering
};

// Soft and hard limits from the xboard clock: "time" in seconds, the ply
// counter of the position, moves per control (30 before "level"), the
// increment, and the share of the total the hard limit may take.
inline void xb_time_limits(double t, int ply, int moves_per_control, double increment,
                           double hard_factor, double* soft, double* hard) {
  double T = 0.95 * t - 1.0;
  if (T < 0) T = 0;
  const int move_number = ply / 2 + 1;
  const int mpc = moves_per_control > 0 ? moves_per_control : 30;
  int to_go = mpc - (move_number % mpc) + 1;
  if (to_go <= 0) to_go = 30;
  const double total = T + increment * (to_go - 1);
  double s = total / to_go;
  if (s > T) s = T;
  double h = hard_factor * total;
  if (h < s) h = s;
  if (h > T) h = T;
  *soft = s;
  *hard = h;
}

inline int number_at(const std::string& line, size_t index) {
  return index < line.size() ? std::atoi(line.c_str() + index) : 0;
}

// What becomes of a command that arrives while a search runs (the handler is
// then re-entered from the input poll).  A command that would change the
// position the search walks, or start a second search, is held: the search
// is stopped and the command carried out once it has returned.
enum class in_search : std::uint8_t {
  run,                    // carried out at once
  hold,                   // held until the search has returned
  hold_unless_pondering,  // the opponent's move: at once when a ponder search waits for it
};

struct xboard_row {
  in_search during_search = in_search::run;
  // Refused with a message while there is no position (after a refused "setboard").
  bool needs_position = false;
};

template <class Engine>
using xboard_handler = void (*)(Engine& engine, const std::string& line);
template <class Engine>
using xboard_table = command_table<xboard_handler<Engine>, xboard_row>;

inline constexpr xboard_row row_held{in_search::hold, false};
inline constexpr xboard_row row_on_position{in_search::run, true};
inline constexpr xboard_row row_held_on_position{in_search::hold, true};

// The search reset as under UCI, which clears every search limit as well.
template <class R>
void reset_search_and_limits(typename R::engine& engine) {
  R::reset_search_state(engine);
  core::clear_search_limits(R::search().limits);
}

// The EPD runner's view of a release of this shell (protocol/epd.h): the
// runner of 2.00's values; a solution word read as SAN; each position
// searched in analysis on cleared tables, from a fresh search state.
template <class R>
struct epd_runner {
  using engine = typename R::engine;
  using move_type = typename R::move_type;
  static constexpr protocol::epd_rules epd = protocol::epd_rules_200;
  static bool set_position(engine& e, const char* fields) { return R::set_position(e, fields); }
  static move_type epd_move(engine& e, const char* word) { return e.san_to_move(word); }
  static move_type epd_search(engine& e) {
    e.pos->print_board();
    R::clear_hash_tables();
    R::before_epd_search(e);
    R::reset_search_state(e);
    R::search().limits.analyse = 1;
    R::iterate(e);
    R::update_search_clock();
    return R::best_move(e);
  }
};

template <shell_release R>
struct xboard_protocol {
  using engine_t = typename R::engine;
  using table_t = xboard_table<engine_t>;

  static xboard_state& state() {
    static xboard_state s;
    return s;
  }

  static void reset() { state() = xboard_state{}; }

  // The rows both releases share, in the order they are tried.  A word that a
  // release does not act on is ignored here; the release's xboard_commands
  // gives such rows their handlers (and changes any other row it has its own).
  static table_t shared_commands() {
    using enum match;
    auto ignore = [](engine_t&, const std::string&) {};
    return {
        // Once the game is over "usermove" is no command: the line is ignored.
        {"usermove", prefix, &opponent_move, {in_search::hold_unless_pondering, true},
         &game_goes_on},
        {"quit", exact, [](engine_t&, const std::string&) { std::exit(0); }},
        {"see", exact, ignore},
        {"protover", prefix, &protover},
        {"dir", prefix, ignore},
        {"ping", exact, ignore},
        {"palyother", exact, ignore},
        {"computer", exact, ignore},
        {"test", prefix, &test_suite, row_held},
        {"fen", exact, &show_fen, row_on_position},
        {"san", prefix, ignore},
        {"display", exact, &display},
        {"level", prefix, &level},
        {"new", exact, &new_game, row_held},
        {"gen", exact, ignore},
        {"eval", exact, ignore},
        {"force", exact, &force},
        {"hard", exact, [](engine_t&, const std::string&) { state().ponder_enabled = true; }},
        {"easy", exact, [](engine_t&, const std::string&) { state().ponder_enabled = false; }},
        {"analyze", exact, &analyze_command, row_held},
        {"exit", exact, &exit_analysis},
        {"post", exact, ignore},  // thinking lines are always printed
        {"nopost", exact, ignore},
        {"go", exact, &engine_go, row_held_on_position},
        {"sd", prefix, &depth_limit},
        {"time", prefix, &engine_clock},
        {"otim", prefix, ignore},
        {"setboard", prefix, &setboard, row_held},
        {"sb", prefix, &setboard, row_held},
        {"result", prefix, &game_result},
        {"st", prefix, &move_time},
        {"undo", exact, &undo, row_held_on_position},
        {"perft", prefix, ignore},
        {"(move)", move_text, &bare_move, row_held_on_position},
    };
  }

  // The table of release R.
  static const table_t& commands() {
    static const table_t table = [] {
      table_t t = shared_commands();
      R::xboard_commands(t);
      return t;
    }();
    return table;
  }

  static bool game_goes_on() { return !state().game_over; }

  static bool adjudicate(engine_t& engine) {
    state().game_over = R::check_game_end(engine);
    return state().game_over;
  }

  static void lazy_init(engine_t& engine) {
    if (state().lazy_init_done) return;
    state().lazy_init_done = true;
    R::xboard_lazy_init(engine);
  }

  static void forget_moves(engine_t& engine) {
    R::forget_moves(engine);
  }

  // Runs the search driver on the engine's position as it stands, which is
  // the game's position unless `keep_view` (the ponder search, whose
  // expected reply is not part of the game yet).
  static void run_search(engine_t& engine, bool keep_view = false) {
    xboard_state& xb = state();
    if (!keep_view) xb.shown.take(*engine.pos);
    ++xb.searching;
    R::iterate(engine);
    --xb.searching;
  }

  // The search for the engine's own move, with force_mode as given while it
  // runs and cleared after: a "force" that arrives meanwhile does not keep
  // the move back.
  static void search_own_move(engine_t& engine, bool force_while_searching) {
    xboard_state& xb = state();
    R::reset_search_state(engine);
    xb.search_running = true;
    xb.force_mode = force_while_searching;
    run_search(engine);
    xb.search_running = false;
    xb.force_mode = false;
  }

  // Makes the search's best move, sends it and adjudicates; false when no
  // move was made or the game is now over.
  static bool make_and_send_best(engine_t& engine) {
    const auto m = R::best_move(engine);
    if (!m || !R::make(engine, m)) return false;
    send("move %s", R::move_text(m).c_str());
    if (state().display_board) engine.pos->print_board();
    return !adjudicate(engine);
  }

  // Sends the move, then makes it; `failure` is written when it cannot be made.
  static bool send_and_make(engine_t& engine, typename R::move_type m, const char* failure) {
    send("move %s", R::move_text(m).c_str());
    if (R::make(engine, m)) return true;
    platform::write_out(failure);
    return false;
  }

  static bool is_usermove(const std::string& line) { return starts_with(line, "usermove"); }

  // Whether the line, arriving while a search runs, waits until it has returned.
  static bool waits_for_search(const std::string& line) {
    const auto* row = commands().find(line);
    if (!row) return false;
    switch (row->data.during_search) {
      case in_search::run:
        return false;
      case in_search::hold:
        return true;
      case in_search::hold_unless_pondering:
        return !state().pondering;
    }
    return false;
  }

  // "usermove": the move text starts at the tenth character.
  static void opponent_move(engine_t& engine, const std::string& line) {
    xboard_state& xb = state();
    auto& s = R::search();
    auto& lim = s.limits;
    const std::string text = line.size() > 9 ? line.substr(9) : std::string();
    if (xb.depth > 1 && xb.pondering) {
      // The opponent answered while we pondered.
      xb.usermove = text;
      if (xb.force_while_pondering) {
        // The GUI asked for force mode meanwhile: the ponder search ends
        // as on a miss, the move is played and the engine does not answer.
        xb.ponder_miss = true;
        s.stop_requested = 1;
        xb.pondering = false;
        xb.await_signal = false;
        lim.no_stop = 0;
        return;
      }
      if (text == xb.ponder_move) {
        xb.ponder_miss = false;
        s.stop_requested = 0;
        xb.shown = xb.ponder_root;  // the expected reply is now the game's move
        print_release_line(R::about.ponder_hit_text);
      } else {
        xb.ponder_miss = true;
        s.stop_requested = 1;
        print_release_line(R::about.ponder_miss_text);
      }
      xb.pondering = false;
      xb.force_mode = false;
      xb.await_signal = false;
      lim.no_stop = 0;
      return;
    }
    xb.usermove = text;
    user_move(engine, text);
  }

  static void user_move(engine_t& engine, std::string text) {
    for (;;) {
      if (!play_opponent_move(engine, text) || !answer(engine)) return;
      // A ponder miss: the expected reply goes and the opponent's move is
      // played and answered.
      state().ponder_miss = false;
      R::take_back(engine);
      text = state().usermove;
    }
  }

  // The opponent's move played; false when the engine is not to answer it
  // (an illegal move, force mode, or the game ended with it).
  static bool play_opponent_move(engine_t& engine, const std::string& text) {
    xboard_state& xb = state();
    if (!R::play(engine, text.c_str())) {
      platform::out_printf("Illegal move: %s\n", text.c_str());
      return false;
    }
    if (xb.force_mode) return false;
    if (adjudicate(engine)) {
      R::search().stop_requested = 1;
      return false;
    }
    if (xb.display_board) engine.pos->print_board();
    return true;
  }

  // The engine's answer: it resigns, or plays its move and ponders on the
  // expected reply for as long as the opponent plays the replies expected.
  // True after a ponder miss (the opponent's other move waits in usermove).
  static bool answer(engine_t& engine) {
    search_own_move(engine, true);
    if (state().game_over) return false;  // "result" arrived meanwhile: no move after the end
    if (resigns(engine)) return false;
    for (;;) {
      if (!make_and_send_best(engine)) return false;
      const ponder_end end = ponder(engine);
      if (end == ponder_end::wait) return false;
      if (end == ponder_end::miss) return true;
      // Ponder hit: the ponder search's move answers the opponent's move.
    }
  }

  // At or below the release's resignation score the engine resigns.
  static bool resigns(engine_t& engine) {
    const auto score = R::search().result.score;
    if (score > R::about.resign_score) return false;
    state().game_over = true;
    print_release_line(R::about.resign_value_text, score);
    platform::write_out(engine.pos->side == core::white ? "0-1 {Vesk as White resigns}\n"
                                                        : "1-0 {Vesk as Black resigns}\n");
    return true;
  }

  // How a ponder search ended: the engine waits (pondering is off, a held
  // command waits, there is no expected reply, the game ended or the search
  // was told to stop), the opponent played the expected reply, or another
  // move.
  enum class ponder_end { wait, hit, miss };

  // Makes the expected reply and searches without a stop until the
  // opponent's move arrives; the reply is taken back unless it was a hit
  // or a miss.
  static ponder_end ponder(engine_t& engine) {
    xboard_state& xb = state();
    auto& s = R::search();
    const auto reply = R::ponder_move(engine);
    if (!xb.ponder_enabled || xb.has_held || !reply) return ponder_end::wait;
    xb.shown.take(*engine.pos);
    if (!R::make(engine, reply)) return ponder_end::wait;
    xb.ponder_root.take(*engine.pos);
    xb.ponder_move = R::move_text(reply);
    xb.force_while_pondering = false;
    print_release_line(R::about.hint_text, xb.ponder_move.c_str());
    R::reset_search_state(engine);
    s.limits.no_stop = 1;
    xb.pondering = true;
    xb.force_mode = true;
    xb.await_signal = true;
    xb.search_running = true;
    xb.ponder_miss = false;
    run_search(engine, true);
    s.limits.no_stop = 0;
    xb.search_running = false;
    xb.pondering = false;
    if (xb.game_over || xb.await_signal) {
      R::take_back(engine);  // the expected reply goes when the game has ended
      if (!xb.game_over) xb.force_mode = false;
      xb.await_signal = false;
      return ponder_end::wait;
    }
    return xb.ponder_miss ? ponder_end::miss : ponder_end::hit;
  }

  // "go": the engine's move, without a resignation test or pondering.
  static void engine_go(engine_t& engine, const std::string&) {
    xboard_state& xb = state();
    if (xb.game_over) return;
    search_own_move(engine, false);
    if (xb.game_over) return;
    const auto m = R::best_move(engine);
    if (!m || !send_and_make(engine, m, "go: illegal.\n")) return;
    if (xb.display_board) engine.pos->print_board();
    adjudicate(engine);
  }

  // A line that is a coordinate move: played, then answered unless in force mode.
  static void bare_move(engine_t& engine, const std::string& line) {
    xboard_state& xb = state();
    std::strncpy(engine.move_text, line.c_str(), sizeof engine.move_text - 1);
    engine.move_text[sizeof engine.move_text - 1] = '\0';
    if (!R::play(engine, engine.move_text)) {
      platform::out_printf("Illegal move: %s\n", line.c_str());
      return;
    }
    if (xb.display_board) engine.pos->print_board();
    if (adjudicate(engine)) return;
    R::print_key(engine);
    if (xb.force_mode) return;
    R::reset_search_state(engine);
    xb.search_running = true;
    run_search(engine);
    xb.search_running = false;
    R::update_search_clock();
    if (xb.game_over) return;
    const auto m = R::best_move(engine);
    if (m && send_and_make(engine, m, "xb_command: illegal.\n")) adjudicate(engine);
  }

  // "setboard FEN" and "sb FEN".
  static void setboard(engine_t& engine, const std::string& line) {
    xboard_state& xb = state();
    const size_t at = starts_with(line, "setboard") ? 9 : 3;
    const std::string fen = line.size() > at ? line.substr(at) : std::string();
    lazy_init(engine);
    if (!R::set_position(engine, fen.c_str())) {
      platform::write_out("tellusererror Illegal position\n");
      xb.no_position = true;  // the old position is not the interface's
      xb.force_mode = true;
      xb.game_over = false;  // moves get their answer: there is no position
      forget_moves(engine);
      return;
    }
    xb.no_position = false;
    R::clear_hash_tables();
    reset_search_and_limits<R>(engine);
    if (xb.fixed_move_time) apply_move_time();  // the time control stays
    xb.force_mode = true;
    xb.game_over = false;
    forget_moves(engine);
    R::on_set_board(engine);
    engine.pos->print_board();
    resume_analysis(engine);
  }

  static void analyze_command(engine_t& engine, const std::string&) {
    if (!state().analyzing) analyze(engine);
  }

  static void analyze(engine_t& engine) {
    xboard_state& xb = state();
    auto& s = R::search();
    xb.analyzing = true;
    lazy_init(engine);
    xb.analysis_running = true;
    while (xb.analyzing) {
      if (xb.no_position) {
        // Analysis mode stays; it starts again when a position arrives.
        platform::write_out("Error (no position): analyze\n");
        break;
      }
      xb.force_mode = true;
      R::reset_search_state(engine);
      s.limits.no_stop = 1;
      s.limits.analyse = 1;
      run_search(engine);
      R::after_analysis(engine);
      if (!xb.has_held) {
        xb.analyzing = false;
        break;
      }
      // A move, "undo", "new" or "setboard" arrived: carry it out and analyse on.
      const std::string h = xb.held;
      xb.has_held = false;
      if (h != "analyze") dispatch(engine, h);
    }
    xb.analysis_running = false;
    // The analysis ends, and its endless search with it: the next search
    // stops at its limits again.
    s.limits.no_stop = 0;
    s.limits.analyse = 0;
  }

  // After "new" or a valid "setboard": an analysis that waited for a
  // position goes on.
  static void resume_analysis(engine_t& engine) {
    const xboard_state& xb = state();
    if (xb.analyzing && !xb.analysis_running) analyze(engine);
  }

  static void exit_analysis(engine_t&, const std::string&) {
    state().force_mode = false;
    state().analyzing = false;
    R::search().stop_requested = 1;
    platform::write_out("Analyze stopped\n");
  }

  static void refuse_without_position(const std::string& line) {
    if (is_usermove(line))
      platform::out_printf("Illegal move (no position): %s\n",
                           line.size() > 9 ? line.c_str() + 9 : "");
    else if (core::is_move_text(line.c_str()))
      platform::out_printf("Illegal move (no position): %s\n", line.c_str());
    else
      platform::out_printf("Error (no position): %s\n", line.c_str());
  }

  // "st N": N seconds a move, until "level", "st" or "new" changes it.
  static void apply_move_time() {
    auto& lim = R::search().limits;
    lim.time_limited = 1;
    lim.soft_limit = 5.0 * state().move_time;
    lim.hard_limit = state().move_time;
  }

  static void move_time(engine_t&, const std::string& line) {
    state().fixed_move_time = true;
    state().move_time = number_at(line, 2);
    apply_move_time();
  }

  // level MPS BASE INC; BASE may be minutes or minutes:seconds and is not used.
  static void level(engine_t&, const std::string& line) {
    auto& s = R::search();
    const std::vector<std::string> w = split_words(line);
    const int mps = w.size() > 1 ? std::atoi(w[1].c_str()) : 0;
    double inc = w.size() > 3 ? std::atof(w[3].c_str()) : 0;
    if (inc < 0) inc = 0;
    s.limits.increment = inc;
    s.limits.moves_per_control = mps > 0 ? mps : 30;
    s.limits.time_limited = 1;
    state().fixed_move_time = false;
  }

  // "time N": the engine's clock in centiseconds.
  static void engine_clock(engine_t& engine, const std::string& line) {
    auto& lim = R::search().limits;
    const double t = number_at(line, 5) * 0.01;
    lim.time_limited = 1;
    lim.fixed_depth = 0;
    // Under "st" the clock changes nothing: the time per move is fixed.
    if (!state().fixed_move_time)
      xb_time_limits(t, engine.pos->ply, lim.moves_per_control, lim.increment,
                     R::about.xboard_hard_factor, &lim.soft_limit, &lim.hard_limit);
  }

  static void depth_limit(engine_t&, const std::string& line) {
    const int n = number_at(line, 2);
    if (n < 0) return;
    auto& lim = R::search().limits;
    lim.fixed_depth = 1;
    lim.depth_limit = n;
  }

  static void protover(engine_t&, const std::string& line) {
    if (line.size() <= 9 || line[9] != '2') return;
    platform::write_out(
        "feature ping=0 playother=0 san=0 usermove=1 time=1 draw=0 sigint=0 sigterm=0 "
        "reuse=1 analyze=1 ");
    platform::out_printf(
        "myname=\"Vesk v%s\" variants=\"normal\" setboard=1 colors=0 ics=0 name=0 pause=0 "
        "done=1\n",
        R::about.version);
  }

  // "test N": EPD suite N of the release, when it has one of that number.
  static void test_suite(engine_t& engine, const std::string& line) {
    const int n = number_at(line, 4);
    const auto& suites = R::about.epd_suites;
    if (n < 1 || n > static_cast<int>(suites.size())) return;
    ++state().searching;  // each suite position is shown while it is searched
    run_suite<epd_runner<R>>(engine, suites[n - 1],
                             [&engine] { state().shown.take(*engine.pos); });
    --state().searching;
  }

  static void show_fen(engine_t& engine, const std::string&) {
    if (state().searching) state().shown.print_fen();
    else engine.pos->print_fen();
  }

  static void display(engine_t& engine, const std::string& line) {
    xboard_state& xb = state();
    xb.display_board = true;
    if (xb.no_position) return refuse_without_position(line);
    if (xb.searching) xb.shown.print_board();
    else engine.pos->print_board();
  }

  static void new_game(engine_t& engine, const std::string&) {
    xboard_state& xb = state();
    lazy_init(engine);
    R::set_position(engine, core::start_fen);
    R::clear_hash_tables();
    reset_search_and_limits<R>(engine);
    xb.fixed_move_time = false;
    xb.search_running = false;
    xb.pondering = false;
    xb.force_mode = false;
    xb.game_over = false;
    xb.await_signal = false;
    forget_moves(engine);
    R::search().stop_requested = 1;
    R::reset_book_misses(engine);
    xb.no_position = false;
    resume_analysis(engine);
  }

  static void force(engine_t&, const std::string&) {
    state().force_mode = true;
    if (state().pondering) state().force_while_pondering = true;
  }

  static void game_result(engine_t&, const std::string&) {
    xboard_state& xb = state();
    xb.await_signal = false;
    xb.ponder_enabled = false;
    xb.pondering = false;
    xb.force_mode = true;
    xb.game_over = true;
    xb.analyzing = false;
    R::search().stop_requested = 1;
  }

  static void undo(engine_t& engine, const std::string&) {
    if (!R::take_back(engine)) return;
    state().game_over = false;
    if (state().display_board) engine.pos->print_board();
  }

  static void dispatch(engine_t& engine, const std::string& line) {
    const auto* row = commands().find(line);
    if (!row) return;  // not a command: ignored without a message
    if (state().no_position && row->data.needs_position) return refuse_without_position(line);
    row->handler(engine, line);
  }

  // Handles one line as if it had just been read.
  static void handle(engine_t& engine, const std::string& line) {
    xboard_state& xb = state();
    if (xb.depth > 0 && waits_for_search(line)) {
      // Carried out once the running search has returned.
      xb.held = line;
      xb.has_held = true;
      R::search().stop_requested = 1;
      return;
    }
    ++xb.depth;
    dispatch(engine, line);
    --xb.depth;
    while (xb.depth == 0 && xb.has_held) {
      const std::string h = xb.held;
      xb.has_held = false;
      ++xb.depth;
      dispatch(engine, h);
      --xb.depth;
    }
  }

  static void command(engine_t& engine) {
    char line[256];
    read_line(line, sizeof line);
    handle(engine, std::string(line));
  }

  [[noreturn]] static void main_loop(engine_t& engine) {
    xboard_state& xb = state();
    xb.search_running = false;
    xb.await_signal = false;
    xb.force_mode = false;
    xb.ponder_enabled = false;
    xb.game_over = false;
    for (;;) command(engine);
  }
};

}  // namespace vesk::r194a_200
