// The play control and shell of release 1.61: start-up and main loop, new
// games, the game end's pieces, the state machine, and its rows of the
// interpreter, of the commands taken while thinking and of UCI.
#include "releases/r161/play.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/notation.h"
#include "platform/output.h"
#include "protocol/words.h"
#include "releases/r161/binding.h"
#include "releases/r161/clock.h"
#include "releases/r161/config.h"
#include "releases/r161/driver.h"
#include "releases/r161/epd.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/ordering.h"
#include "releases/r161/polling.h"
#include "releases/r161/search.h"
#include "releases/r161/state.h"
#include "releases/r161_185/entry.h"
#include "releases/r161_185/kept_game.h"

namespace vesk::r161 {

using W = r161_173::flags_word;
using protocol::number_after;
using protocol::text_after;
using r161_185::shell_state;
using r161_185::state_calculating;
using r161_185::state_pondering;
using r161_185::state_waiting;
using r161_185::think_state;

namespace {

void write_line(const std::string& text) { platform::write_out(text + "\n"); }

i32 side_to_move(const chess& e) { return static_cast<i32>(e.pos->side & 1); }

// The engine takes the side to move (the other is the opponent's).
void engine_to_move(chess& e) { r161_185::take_sides(e, search_vars, side_to_move(e)); }

void copy_text(char (&to)[16], const std::string& text) {
  std::strncpy(to, text.c_str(), sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

}  // namespace

// ------------------------------------------------------------ start and loop

void start_up(chess& e) {
  r161_185::set_new_game_clock(e);
  e.max_depth = clock_max_depth;
}

void main_loop(chess& e) {
  shell_state& s = session;
  while (s.quit_requested == 0) {
    std::string line;
    if (!read_stdin_line(line)) std::exit(0);
    if (line.empty()) continue;
    r161_185::do_command(e, line.c_str());
    r161_185::after_line(e);
  }
}

// ------------------------------------------------------------ new games

bool new_game(chess& e, const char* fen) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  const bool taken = r161_185::take_position(e, fen);
  s.force_mode = 0;
  e.move_time_mode = 0;
  e.max_depth = clock_max_depth;
  e.depth_mode = 1;
  new_search(e);
  e.best_root_move = e.predicted_reply = 0;
  s.game_over = 0;
  s.game_move_count = 0;
  s.game_result = 0;
  s.game_start_fen.clear();
  game_end_flags.reset();
  v.book_misses = 0;
  engine_to_move(e);
  reset_lazy_margin();
  hash_tables.hash_age = 0;
  r161_185::reset_game_root(e);  // the counters at 0, the root moves, the tables cleared
  record_repetition(e, p);       // the first position of the game's key list
  s.engine_state = state_waiting;
  return taken;
}

void uci_new_game(chess& e) {
  shell_state& s = session;
  position& p = *e.pos;
  e.stack->reset_stack();
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  new_search(e);
  game_end_flags.reset();
  s.game_over = 0;
  s.game_move_count = 0;
  s.game_result = 0;
  search_vars.book_misses = 0;
  p.search_ply = 0;
  p.ply = 0;
  reset_lazy_margin();
  hash_tables.hash_age = 0;
  e.clock.mode = r161_185::mode_clock;
  e.clock.moves_per_control = 0;
  e.clock.increment[0] = e.clock.increment[1] = 0;
  r161_185::fill_ply0_list(e, side_to_move(e));
}

// ------------------------------------------------------------ game end

core::game_end resigned(const chess&) {
  core::game_end end;
  if (game_end_flags.white_resigned)
    end.result = core::game_result_black;
  else if (game_end_flags.black_resigned)
    end.result = core::game_result_white;
  return end;
}

// A third occurrence is two earlier ones.
int repetitions(chess& e) { return record_repetition(e, *e.pos) ? 2 : 0; }

// ------------------------------------------------------------ state machine

namespace {

void check_game_if_running(chess& e) {
  if (session.game_over != 1) e.check_game_end(session);
}

// A command ended the engine's part in the game, or the program.
bool play_stopped() {
  const shell_state& s = session;
  return s.game_over == 1 || s.force_mode == 1 || s.quit_requested == 1;
}

// The waiting input read once, the stop flag cleared before: whether a line
// stopped.
bool poll_stopped(chess& e) {
  e.stop_flag = 0;
  check_input(e, &e.stop_flag);
  return e.stop_flag != 0;
}

// The engine's move m on the board: recorded, the engine on the side that
// made it; false ("send illegal move") when it cannot be made.
bool play_engine_move(chess& e, move_word m) {
  if (!m || !e.pos->make_move(m)) {
    write_line("send illegal move");
    return false;
  }
  session.add_game_move(m);
  r161_185::take_sides(e, search_vars, side_to_move(e) ^ 1);
  return true;
}

// After the engine's move: the board when shown, the game end, then
// pondering on the expected reply when it is allowed and there is one.
void after_engine_move(chess& e) {
  shell_state& s = session;
  if (s.display_mode == 1) e.pos->print_board();
  check_game_if_running(e);
  if (s.game_over == 1 || s.force_mode == 1) {
    s.engine_state = state_waiting;
    return;
  }
  if (s.ponder_mode == 1 && e.predicted_reply) {
    search_vars.ponder_hit = 0;
    s.engine_state = state_pondering;
  } else {
    s.engine_state = state_waiting;
  }
}

// The opponent's move played on the board (the engine then answers it);
// false when it is no legal move.
bool opponent_moved(chess& e) {
  const move_word m = e.play(e.user_move_text);
  if (!m) return false;
  engine_to_move(e);
  e.last_user_move = m;
  session.add_game_move(m);
  e.user_move_text[0] = '\0';
  session.engine_state = state_calculating;
  return true;
}

// A line read before the ponder search began stopped it: the move typed is
// played, a command that changes or ends the game is carried out.
void stopped_before_pondering(chess& e) {
  shell_state& s = session;
  s.engine_state = state_waiting;
  if (r161_185::carry_out_deferred(e) || play_stopped() || !e.user_move_text[0]) return;
  if (opponent_moved(e)) return;
  platform::out_printf("state_machine(1):problem with user move. %s\n", e.user_move_text);
  e.pos->print_board();
}

void calculate(chess& e) {
  shell_state& s = session;
  check_game_if_running(e);
  if (s.game_over == 1 || s.force_mode == 1) {
    s.engine_state = state_waiting;
    return;
  }
  search_vars.pondering = 0;
  const move_word m = best_move(e);
  // A command that ended the search: its move is not played.
  if (r161_185::carry_out_deferred(e) || play_stopped() || !m || !play_engine_move(e, m)) {
    s.engine_state = state_waiting;
    return;
  }
  after_engine_move(e);
}

void ponder(chess& e) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  e.clock.allotted = no_stop_allotment;
  const move_word predicted = e.predicted_reply;
  if (!predicted) {
    write_line("No hint move");
    s.engine_state = state_waiting;
    return;
  }
  copy_text(e.ponder_move_text, W::text(predicted));
  write_line(std::string("hint: ") + e.ponder_move_text);
  e.user_move_text[0] = '\0';
  if (poll_stopped(e)) {
    stopped_before_pondering(e);
    return;
  }
  if (!p.make_move(predicted)) {
    platform::out_printf("state machine: Illegal predicted move: %u\n", predicted);
    write_line("Pondering aborted");
    s.engine_state = state_waiting;
    return;
  }
  engine_to_move(e);
  if (poll_stopped(e)) {
    p.unmake_move();
    stopped_before_pondering(e);
    return;
  }

  v.pondering = 1;
  v.ponder_hit = 0;
  const move_word reply = best_move(e);
  const bool hit = v.ponder_hit == 1;
  v.pondering = 0;
  if (hit)
    s.add_game_move(predicted);  // the opponent played it
  else
    p.unmake_move();
  if (r161_185::carry_out_deferred(e) || play_stopped()) {
    s.engine_state = state_waiting;
    return;
  }

  if (hit) {
    check_game_if_running(e);
    if (s.game_over == 1 || !reply || !play_engine_move(e, reply)) {
      s.engine_state = state_waiting;
      return;
    }
    after_engine_move(e);
    return;
  }

  write_line("execute the opponent's move");
  if (e.user_move_text[0] && opponent_moved(e)) return;
  write_line("state_machine: pondering aborted.\n game error");
  platform::out_printf("state_machine: usermove_txt =  %s\n", e.user_move_text);
  s.engine_state = state_waiting;
}

}  // namespace

void state_machine(chess& e) {
  shell_state& s = session;
  while (s.engine_state != state_waiting && s.game_over == 0 && s.quit_requested == 0) {
    if (s.engine_state == state_calculating)
      calculate(e);
    else
      ponder(e);
  }
}

// ------------------------------------------------------------ listings

void print_moves(const chess& e, int ply) {
  platform::write_out(r161_173::move_list_text(*e.pos, *e.stack, ply));
}

void no_bestmove(chess&) {}

std::string status_lines(const chess& e, const char* who) {
  const shell_state& s = session;
  static const char* const states[] = {"Unknown state", "Waiting", "Calculating", "Pondering"};
  const i32 state = s.engine_state;
  const char* state_text = state >= 1 && state <= 3 ? states[state] : states[0];
  std::string t;
  t += platform::format("%s: hard          = %s\n", who, s.ponder_mode ? "True" : "False");
  t += platform::format("%s: computer side = %s\n", who, e.computer_side == 0 ? "Black" : "White");
  t += platform::format("%s: turn to play  = opponent\n", who);
  t += platform::format("%s: side to play  = %s\n", who,
                        side_to_move(e) == core::white ? "White" : "Black");
  t += platform::format("%s: engine state  = %s\n", who, state_text);
  return t;
}

// ------------------------------------------------------------ the console

namespace {

using C = r161_185::console_line<chess>;
using console = r161_185::console_handlers<chess>;

void ignored(C&) {}

// "time" and "otim": the clocks, without a word.
void on_time(C& c) {
  r161_185::set_side_time(c.e, search_vars, r161_185::centiseconds_to_ms(number_after(c.line, 4)),
                          true);
}
void on_otim(C& c) {
  r161_185::set_side_time(c.e, search_vars, r161_185::centiseconds_to_ms(number_after(c.line, 4)),
                          false);
}

void on_dot(C& c) { platform::write_out(status_lines(c.e, "do")); }

// "hard" switches pondering on under xboard when Vesk.ini allows it.
bool pondering_allowed() { return session.xboard_mode == 1 && settings.ponder == 1; }
void on_hard(C&) {
  if (pondering_allowed()) session.ponder_mode = 1;
}

// "go" after the end of the game also puts the engine in force mode; a
// search first runs a pending lazy initialisation.
void on_go(C& c) {
  if (session.game_over == 1)
    session.force_mode = 1;
  else
    r161_185::lazy_init(c.e);
  console::on_go(c);
}

// "epd <file>" and "vepd <file>" leave the game in progress as it stands.
void on_epd(C& c) {
  r161_185::with_game_kept(c.e, [&] {
    r161_185::prepare_epd_run(c.e);
    const i32 start = r161_185::get_time_ms();
    run_epd(c.e, text_after(c.line, 4));
    platform::out_printf("\n%d ms\n", r161_185::ms_since(start));
  });
}
void on_vepd(C& c) {
  r161_185::with_game_kept(c.e, [&] {
    r161_185::lazy_init(c.e);
    session.log_thinking = 0;
    run_vepd(c.e, text_after(c.line, 5));
  });
}

// The legal moves of the side to move in 1.61's root order.
void on_pml(C& c) {
  chess& e = c.e;
  r161_185::fill_ply0_list(e, side_to_move(e));
  order_root_moves(e);
  print_moves(e, 0);
  e.stack->reset_stack();
}

// "enprise n": what the opponent gains by taking the side to move's piece
// on square n.
void on_enprise(C& c) {
  const char* at = text_after(c.line, 7);
  int square = 0;
  if (!r161_185::square_number(at, &square)) {
    platform::write_out("enprise: a square number from 0 to 63 is needed\n");
    return;
  }
  platform::out_printf("sq= %d\nEnPrise = %d\n", square,
                       static_cast<int>(static_exchange_square(c.e, square, side_to_move(c.e))));
}

void on_xboard(C& c) {
  console::on_xboard(c);
  init_input();
}

// A bare move, without a "cmd - user" line.
void on_move_text(C& c) {
  session.cmd_counter = 0;
  r161_185::user_move(c.e, c.line, false);
}

}  // namespace

void console_rows(r161_185::console_table<chess>& t) {
  using protocol::match;
  t.remove("usermove");
  t.remove("analyze");
  t.remove("test");
  t.set_handler("time", &on_time);
  t.set_handler("otim", &on_otim);
  t.set_handler("?", &ignored);
  t.insert_after("book", {"up", match::prefix, &ignored});
  t.set_handler(".", &on_dot);
  t.set_handler("epd", &on_epd);
  t.insert_after("epd", {"vepd", match::prefix, &on_vepd});
  t.set_handler("go", &on_go);
  t.set_handler("hard", &on_hard);
  t.replace({"new", match::prefix, &console::on_new});
  t.set_handler("pml", &on_pml);
  t.insert_before("setboard", {"enprise", match::prefix, &on_enprise});
  t.set_handler("xboard", &on_xboard);
  t.set_handler("(move)", &on_move_text);
}

// ------------------------------------------------------------ while thinking

namespace {

using L = r161_185::thinking_line<chess>;
using thinking = r161_185::thinking_handlers<chess>;

void on_think_time(L& c) {
  r161_185::set_side_time(c.e, search_vars, r161_185::centiseconds_to_ms(number_after(c.line, 4)),
                          true);
}
void on_think_otim(L& c) {
  r161_185::set_side_time(c.e, search_vars, r161_185::centiseconds_to_ms(number_after(c.line, 4)),
                          false);
}
// "go" and "?": the move now (a ponder search stays one: it plays nothing).
void on_move_now(L& c) { *c.stop = 1; }
void on_think_dot(L& c) { platform::write_out(status_lines(c.e, "check")); }
void on_think_force(L& c) {
  session.ponder_mode = 0;
  session.force_mode = 1;
  *c.stop = 1;
}
// "new": the search ends; the new game follows once it has returned (and a
// predicted move is back).  Pondering stays allowed under xboard when
// Vesk.ini allows it.
void on_think_new(L& c) {
  r161_185::hold_new_game(c, r161_185::deferred_command::new_game, "");
  session.ponder_mode = pondering_allowed() ? 1 : 0;
}
void on_think_hard(L&) {
  if (pondering_allowed()) session.ponder_mode = 1;
}

// The opponent played the predicted move: the ponder search goes on as the
// engine's own, on the allotment of a ponder hit.
void ponder_hit(L& c) {
  chess& e = c.e;
  think_state& v = search_vars;
  v.ponder_hit = 1;
  const i32 side = r161_185::clock_side(e);
  const hit_allotment h = ponder_hit_allotment(
      e.clock.moves_per_control, e.clock.moves_to_go, static_cast<i32>(v.searched_ply),
      e.clock.time_left[side], e.clock.increment[side], r161_185::ms_since(e.clock.start_time));
  e.clock.moves_per_control = h.moves_per_control;
  e.clock.moves_to_go = h.moves_to_go;
  e.clock.allotted = h.allotted;
  e.node_interval = h.node_interval;
  v.pondering = 0;
}

// A coordinate move: while the engine thinks on its own move it ends the
// search; while it ponders it is a hit when it is the predicted move, else
// a miss that ends the ponder search.
void on_think_move(L& c) {
  chess& e = c.e;
  think_state& v = search_vars;
  copy_text(e.user_move_text, c.line);
  if (v.pondering != 0 && std::strcmp(e.user_move_text, e.ponder_move_text) == 0) {
    ponder_hit(c);
    return;
  }
  v.ponder_hit = 0;
  *c.stop = 1;
}

bool outside_uci() { return session.uci_mode == 0; }

}  // namespace

void thinking_rows(r161_185::thinking_table<chess>& t) {
  using protocol::match;
  t.remove("usermove");
  t.set_handler("time", &on_think_time);
  t.set_handler("otim", &on_think_otim);
  t.set_handler("go", &on_move_now);
  t.set_handler("?", &on_move_now);
  t.insert_after("?", {".", match::prefix, &on_think_dot});
  // Any line beginning with "for" is "force".
  t.remove("force");
  t.insert_before("quit", {"for", match::prefix, &on_think_force});
  t.set_handler("new", &on_think_new);
  t.set_handler("hard", &on_think_hard);
  t.replace({"(move)", match::move_text, &on_think_move, {}, &outside_uci});
}

// ------------------------------------------------------------ UCI

namespace {

using U = r161_185::uci_line<chess>;
using uci = r161_185::uci_handlers<chess>;
using r161_185::uci_step;

uci_step on_isready(U& u, const std::string& w) {
  init_input();
  return uci::on_isready(u, w);
}

// "ponder": the search waits for "ponderhit" or "stop"; the book stays as
// it is.
uci_step on_ponder(U& u, const std::string&) {
  u.wait_for_stop = true;
  return uci_step::next_word;
}

// The Hash value, within 8..64: the size of the lazy initialisation while
// it is pending, else the tables resized at once.
uci_step on_value(U& u, const std::string& w) {
  if ((session.option_selector & r161_185::option_hash) == 0) return uci::on_value(u, w);
  const long long n = protocol::number_of(u.next());
  const i32 mb = static_cast<i32>(n < min_hash_megabytes   ? min_hash_megabytes
                                  : n > max_hash_megabytes ? max_hash_megabytes
                                                           : n);
  settings.hash = mb;
  if (u.e.lazy_init_pending)
    session.hash_resize_pending = 1;
  else
    hash_tables.set_hash_size(mb);
  return uci_step::stop_reading;
}

// The lines that arrive while a search that may answer only after "stop"
// or "ponderhit" has ended by itself, taken as during the search.
void wait_for_stop(chess& e) {
  while (search_vars.pondering != 0 && session.quit_requested == 0) {
    std::string line;
    if (!read_stdin_line(line)) std::exit(0);
    if (line.empty()) continue;
    int stop = 0;
    r161_185::check_command(e, line.c_str(), &stop);
  }
}

}  // namespace

void uci_rows(r161_185::uci_table<chess>& t) {
  t.set_handler("isready", &on_isready);
  t.set_handler("ponder", &on_ponder);
  t.set_handler("value", &on_value);
}

int uci_go(U& u) {
  chess& e = u.e;
  think_state& v = search_vars;
  r161_185::lazy_init(e);
  if (!u.limit_seen) u.wait_for_stop = true;
  // "movestogo" counts for this search only.
  const i32 control = e.clock.moves_per_control;
  const bool given = v.given_moves_to_go > 0;
  if (given) e.clock.moves_per_control = v.given_moves_to_go;
  v.pondering = u.wait_for_stop ? 1 : 0;
  bool show = true;
  choose_move(e, &show);
  if (given) e.clock.moves_per_control = control;
  if (u.wait_for_stop) wait_for_stop(e);
  if (session.quit_requested) return 0;
  print_best_move(e);
  return 1;
}

}  // namespace vesk::r161
