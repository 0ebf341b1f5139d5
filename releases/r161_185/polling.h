// Input while the engine thinks or ponders, releases 1.73 to 1.85: the
// node-count poll check_input, which the main and quiescence search call at
// every node, and check_command, which handles one line read during a
// search.  Written over the engine object and the release's binding
// (search_rules.h); all reading goes through the platform's standard-input
// reader.
//
// check_input: every node_interval nodes it reads the clock, reads at most
// one waiting line and hands it to check_command, then applies the time
// stop.  Every search reads input, a depth-limited one too ("sd", the depth
// a new game leaves, UCI "go depth"): a depth limit only switches the time
// stop off.  End of input ends the process with exit code 0.
//
// check_command: a table of commands (protocol::command_table; word, prefix
// or move-text match, handler), the first row that takes the line wins; a
// line no row takes is dropped.  A release changes rows through its
// binding's thinking_rows hook.  A line that changes the game ("new",
// "setboard", "remove", "undo") is never dropped and never carried out on
// the position the search is walking: it ends the search and is held back
// in the think state (deferred), to be carried out when the search has
// returned and a predicted move has been taken back (newgame.h:
// carry_out_deferred).  Under UCI "remove" and "undo" are no commands.  A
// move typed while no ponder search
// runs stops the search and is kept only for that search (the driver clears
// user_move_text when the next search starts), so it is never played later.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/notation.h"
#include "platform/input.h"
#include "platform/output.h"
#include "protocol/command_table.h"
#include "protocol/line_io.h"
#include "protocol/words.h"
#include "releases/r161_185/clock.h"
#include "releases/r161_185/search_rules.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r161_185 {

// One line taken during a search: the engine, the line, and the stop flag
// of the poll (set to 1 when the search must end).
template <class E>
struct thinking_line {
  E& e;
  const char* line;
  int* stop;
};

template <class E>
using thinking_handler = void (*)(thinking_line<E>&);
template <class E>
using thinking_table = protocol::command_table<thinking_handler<E>>;

// The side whose clock the engine moves by: the side it plays, or the side
// to move while it plays none.
template <class E>
i32 clock_side(const E& e) {
  return is_side(e.computer_side) ? e.computer_side : static_cast<i32>(e.pos->side & 1u);
}

using protocol::number_after;
using protocol::text_after;

// The opponent played the predicted move: the ponder search goes on as the
// engine's own search, under the allotment of a ponder hit (clock.h).
template <class E>
void ponder_hit(thinking_line<E>& c) {
  using R = binding_for<E>;
  E& e = c.e;
  think_state& v = R::vars();
  platform::write_out("check_command -- Pondering move is ok\n");
  v.ponder_hit = 1;
  *c.stop = 0;
  R::shell().no_time_stop = 0;
  v.reply_m = v.ponder_r;
  // The game's half-move counter (with the predicted move) is the one at
  // the root of the search, not that of the node the search stands in.
  const hit_allotment h =
      ponder_hit_allotment(R::search, e.clock.moves_per_control, v.searched_ply,
                           e.clock.time_left[clock_side(e)], ms_since(e.clock.start_time));
  e.clock.moves_to_go = h.moves_to_go;
  e.clock.moves_per_control = h.moves_per_control;
  e.clock.allotted = h.allotted;
  e.node_interval = h.node_interval;
}

// A coordinate move from the opponent: it ends a search that is not a ponder
// search (and waits in user_move_text); while pondering it is a hit when it
// is the predicted move, else a miss.
template <class E>
void opponent_move(thinking_line<E>& c, const char* text) {
  using R = binding_for<E>;
  E& e = c.e;
  think_state& v = R::vars();
  if (!core::is_move_text(text)) return;
  std::strncpy(e.user_move_text, text, sizeof e.user_move_text - 1);
  e.user_move_text[sizeof e.user_move_text - 1] = '\0';
  if (v.pondering == 0) {
    *c.stop = 1;
    return;
  }
  if (std::strcmp(e.user_move_text, e.ponder_move_text) == 0) {
    ponder_hit(c);
    return;
  }
  platform::write_out("Pondering move is not ok\n");
  v.ponder_hit = 0;
  *c.stop = 1;
}

// What "new" and "setboard" do at once: the engine stops playing, the
// search ends; the new game itself waits for the search to return.
template <class E>
void hold_new_game(thinking_line<E>& c, deferred_command what, const char* fen) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  s.ponder_mode = 0;
  s.game_over = 1;
  s.force_mode = 1;
  *c.stop = 1;
  v.pondering = 0;
  v.deferred = what;
  v.deferred_fen = fen;
}

// What "remove" and "undo" do at once: the search ends (a ponder search
// too); the moves are taken back once it has returned.
template <class E>
void hold_take_back(thinking_line<E>& c, deferred_command what) {
  think_state& v = binding_for<E>::vars();
  *c.stop = 1;
  v.pondering = 0;
  v.deferred = what;
  v.deferred_fen.clear();
}

// The handlers of the commands taken while thinking, a named routine a
// command, and their rows in the order they are tried.
template <class E>
struct thinking_handlers {
  using R = binding_for<E>;
  using L = thinking_line<E>;

  static void on_time(L& c) {
    think_state& v = R::vars();
    const i32 ms = centiseconds_to_ms(number_after(c.line, 4));
    set_side_time(c.e, v, ms, true);
    platform::out_printf("ti %d %s\n", v.check_counter++, c.line);
    if (ms < 5000) {
      R::shell().ponder_mode = 0;
      platform::write_out("Turning off pondering\n");
    }
  }
  static void on_otim(L& c) {
    think_state& v = R::vars();
    set_side_time(c.e, v, centiseconds_to_ms(number_after(c.line, 4)), false);
    platform::out_printf("oti %d %s\n", v.check_counter++, c.line);
  }
  static void on_usermove(L& c) {
    think_state& v = R::vars();
    platform::out_printf("user %d %s\n", v.check_counter, c.line);
    v.check_counter = 0;
    opponent_move(c, text_after(c.line, 9));
  }
  static void on_stop(L& c) {
    R::vars().pondering = 0;
    R::shell().no_time_stop = 0;
    *c.stop = 1;
  }
  static void on_ponderhit(L& c) {
    R::vars().pondering = 0;
    R::shell().no_time_stop = 0;
    c.e.clock.used = ms_since(c.e.clock.start_time);
    if (c.e.clock.used >= c.e.clock.allotted) *c.stop = 1;
  }
  static void on_question_mark(L& c) {
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_force(L& c) {
    take_sides(c.e, R::vars(), -1);
    R::shell().ponder_mode = 0;
    R::shell().force_mode = 1;
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_quit(L& c) {
    shell_state& s = R::shell();
    s.ponder_mode = 0;
    s.game_over = 1;
    s.quit_requested = 1;
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_resign(L& c) {
    take_sides(c.e, R::vars(), -1);
    R::shell().ponder_mode = 0;
    R::shell().game_over = 1;
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_result(L& c) {
    take_sides(c.e, R::vars(), -1);
    R::shell().ponder_mode = 0;
    R::shell().game_over = 1;
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_ping(L& c) {
    platform::write_out(std::string("pong ") + text_after(c.line, 5) + "\n");
  }
  static void on_isready(L&) { platform::write_out("readyok\n"); }
  static void on_go(L& c) {
    R::vars().pondering = 0;
    *c.stop = 1;
  }
  static void on_exit(L& c) {
    c.e.analyse_flag = 0;
    *c.stop = 1;
  }
  static void on_new(L& c) {
    platform::write_out("check_command: new\n");
    hold_new_game(c, deferred_command::new_game, "");
  }
  static void on_setboard(L& c) {
    hold_new_game(c, deferred_command::set_board, text_after(c.line, 9));
  }
  static void on_sb(L& c) { hold_new_game(c, deferred_command::set_board, text_after(c.line, 3)); }
  static void on_post(L&) { R::shell().post_mode = 1; }
  static void on_nopost(L&) { R::shell().post_mode = 0; }
  static void on_hard(L&) {
    if (R::shell().xboard_mode == 1) R::shell().ponder_mode = 1;
  }
  static void on_easy(L&) { R::shell().ponder_mode = 0; }
  static void on_display(L&) { R::shell().display_mode = 1; }
  static void on_nodisplay(L&) { R::shell().display_mode = 0; }
  static void on_remove(L& c) { hold_take_back(c, deferred_command::remove); }
  static void on_undo(L& c) { hold_take_back(c, deferred_command::undo); }
  static bool outside_uci() { return R::shell().uci_mode == 0; }
  static void on_move_text(L& c) { opponent_move(c, c.line); }

  static thinking_table<E> rows() {
    using protocol::match;
    thinking_table<E> t{
        {"time", match::prefix, &on_time},
        {"otim", match::prefix, &on_otim},
        {"usermove", match::prefix, &on_usermove},
        {"stop", match::prefix, &on_stop},
        {"ponderhit", match::prefix, &on_ponderhit},
        {"?", match::prefix, &on_question_mark},
        {"force", match::prefix, &on_force},
        {"quit", match::prefix, &on_quit},
        {"resign", match::prefix, &on_resign},
        {"result", match::prefix, &on_result},
        {"ping", match::prefix, &on_ping},
        {"isready", match::prefix, &on_isready},
        {"go", match::prefix, &on_go},
        {"exit", match::prefix, &on_exit},
        {"new", match::prefix, &on_new},
        {"setboard", match::prefix, &on_setboard},
        {"sb", match::prefix, &on_sb},
        {"post", match::prefix, &on_post},
        {"nopost", match::prefix, &on_nopost},
        {"hard", match::prefix, &on_hard},
        {"easy", match::prefix, &on_easy},
        {"display", match::prefix, &on_display},
        {"nodisplay", match::prefix, &on_nodisplay},
        {"remove", match::prefix, &on_remove, {}, &outside_uci},
        {"undo", match::prefix, &on_undo, {}, &outside_uci},
        // A bare coordinate move while pondering is the opponent's move, as
        // "usermove" is (an interface without the usermove feature).
        {"(move)", match::move_text, &on_move_text, {}, [] { return R::vars().pondering != 0; }},
    };
    return t;
  }
};

// The rows taken while thinking: the shared ones and the release's changes.
template <class E>
thinking_table<E> make_thinking_commands() {
  using R = binding_for<E>;
  thinking_table<E> t = thinking_handlers<E>::rows();
  if (R::hooks.thinking_rows != nullptr) R::hooks.thinking_rows(t);
  return t;
}

template <class E>
const thinking_table<E>& thinking_commands() {
  static const thinking_table<E> table = make_thinking_commands<E>();
  return table;
}

// Handles one line read during a search: *stop becomes 1 when the search
// must end, else 0.
template <class E>
void check_command(E& e, const char* line, int* stop) {
  *stop = 0;
  thinking_line<E> c{e, line, stop};
  thinking_commands<E>().run(line, c);
}

// Called at every node of the main and quiescence search: 1 when the search
// must stop now, else 0.
template <class E>
int check_input(E& e) {
  using R = binding_for<E>;
  constexpr const search_rules& rules = R::search;
  think_state& v = R::vars();
  const i32 interval = e.node_interval > 0 ? e.node_interval : rules.small_interval;
  if (++e.node_counter < interval) return 0;
  e.node_counter = 0;
  const i32 used = ms_since(e.clock.start_time);
  e.clock.used = used;
  if (v.read_input) {
    if (v.before_poll) v.before_poll();
    if (platform::input_available() != 0) {
      std::string line;
      std::size_t length = 0;
      if (!platform::read_line_limited(line, protocol::stdin_line_size - 1, &length)) std::exit(0);
      if (!line.empty() && line[0] == '.') {
        if (rules.poll == poll_form::check_input) {
          platform::out_printf(" check_input -- time_used / 10 %d seconds\n", used / 10);
          platform::out_printf(" check_input -- time limit %d\n", e.clock.allotted);
        } else {
          platform::write_out(" -- \n");
        }
        return 0;
      }
      int stop = 0;
      check_command(e, line.c_str(), &stop);
      if (stop) return 1;
    }
  }
  if (v.depth_limited) return 0;
  if (rules.poll == poll_form::check_input) {
    const shell_state& s = R::shell();
    if (s.no_time_stop || s.analysis_mode) return 0;
  } else if (v.pondering) {
    return 0;
  }
  const std::int64_t limit =
      static_cast<std::int64_t>(e.clock.allotted) * rules.time_stop_tenths / 10;
  return used >= limit ? 1 : 0;
}

}  // namespace vesk::r161_185
