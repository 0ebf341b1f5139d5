#include "shell/xboard.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "platform/output.h"
#include "search/egbb.h"
#include "search/hash_table.h"
#include "search/material.h"
#include "search/polling.h"
#include "search/search.h"
#include "search/state.h"
#include "shell/chess.h"
#include "shell/config.h"
#include "shell/entry.h"
#include "shell/epd.h"
#include "shell/line_io.h"

namespace vesk::r200 {

xboard_state xb;

void reset_xboard_state() { xb = xboard_state{}; }

bool xb_str_equal(const char* a, const char* b) { return str_equal(a, b); }

namespace {

void push_undo(const undo_record& u) {
  if (xb.undo_count < history_capacity) xb.undo_stack[xb.undo_count++] = u;
}

void take_back(chess& engine) {
  if (xb.undo_count > 0) engine.pos->unmake_move(&xb.undo_stack[--xb.undo_count]);
}

// reset_search_state with every limit cleared, as under UCI.
void reset_all_limits(chess& engine) {
  const bool saved = uci_mode;
  uci_mode = true;
  reset_search_state(engine);
  uci_mode = saved;
}

bool adjudicate(chess& engine) {
  xb.game_over = engine.check_game_end();
  return xb.game_over;
}

void run_search(chess& engine) { iterate(engine); }

int number_at(const std::string& line, size_t index) {
  return index < line.size() ? std::atoi(line.c_str() + index) : 0;
}

// Makes the search's best move, sends it and adjudicates.  False when no move
// was made or the game is now over.
bool make_and_send_best(chess& engine) {
  const move_word m = search_vars.result.best_move ? search_vars.result.best_move : engine.pv[0];
  undo_record u;
  if (!m || !engine.pos->make_move(m, &u)) return false;
  push_undo(u);
  send("move %s", move_text(m).c_str());
  if (xb.display_board) engine.pos->print_board();
  return !adjudicate(engine);
}

bool is_usermove(const std::string& line) { return starts_with(line, "usermove"); }

void dispatch(chess& engine, const std::string& line);

// Commands that would change the position or start a search: held back while
// a search runs.
bool must_wait_for_search(const std::string& line) {
  if (is_usermove(line)) return !xb.game_over;
  return line == "new" || starts_with(line, "setboard") || starts_with(line, "sb") ||
         line == "undo" || line == "go" || line == "analyze" || starts_with(line, "test") ||
         starts_with(line, "perft") || is_move_text(line.c_str());
}

void user_move(chess& engine, std::string text) {
  for (;;) {
    undo_record u;
    const move_word played = engine.play(text.c_str(), &u);
    if (!played) {
      platform::out_printf("Illegal move: %s\n", text.c_str());
      return;
    }
    push_undo(u);
    if (xb.force_mode) return;
    if (adjudicate(engine)) {
      search_vars.stop_requested = 1;
      return;
    }
    if (xb.display_board) engine.pos->print_board();

    reset_search_state(engine);
    xb.search_running = true;
    xb.force_mode = true;
    run_search(engine);
    xb.search_running = false;
    xb.force_mode = false;
    if (xb.game_over) return;  // "result" arrived meanwhile: no move after the end
    if (search_vars.result.score <= -1200) {
      xb.game_over = true;
      platform::write_out(engine.pos->side == white ? "0-1 {Vesk as White resigns}\n"
                                                    : "1-0 {Vesk as Black resigns}\n");
      return;
    }
    for (;;) {
      if (!make_and_send_best(engine)) return;
      // Pondering on the expected reply (not while a held command waits).
      if (!xb.ponder_enabled || xb.has_held || pv_move_count(engine.pv) < 2) return;
      const move_word reply = engine.pv[1];
      undo_record pu;
      if (!engine.pos->make_move(reply, &pu)) return;
      push_undo(pu);
      xb.ponder_move = move_text(reply);
      reset_search_state(engine);
      search_vars.limits.no_stop = 1;
      xb.pondering = true;
      xb.force_mode = true;
      xb.await_signal = true;
      xb.search_running = true;
      xb.ponder_miss = false;
      run_search(engine);
      search_vars.limits.no_stop = 0;
      xb.search_running = false;
      xb.pondering = false;
      if (xb.game_over) {
        take_back(engine);  // the expected reply goes when the game has ended
        xb.await_signal = false;
        xb.force_mode = true;
        return;
      }
      if (xb.await_signal) {
        take_back(engine);
        xb.await_signal = false;
        xb.force_mode = false;
        return;
      }
      if (xb.ponder_miss) break;
      // Ponder hit: the ponder search's move answers the opponent's move.
    }
    xb.ponder_miss = false;
    take_back(engine);
    text = xb.usermove;
  }
}

void engine_go(chess& engine) {
  if (xb.game_over) return;
  reset_search_state(engine);
  xb.search_running = true;
  xb.force_mode = false;
  run_search(engine);
  xb.search_running = false;
  xb.force_mode = false;
  if (xb.game_over) return;
  const move_word m = search_vars.result.best_move ? search_vars.result.best_move : engine.pv[0];
  if (!m) return;
  send("move %s", move_text(m).c_str());
  undo_record u;
  if (!engine.pos->make_move(m, &u)) {
    platform::write_out("go: illegal.\n");
    return;
  }
  push_undo(u);
  if (xb.display_board) engine.pos->print_board();
  adjudicate(engine);
}

void bare_move(chess& engine, const std::string& line) {
  std::strncpy(engine.move_text, line.c_str(), sizeof engine.move_text - 1);
  engine.move_text[sizeof engine.move_text - 1] = '\0';
  undo_record u;
  if (!engine.play(engine.move_text, &u)) {
    platform::out_printf("Illegal move: %s\n", line.c_str());
    return;
  }
  push_undo(u);
  if (xb.display_board) engine.pos->print_board();
  if (adjudicate(engine)) return;
  print_hex64(engine.pos->hash_key);
  if (xb.force_mode) return;
  reset_search_state(engine);
  xb.search_running = true;
  run_search(engine);
  xb.search_running = false;
  update_search_clock();
  if (xb.game_over) return;
  const move_word m = search_vars.result.best_move ? search_vars.result.best_move : engine.pv[0];
  if (!m) return;
  send("move %s", move_text(m).c_str());
  undo_record mu;
  if (!engine.pos->make_move(m, &mu)) {
    platform::write_out("xb_command: illegal.\n");
    return;
  }
  push_undo(mu);
  adjudicate(engine);
}

void set_board_command(chess& engine, const std::string& fen) {
  xboard_lazy_init(engine);
  if (!engine.pos->set_board(fen.c_str())) {
    platform::write_out("tellusererror Illegal position\n");
    return;
  }
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  reset_all_limits(engine);
  xb.force_mode = true;
  xb.game_over = false;
  xb.undo_count = 0;
  engine.pos->print_board();
}

void analyze(chess& engine) {
  xb.analyzing = true;
  xboard_lazy_init(engine);
  while (xb.analyzing) {
    xb.force_mode = true;
    reset_search_state(engine);
    search_vars.limits.no_stop = 1;
    search_vars.limits.analyse = 1;
    run_search(engine);
    if (!xb.has_held) break;
    // A move, "undo", "new" or "setboard" arrived: carry it out and analyse on.
    const std::string h = xb.held;
    xb.has_held = false;
    if (h != "analyze") dispatch(engine, h);
  }
  xb.analyzing = false;
}

void level(const std::string& line) {
  // level MPS BASE INC, where BASE may be minutes or minutes:seconds.
  std::vector<std::string> w;
  std::string cur;
  for (char c : line) {
    if (c == ' ') {
      if (!cur.empty()) w.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) w.push_back(cur);
  const int mps = w.size() > 1 ? std::atoi(w[1].c_str()) : 0;
  double inc = w.size() > 3 ? std::atof(w[3].c_str()) : 0;
  if (inc < 0) inc = 0;
  search_vars.limits.increment = inc;
  search_vars.limits.moves_per_control = mps > 0 ? mps : 30;
  search_vars.limits.time_limited = 1;
}

void dispatch(chess& engine, const std::string& line) {
  search_limits& lim = search_vars.limits;
  if (is_usermove(line) && !xb.game_over) {
    const std::string text = line.size() > 9 ? line.substr(9) : std::string();
    if (xb.depth > 1 && xb.pondering) {
      // The opponent answered while we pondered.
      xb.usermove = text;
      if (text == xb.ponder_move) {
        xb.ponder_miss = false;
        search_vars.stop_requested = 0;
      } else {
        xb.ponder_miss = true;
        search_vars.stop_requested = 1;
      }
      xb.pondering = false;
      xb.force_mode = false;
      xb.await_signal = false;
      lim.no_stop = 0;
      return;
    }
    xb.usermove = text;
    user_move(engine, text);
  } else if (line == "quit") {
    std::exit(0);
  } else if (line == "see") {
  } else if (starts_with(line, "protover")) {
    if (line.size() > 9 && line[9] == '2') {
      platform::write_out(
          "feature ping=0 playother=0 san=0 usermove=1 time=1 draw=0 sigint=0 sigterm=0 reuse=1 "
          "analyze=1 ");
      platform::out_printf(
          "myname=\"Vesk v%s\" variants=\"normal\" setboard=1 colors=0 ics=0 name=0 pause=0 "
          "done=1\n",
          "2.00");
    }
  } else if (starts_with(line, "dir")) {
  } else if (line == "ping" || line == "palyother" || line == "computer") {
  } else if (starts_with(line, "test")) {
    const int n = number_at(line, 4);
    if (n >= 1 && n <= 9) {
      if (load_epd(native_epd_path(epd_suite_path(n)).c_str()) >= 0) run_epd(engine);
    }
  } else if (line == "fen") {
    engine.pos->print_fen();
  } else if (starts_with(line, "san")) {
  } else if (line == "display") {
    xb.display_board = true;
    engine.pos->print_board();
  } else if (starts_with(line, "level")) {
    level(line);
  } else if (line == "new") {
    xboard_lazy_init(engine);
    set_position(engine, core::start_fen);
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    reset_all_limits(engine);
    xb.search_running = false;
    xb.pondering = false;
    xb.force_mode = false;
    xb.game_over = false;
    xb.await_signal = false;
    xb.undo_count = 0;
    search_vars.stop_requested = 1;
    engine.book_misses = 0;
  } else if (line == "gen" || line == "eval") {
  } else if (line == "force") {
    xb.force_mode = true;
  } else if (line == "hard") {
    xb.ponder_enabled = true;
  } else if (line == "easy") {
    xb.ponder_enabled = false;
  } else if (line == "analyze") {
    if (!xb.analyzing) analyze(engine);
  } else if (line == "exit") {
    search_vars.stop_requested = 1;
    xb.force_mode = false;
    xb.analyzing = false;
    platform::write_out("Analyze stopped\n");
  } else if (line == "post" || line == "nopost") {
  } else if (line == "go") {
    engine_go(engine);
  } else if (starts_with(line, "sd")) {
    const int n = number_at(line, 2);
    if (n >= 0) {
      lim.fixed_depth = 1;
      lim.depth_limit = n;
    }
  } else if (starts_with(line, "time")) {
    const double t = number_at(line, 5) * 0.01;
    lim.time_limited = 1;
    lim.fixed_depth = 0;
    const int mpc = lim.moves_per_control > 0 ? lim.moves_per_control : 30;
    xb_time_limits(t, engine.pos->ply, mpc, lim.increment, &lim.soft_limit, &lim.hard_limit);
  } else if (starts_with(line, "otim")) {
  } else if (starts_with(line, "setboard")) {
    set_board_command(engine, line.size() > 9 ? line.substr(9) : std::string());
  } else if (starts_with(line, "sb")) {
    set_board_command(engine, line.size() > 3 ? line.substr(3) : std::string());
  } else if (starts_with(line, "result")) {
    xb.await_signal = false;
    xb.ponder_enabled = false;
    xb.pondering = false;
    xb.force_mode = true;
    xb.game_over = true;
    search_vars.stop_requested = 1;
  } else if (starts_with(line, "st")) {
    const int n = number_at(line, 2);
    lim.time_limited = 1;
    lim.soft_limit = 5.0 * n;
    lim.hard_limit = n;
  } else if (line == "undo") {
    if (xb.undo_count > 0) {
      take_back(engine);
      xb.game_over = false;
      if (xb.display_board) engine.pos->print_board();
    }
  } else if (starts_with(line, "perft")) {
    engine.perft(number_at(line, 6));
  } else if (is_move_text(line.c_str())) {
    bare_move(engine, line);
  }
}

}  // namespace

void xb_time_limits(double t, int ply, int moves_per_control, double increment, double* soft,
                    double* hard) {
  double T = 0.95 * t - 1.0;
  if (T < 0) T = 0;
  const int move_number = ply / 2 + 1;
  const int mpc = moves_per_control > 0 ? moves_per_control : 30;
  int to_go = mpc - (move_number % mpc) + 1;
  if (to_go <= 0) to_go = 30;
  const double total = T + increment * (to_go - 1);
  double s = total / to_go;
  if (s > T) s = T;
  double h = 0.25 * total;
  if (h < s) h = s;
  if (h > T) h = T;
  *soft = s;
  *hard = h;
}

const char* epd_suite_path(int n) {
  static const char* const suites[9] = {
      "c:\\chess\\epd\\mates.epd",      "c:\\chess\\epd\\datanew.epd",
      "c:\\chess\\epd\\wacnew.epd",     "c:\\chess\\epd\\pawntest.epd",
      "c:\\chess\\epd\\undermined.epd", "c:\\chess\\epd\\silent.epd",
      "c:\\chess\\epd\\rhun-pos.epd",   "c:\\chess\\epd\\tsp3.epd",
      "c:\\chess\\epd\\KadoEG.epd"};
  return n >= 1 && n <= 9 ? suites[n - 1] : "";
}

void xb_handle(chess& engine, const std::string& line) {
  if (xb.depth > 0 && must_wait_for_search(line) && !(is_usermove(line) && xb.pondering)) {
    // Carried out once the running search has returned.
    xb.held = line;
    xb.has_held = true;
    search_vars.stop_requested = 1;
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

void xb_command(chess& engine) {
  char line[256];
  read_line(line, sizeof line);
  xb_handle(engine, std::string(line));
}

void xboard_lazy_init(chess& engine) {
  if (xb.lazy_init_done) return;
  xb.lazy_init_done = true;
  read_ini();
  engine.book.book_open();
  set_hash_size(hash_size);
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
  reset_all_limits(engine);
  set_position(engine, core::start_fen);
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  init_win_table();
  alloc_win_table(1024);
}

void xboard_main(chess& engine) {
  xb.search_running = false;
  xb.await_signal = false;
  xb.force_mode = false;
  xb.ponder_enabled = false;
  xb.game_over = false;
  for (;;) xb_command(engine);
}

void xboard_entry(chess& engine) {
  xboard_lazy_init(engine);
  set_unbuffered_io();
  enable_input_polling();
  set_command_handler(&xb_command);
  platform::write_out("\n");
  xboard_main(engine);
}

}  // namespace vesk::r200
