#include "shell/uci.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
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
#include "shell/line_io.h"

namespace vesk::r200 {

uci_state uci;

namespace {

uci_option g_options[] = {
    {"Hash", true, "32", "spin", "min 1 max 128", {}, false},
    {"Ponder", true, "false", "check", "", {}, false},
    {"OwnBook", true, "true", "check", "", {}, false},
    {"BookFile", true, "Vesk198.bin", "string", "", {}, false},
};

std::vector<std::string> split_words(const char* line) {
  std::vector<std::string> words;
  std::string w;
  for (const char* c = line; *c; ++c) {
    if (*c == ' ' || *c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w.push_back(*c);
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

bool busy() { return uci.search_running || uci.bestmove_pending; }

}  // namespace

void reset_uci_state() {
  uci = uci_state{};
  for (auto& o : g_options) {
    o.value.clear();
    o.has_value = false;
  }
}

void uci_options_reset() {
  for (auto& o : g_options) {
    o.value = o.default_value;
    o.has_value = true;
  }
}

void uci_options_print() {
  for (auto& o : g_options) {
    if (!o.listed) continue;
    const char* v = o.has_value ? o.value.c_str() : o.default_value;
    if (o.extra && o.extra[0])
      send("option name %s type %s default %s %s", o.name, o.type, v, o.extra);
    else
      send("option name %s type %s default %s", o.name, o.type, v);
  }
}

uci_option* uci_option_find(const char* name) {
  if (!name) return nullptr;
  for (auto& o : g_options)
    if (std::strcmp(o.name, name) == 0) return &o;
  return nullptr;
}

bool uci_option_set(const char* name, const char* value) {
  uci_option* o = uci_option_find(name);
  if (!o) return false;
  o->value = value ? value : "";
  o->has_value = true;
  return true;
}

const char* uci_option_get(const char* name) {
  uci_option* o = uci_option_find(name);
  if (!o) return "";
  return o->has_value ? o->value.c_str() : o->default_value;
}

bool uci_option_bool(const char* name) {
  const char* v = uci_option_get(name);
  return std::strcmp(v, "true") == 0 || std::strcmp(v, "yes") == 0 || std::strcmp(v, "1") == 0;
}

int uci_option_int(const char* name) { return std::atoi(uci_option_get(name)); }

void uci_lazy_init(chess& engine) {
  if (uci.lazy_init_done) return;
  uci.lazy_init_done = true;
  read_ini();
  engine.book.book_open();
  set_hash_size(uci_option_int("Hash"));
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
  reset_search_state(engine);
  // A position the interface sent before this moment is kept.
  if (!uci.position_given) set_position(engine, core::start_fen);
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  init_win_table();
  alloc_win_table(1024);
}

void go_time_limits(const go_times& t, bool* limited, double* soft, double* hard) {
  *limited = false;
  *soft = *hard = 0;
  const double inc = t.increment < 0 ? 0 : t.increment;
  const int mtg = t.movestogo > 0 ? t.movestogo : 30;
  if (t.movetime >= 0) {
    *limited = true;
    *soft = 5 * t.movetime;
    *hard = t.movetime;
  } else if (t.own_time >= 0) {
    *limited = true;
    double T = 0.95 * t.own_time - 1.0;
    if (T < 0) T = 0;
    const double total = T + inc * (mtg - 1);
    const double f = t.ponder_option ? 1.25 : 1.0;
    double s = total / mtg * f;
    if (s > T) s = T;
    double h = 0.25 * total;
    if (h < s) h = s;
    if (h > T) h = T;
    *soft = s;
    *hard = h;
  }
}

void uci_go(chess& engine, const char* line) {
  const std::vector<std::string> w = split_words(line);
  int depth = -1, mate = -1, movestogo = -1;
  double wtime = -1, btime = -1, winc = -1, binc = -1, movetime = -1;
  bool infinite = false, ponder = false;
  auto next_double = [&](size_t& i) { return i + 1 < w.size() ? std::atof(w[++i].c_str()) * 0.001 : -1.0; };
  auto next_int = [&](size_t& i) { return i + 1 < w.size() ? std::atoi(w[++i].c_str()) : -1; };
  for (size_t i = 1; i < w.size(); ++i) {
    const std::string& x = w[i];
    if (starts_with(x, "binc")) binc = next_double(i);
    else if (starts_with(x, "winc")) winc = next_double(i);
    else if (starts_with(x, "btime")) btime = next_double(i);
    else if (starts_with(x, "wtime")) wtime = next_double(i);
    else if (starts_with(x, "movetime")) movetime = next_double(i);
    else if (starts_with(x, "depth")) depth = next_int(i);
    else if (starts_with(x, "mate")) mate = next_int(i);
    else if (starts_with(x, "movestogo")) movestogo = next_int(i);
    else if (starts_with(x, "nodes")) ++i;
    else if (starts_with(x, "infinite")) infinite = true;
    else if (starts_with(x, "ponder")) ponder = true;
    else if (starts_with(x, "searchmoves")) break;
  }
  reset_search_state(engine);
  search_limits& l = search_vars.limits;
  if (depth >= 0) {
    l.fixed_depth = 1;
    l.depth_limit = depth;
  } else if (mate >= 0) {
    l.fixed_depth = 1;
    l.depth_limit = 2 * mate - 1;
  }
  go_times t;
  const bool white_to_move = engine.pos->side == white;
  t.own_time = white_to_move ? wtime : btime;
  t.increment = white_to_move ? winc : binc;
  t.movetime = movetime;
  t.movestogo = movestogo;
  t.ponder_option = uci_option_bool("Ponder");
  bool limited;
  double soft, hard;
  go_time_limits(t, &limited, &soft, &hard);
  if (limited) {
    l.time_limited = 1;
    l.soft_limit = soft;
    l.hard_limit = hard;
  }
  if (infinite || ponder) l.no_stop = 1;
  uci.search_running = true;
  uci.await_signal = infinite || ponder;
  uci.bestmove_pending = false;
  iterate(engine);
  uci.search_running = false;
  uci.bestmove_pending = uci.await_signal;
  if (!uci.bestmove_pending) uci_bestmove(engine);
}

void uci_bestmove(chess& engine) {
  const search_state& s = search_vars;
  send("info time %.0f nodes %" PRIu64 " nps %.0f cpuload %.0f", s.elapsed * 1000.0,
       static_cast<std::uint64_t>(s.nodes), s.nps, s.cpu_load * 1000.0);
  if (engine.pv[0] == 0) {
    send("bestmove 0000");
    return;
  }
  char best[8], ponder[8];
  move2str(engine.pv[0], best);
  if (engine.pv[1]) {
    move2str(engine.pv[1], ponder);
    if (is_move_text(ponder)) {
      send("bestmove %s ponder %s", best, ponder);
      return;
    }
  }
  send("bestmove %s", best);
}

void uci_position(chess& engine, const char* line) {
  if (!uci.lazy_init_done) uci.position_given = true;
  const char* fen = std::strstr(line, "fen");
  const char* moves = std::strstr(line, "moves");
  if (fen) {
    std::string text = fen + 3;
    if (!text.empty()) text.erase(0, 1);
    if (moves && moves > fen) text.resize(static_cast<size_t>(moves - fen - 4 > 0 ? moves - fen - 4 : 0));
    const char* problem = nullptr;
    {
      core::fen_reader reader;
      reader.set_fen_text(text.c_str());
      u8 b[64], c[64];
      u32 s, xs, cr;
      i32 ep;
      reader.parse_fen(b, c, &s, &xs, &cr, &ep);
      problem = core::position_problem(b, c);
    }
    if (problem) {
      send("info string illegal position (%s): %s", problem, text.c_str());
      return;
    }
    set_position(engine, text.c_str());
  } else {
    set_position(engine, core::start_fen);
  }
  if (!moves) return;
  const char* p = moves + 5;
  if (*p) ++p;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    std::string word(start, static_cast<size_t>(p - start));
    if (word.size() > 5) word.resize(5);
    engine.play(word.c_str());
  }
}

void uci_setoption(const char* line) {
  const char* name = std::strstr(line, "name ");
  const char* value = std::strstr(line, "value ");
  if (!name || !value || name > value) return;
  const char* name_start = name + 5;
  const char* name_end = value;
  if (name_end > name_start && name_end[-1] == ' ') --name_end;
  if (name_end < name_start) return;
  const std::string n(name_start, static_cast<size_t>(name_end - name_start));
  uci_option_set(n.c_str(), value + 6);
}

void uci_dispatch(chess& engine, const char* line) {
  if (str_equal(line, "isready")) {
    if (!busy()) uci_lazy_init(engine);
    platform::write_out("readyok\n");
  } else if (starts_with(line, "go")) {
    if (busy()) return;
    uci_lazy_init(engine);
    uci_go(engine, line);
  } else if (str_equal(line, "ponderhit")) {
    if (uci.search_running) {
      search_vars.limits.no_stop = 0;
      uci.await_signal = false;
    } else if (uci.bestmove_pending) {
      uci_bestmove(engine);
      uci.bestmove_pending = false;
    }
  } else if (starts_with(line, "position")) {
    if (busy()) return;
    uci_position(engine, line);
  } else if (str_equal(line, "quit")) {
    std::exit(0);
  } else if (starts_with(line, "setoption")) {
    if (busy()) return;
    uci_setoption(line);
  } else if (str_equal(line, "stop")) {
    if (uci.search_running) {
      uci.await_signal = false;
      search_vars.stop_requested = 1;
    } else if (uci.bestmove_pending) {
      uci_bestmove(engine);
      uci.bestmove_pending = false;
    }
  } else if (str_equal(line, "ucinewgame")) {
    if (busy() || !uci.lazy_init_done) return;
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    engine.book_misses = 0;
  }
}

void UCI_command(chess& engine) {
  static char line[65536];
  read_command_line(line, sizeof line);
  const std::string copy = line;  // the handlers may read input again (inside a search)
  uci_dispatch(engine, copy.c_str());
}

void uci_main(chess& engine) {
  uci.search_running = false;
  uci.await_signal = false;
  uci.bestmove_pending = false;
  reset_search_state(engine);
  set_position(engine, core::start_fen);
  send("id name Vesk v%s", "2.00");
  send("id author Quentor Halvik Drusse");
  uci_options_reset();
  uci_options_print();
  send("uciok");
  for (;;) UCI_command(engine);
}

}  // namespace vesk::r200
