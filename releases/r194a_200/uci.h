// The UCI side shared by releases 2.00 and 1.94a: the loop, the command
// table, "go", "position", "setoption", "bestmove" and the option table.
// The release type R is described in release.h; where the releases
// differ (texts, the share of time the hard limit may take, the default
// BookFile) its description says.
#pragma once
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "protocol/line_io.h"
#include "core/notation.h"
#include "platform/output.h"
#include "core/setup.h"
#include "protocol/command_table.h"
#include "releases/r194a_200/release.h"

namespace vesk::r194a_200 {

struct uci_option {
  const char* name;
  bool listed;
  const char* default_value;
  const char* type;
  const char* extra;
  std::string value;
  bool has_value = false;
};

struct uci_state {
  bool search_running = false;
  bool await_signal = false;
  bool bestmove_pending = false;
  bool lazy_init_done = false;
  bool position_given = false;  // a "position" arrived before the lazy initialisation
  // The last "position" was refused: there is no position to search until a
  // valid one arrives, and "go" answers "bestmove 0000".
  bool no_position = false;
};

struct go_times {
  double own_time = -1, increment = 0, movetime = -1;
  int movestogo = -1;
  bool ponder_option = false;
};

// Soft and hard limits of "go" in seconds; hard_factor is the share of the
// total time the hard limit may take.
inline void go_time_limits(const go_times& t, double hard_factor, bool* limited, double* soft,
                           double* hard) {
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
    double h = hard_factor * total;
    if (h < s) h = s;
    if (h > T) h = T;
    *soft = s;
    *hard = h;
  }
}

template <shell_release R>
struct uci_protocol {
  using engine_t = typename R::engine;

  static uci_state& state() {
    static uci_state s;
    return s;
  }

  static std::vector<uci_option>& options() {
    static std::vector<uci_option> table = {
        {"Hash", true, "32", "spin", "min 1 max 128", {}, false},
        {"Ponder", true, "false", "check", "", {}, false},
        {"OwnBook", true, "true", "check", "", {}, false},
        {"BookFile", true, R::about.book_file_option, "string", "", {}, false},
    };
    return table;
  }

  static void reset() {
    state() = uci_state{};
    for (auto& o : options()) {
      o.value.clear();
      o.has_value = false;
    }
  }

  static void options_reset() {
    for (auto& o : options()) {
      o.value = o.default_value;
      o.has_value = true;
    }
  }

  static void options_print() {
    for (auto& o : options()) {
      if (!o.listed) continue;
      const char* v = o.has_value ? o.value.c_str() : o.default_value;
      if (o.extra && o.extra[0])
        send("option name %s type %s default %s %s", o.name, o.type, v, o.extra);
      else
        send("option name %s type %s default %s", o.name, o.type, v);
    }
  }

  static uci_option* option_find(const char* name) {
    if (!name) return nullptr;
    for (auto& o : options())
      if (std::strcmp(o.name, name) == 0) return &o;
    return nullptr;
  }

  static bool option_set(const char* name, const char* value) {
    uci_option* o = option_find(name);
    if (!o) return false;
    o->value = value ? value : "";
    o->has_value = true;
    return true;
  }

  static const char* option_get(const char* name) {
    uci_option* o = option_find(name);
    if (!o) return "";
    return o->has_value ? o->value.c_str() : o->default_value;
  }

  static bool option_bool(const char* name) {
    const char* v = option_get(name);
    return std::strcmp(v, "true") == 0 || std::strcmp(v, "yes") == 0 || std::strcmp(v, "1") == 0;
  }

  static int option_int(const char* name) { return std::atoi(option_get(name)); }

  static bool busy() { return state().search_running || state().bestmove_pending; }

  static void lazy_init(engine_t& engine) {
    if (state().lazy_init_done) return;
    state().lazy_init_done = true;
    R::uci_lazy_init(engine, option_int("Hash"), state().position_given);
  }

  // The words of a "go" line; -1 stands for a value that was not given.
  struct go_words {
    int depth = -1, mate = -1, movestogo = -1;
    double wtime = -1, btime = -1, winc = -1, binc = -1, movetime = -1;
    bool infinite = false, ponder = false;
  };

  // Reads a "go" line.  A clock value below zero counts as zero (no time
  // left).  "searchmoves" is not used; the move words after it match
  // nothing and the limits that follow them still count.
  static go_words read_go(const char* line) {
    const std::vector<std::string> w = split_words(line);
    go_words g;
    auto next_seconds = [&](size_t& i) {
      if (i + 1 >= w.size()) return -1.0;
      const double v = std::atof(w[++i].c_str()) * 0.001;
      return v < 0 ? 0.0 : v;
    };
    auto next_int = [&](size_t& i) { return i + 1 < w.size() ? std::atoi(w[++i].c_str()) : -1; };
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string& x = w[i];
      if (starts_with(x, "binc")) g.binc = next_seconds(i);
      else if (starts_with(x, "winc")) g.winc = next_seconds(i);
      else if (starts_with(x, "btime")) g.btime = next_seconds(i);
      else if (starts_with(x, "wtime")) g.wtime = next_seconds(i);
      else if (starts_with(x, "movetime")) g.movetime = next_seconds(i);
      else if (starts_with(x, "depth")) g.depth = next_int(i);
      else if (starts_with(x, "mate")) g.mate = next_int(i);
      else if (starts_with(x, "movestogo")) g.movestogo = next_int(i);
      else if (starts_with(x, "nodes")) ++i;
      else if (starts_with(x, "infinite")) g.infinite = true;
      else if (starts_with(x, "ponder")) g.ponder = true;
    }
    return g;
  }

  // The search limits of a "go": depth (a mate in n as 2n - 1 plies), the
  // time of the side to move, no stop for "infinite" and "ponder".
  static void set_limits(engine_t& engine, const go_words& g) {
    auto& s = R::search();
    if (g.depth >= 0) {
      s.limits.fixed_depth = 1;
      s.limits.depth_limit = g.depth;
    } else if (g.mate >= 0) {
      s.limits.fixed_depth = 1;
      s.limits.depth_limit = 2 * g.mate - 1;
    }
    go_times t;
    const bool white_to_move = engine.pos->side == core::white;
    t.own_time = white_to_move ? g.wtime : g.btime;
    t.increment = white_to_move ? g.winc : g.binc;
    t.movetime = g.movetime;
    t.movestogo = g.movestogo;
    t.ponder_option = option_bool("Ponder");
    print_release_line(R::about.go_time_text, t.own_time);
    bool limited;
    double soft, hard;
    go_time_limits(t, R::about.uci_hard_factor, &limited, &soft, &hard);
    if (limited) {
      s.limits.time_limited = 1;
      s.limits.soft_limit = soft;
      s.limits.hard_limit = hard;
    }
    if (g.infinite || g.ponder) s.limits.no_stop = 1;
  }

  static void go(engine_t& engine, const char* line) {
    const go_words g = read_go(line);
    R::reset_search_state(engine);
    uci_state& st = state();
    st.await_signal = g.infinite || g.ponder;
    if (st.no_position) {
      // Nothing to search: the answer is the null move, at once or, after
      // "infinite" or "ponder", at "stop" or "ponderhit".
      send("info string no position to search: the last one was refused");
      st.bestmove_pending = st.await_signal;
      if (!st.bestmove_pending) bestmove(engine);
      return;
    }
    set_limits(engine, g);
    st.search_running = true;
    st.bestmove_pending = false;
    R::iterate(engine);
    st.search_running = false;
    st.bestmove_pending = st.await_signal;
    if (!st.bestmove_pending) bestmove(engine);
  }

  static void bestmove(engine_t& engine) {
    if (state().no_position) {
      send("bestmove 0000");
      return;
    }
    const auto& s = R::search();
    send("info time %.0f nodes %" PRIu64 " nps %.0f cpuload %.0f", s.elapsed * 1000.0,
         static_cast<std::uint64_t>(s.nodes), s.nps, s.cpu_load * 1000.0);
    const auto best = R::best_move(engine);
    if (!best) {
      send("bestmove 0000");
      return;
    }
    const std::string b = R::move_text(best);
    const auto reply = R::ponder_move(engine);
    if (reply) {
      const std::string p = R::move_text(reply);
      if (core::is_move_text(p.c_str())) {
        send("bestmove %s ponder %s", b.c_str(), p.c_str());
        return;
      }
    }
    send("bestmove %s", b.c_str());
  }

  static void position(engine_t& engine, const char* line) {
    if (!state().lazy_init_done) state().position_given = true;
    const char* fen = std::strstr(line, "fen");
    const char* moves = std::strstr(line, "moves");
    if (fen) {
      std::string text = fen + 3;
      if (!text.empty()) text.erase(0, 1);
      if (moves && moves > fen)
        text.resize(static_cast<size_t>(moves - fen - 4 > 0 ? moves - fen - 4 : 0));
      if (const char* problem = core::fen_problem(text.c_str())) {
        send("info string illegal position (%s): %s", problem, text.c_str());
        state().no_position = true;  // the old position is not the interface's
        return;
      }
      R::set_position(engine, text.c_str());
    } else {
      R::set_position(engine, core::start_fen);
    }
    state().no_position = false;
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

  static void setoption(const char* line) {
    const char* name = std::strstr(line, "name ");
    const char* value = std::strstr(line, "value ");
    if (!name || !value || name > value) return;
    const char* name_start = name + 5;
    const char* name_end = value;
    if (name_end > name_start && name_end[-1] == ' ') --name_end;
    if (name_end < name_start) return;
    const std::string n(name_start, static_cast<size_t>(name_end - name_start));
    option_set(n.c_str(), value + 6);
  }

  using handler = void (*)(engine_t& engine, const char* line);

  // "go", "position" and "setoption" are ignored while a search runs or its
  // "bestmove" is owed.
  static const command_table<handler>& commands() {
    using enum match;
    static const command_table<handler> table = {
        {"isready", exact, &isready},
        {"go", prefix, [](engine_t& engine, const char* line) {
           if (busy()) return;
           lazy_init(engine);
           go(engine, line);
         }},
        {"ponderhit", exact, &ponderhit},
        {"position", prefix, [](engine_t& engine, const char* line) {
           if (!busy()) position(engine, line);
         }},
        {"quit", exact, [](engine_t&, const char*) { std::exit(0); }},
        {"setoption", prefix, [](engine_t&, const char* line) {
           if (!busy()) setoption(line);
         }},
        {"stop", exact, &stop},
        {"ucinewgame", exact, &new_game},
    };
    return table;
  }

  static void isready(engine_t& engine, const char*) {
    if (!busy()) lazy_init(engine);
    platform::write_out("readyok\n");
  }

  // While the search runs it goes on under its time limits; after an
  // endless one has ended, its "bestmove" now.
  static void ponderhit(engine_t& engine, const char*) {
    uci_state& st = state();
    if (st.search_running) {
      R::search().limits.no_stop = 0;
      st.await_signal = false;
    } else if (st.bestmove_pending) {
      bestmove(engine);
      st.bestmove_pending = false;
    }
  }

  static void stop(engine_t& engine, const char*) {
    uci_state& st = state();
    if (st.search_running) {
      st.await_signal = false;
      R::search().stop_requested = 1;
    } else if (st.bestmove_pending) {
      bestmove(engine);
      st.bestmove_pending = false;
    }
  }

  static void new_game(engine_t& engine, const char*) {
    if (busy() || !state().lazy_init_done) return;
    R::clear_hash_tables();
    R::reset_book_misses(engine);
  }

  static void dispatch(engine_t& engine, const char* line) { commands().run(line, engine, line); }

  static void command(engine_t& engine) {
    static char line[65536];
    read_command_line(line, sizeof line);
    const std::string copy = line;  // the handlers may read input again from inside a search
    dispatch(engine, copy.c_str());
  }

  [[noreturn]] static void main_loop(engine_t& engine) {
    uci_state& st = state();
    st.search_running = false;
    st.await_signal = false;
    st.bestmove_pending = false;
    R::reset_search_state(engine);
    R::set_position(engine, core::start_fen);
    send("id name Vesk v%s", R::about.version);
    send("id author %s", R::about.author);
    options_reset();
    options_print();
    send("uciok");
    for (;;) command(engine);
  }
};

}  // namespace vesk::r194a_200
