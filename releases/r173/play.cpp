// The play control of release 1.73: its rows of check_command, its new
// games, its state machine and its console rows.
#include "releases/r173/play.h"

#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/setup.h"
#include "platform/input.h"
#include "platform/output.h"
#include "protocol/line_io.h"
#include "releases/r173/binding.h"

namespace vesk::r173 {

using B = r161_185::binding<position>;
using W = r161_173::flags_word;
using r161_185::shell_state;
using r161_185::state_calculating;
using r161_185::state_pondering;
using r161_185::state_waiting;
using r161_185::think_state;

play_state play;

// ------------------------------------------------------------ new games

void start_up(chess& e) {
  r161_185::set_new_game_clock(e);
  e.max_depth = B::search.max_depth;
}

bool new_game(chess& e, const char* fen) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  const bool taken = r161_185::take_position(e, fen);
  s.engine_state = state_waiting;
  s.force_mode = 0;
  e.analyse_flag = 0;
  e.move_time_mode = 0;
  e.max_depth = B::search.max_depth;
  e.depth_mode = 1;
  hash_tables.hash_age = 0;
  std::memset(e.history, 0, sizeof e.history);
  std::memset(e.pv, 0, sizeof e.pv);
  std::memset(e.pv_length, 0, sizeof e.pv_length);
  e.predicted_reply = 0;
  s.book_in_use = 1;
  s.game_over = 0;
  s.game_result = 0;
  play.lost_on_time = 0;
  v.book_misses = 0;
  play.interrupted = 0;
  s.game_move_count = 0;
  s.game_start_fen.clear();
  r161_185::take_sides(e, v, static_cast<i32>(p.side & 1u));
  r161_185::reset_game_root(e);
  return taken;
}

void uci_new_game(chess& e) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  e.stack->reset_stack();
  hash_tables.hash_age = 0;
  std::memset(e.history, 0, sizeof e.history);
  std::memset(e.pv, 0, sizeof e.pv);
  std::memset(e.pv_length, 0, sizeof e.pv_length);
  s.game_over = 0;
  s.game_result = 0;
  play.lost_on_time = 0;
  v.book_misses = 0;
  play.interrupted = 0;
  play.held_lines.clear();
  s.game_move_count = 0;
  p.search_ply = 0;
  p.ply = 0;
  e.clock.mode = r161_185::mode_clock;
  e.clock.moves_per_control = 0;
  e.clock.increment[0] = e.clock.increment[1] = 0;
  r161_185::fill_ply0_list(e, static_cast<int>(p.side));
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
}

void no_bestmove(chess&) {}

core::game_end lost_on_time(const chess&) {
  core::game_end end;
  end.result = play.lost_on_time;
  return end;
}

void print_moves(const chess& e, int ply) {
  platform::write_out(r161_173::move_list_text(*e.pos, *e.stack, ply));
}

// ------------------------------------------------------------ held commands

void carry_out_held(chess& e) {
  while (!play.held_lines.empty()) {
    const std::string line = play.held_lines.front();
    play.held_lines.erase(play.held_lines.begin());
    r161_185::console_line<chess> c{e, line.c_str()};
    r161_185::console_commands<chess>().run(line, c);
  }
}

// ------------------------------------------------------------ while thinking

namespace {

using L = r161_185::thinking_line<chess>;
using shared = r161_185::thinking_handlers<chess>;

void interrupt(L& c) {
  play.interrupted = 1;
  *c.stop = 1;
}

// The opponent's move: a ponder hit lets the search go on as the engine's
// own search, under the clock.
void opponent_moved() {
  think_state& v = search_vars;
  if (v.ponder_hit && v.pondering) v.pondering = 0;
}

void on_usermove(L& c) {
  shared::on_usermove(c);
  opponent_moved();
}
void on_move_text(L& c) {
  shared::on_move_text(c);
  opponent_moved();
}
void on_force(L& c) {
  shared::on_force(c);
  interrupt(c);
}
void on_quit(L& c) {
  shared::on_quit(c);
  interrupt(c);
}
void on_resign(L& c) {
  shared::on_resign(c);
  interrupt(c);
}
void on_result(L& c) {
  shared::on_result(c);
  interrupt(c);
}

// A command that changes the game: the search ends and plays nothing; the
// command waits until the search has returned (and a predicted move is
// back).  UCI has no such command.
void hold(L& c) {
  if (session.uci_mode) return;
  play.held_lines.emplace_back(c.line);
  interrupt(c);
}
void on_new(L& c) {
  platform::write_out("check_command: new\n");
  session.ponder_mode = 0;
  hold(c);
}

}  // namespace

void thinking_rows(r161_185::thinking_table<chess>& t) {
  using protocol::match;
  t.set_handler("usermove", &on_usermove);
  t.set_handler("force", &on_force);
  t.set_handler("quit", &on_quit);
  t.set_handler("resign", &on_resign);
  t.set_handler("result", &on_result);
  t.set_handler("new", &on_new);
  t.set_handler("setboard", &hold);
  t.set_handler("sb", &hold);
  t.set_handler("undo", &hold);
  t.set_handler("remove", &hold);
  // Any coordinate move is the opponent's, pondering or not.
  t.replace({"(move)", match::move_text, &on_move_text});
}

// ------------------------------------------------------------ state machine

namespace {

void write_line(const std::string& text) { platform::write_out(text + "\n"); }

bool search_interrupted() {
  const shell_state& s = session;
  return play.interrupted || s.force_mode == 1 || s.game_over == 1 || s.quit_requested == 1;
}

// The engine made move m: recorded, its colour kept, the board shown, the
// game end tested.
void engine_moved(chess& e, move_word m) {
  shell_state& s = session;
  s.add_game_move(m);
  r161_185::take_sides(e, search_vars, static_cast<i32>(e.pos->side & 1u) ^ 1);
  if (s.display_mode == 1) e.pos->print_board();
  e.check_game_end(s);
}

// Pondering goes on after the engine's move when it is allowed and the
// search predicted a reply.
void next_state_after_move(chess& e) {
  shell_state& s = session;
  if (s.game_over == 0 && s.force_mode == 0 && s.ponder_mode == 1 && e.predicted_reply) {
    search_vars.ponder_hit = 0;
    e.ponder_move_text[0] = '\0';
    s.book_in_use = 0;
    s.engine_state = state_pondering;
  } else {
    s.engine_state = state_waiting;
  }
}

void calculate(chess& e) {
  shell_state& s = session;
  position& p = *e.pos;
  e.check_game_end(s);
  if (s.game_over == 1 || s.force_mode == 1) {
    s.engine_state = state_waiting;
    return;
  }
  search_vars.pondering = 0;
  const move_word m = iterate(e);
  if (search_interrupted()) {
    carry_out_held(e);
    s.engine_state = state_waiting;
    return;
  }
  if (!m) {
    e.check_game_end(s);  // a loss on time the driver found
    s.engine_state = state_waiting;
    return;
  }
  if (!p.make_move(m)) {
    write_line("send illegal move");
    s.engine_state = state_waiting;
    return;
  }
  engine_moved(e, m);
  next_state_after_move(e);
}

// The opponent's move when the ponder search was no hit: the one typed
// during it, or, when "time" or "otim" came after the last move, the line
// waiting now (a move, or "usermove" and a move; another command is carried
// out afterwards).
void read_late_move(chess& e) {
  think_state& v = search_vars;
  if (v.check_counter <= 0) return;
  v.check_counter = 0;
  if (!platform::input_available()) return;
  std::string line;
  std::size_t length = 0;
  if (!platform::read_line_limited(line, protocol::stdin_line_size - 1, &length)) std::exit(0);
  if (line.size() != length) return;  // too long: refused whole
  platform::out_printf("...buffer content: %s\n", line.c_str());
  const std::string text = line.rfind("usermove ", 0) == 0 ? line.substr(9) : line;
  if (!core::is_move_text(text.c_str())) {
    play.held_lines.push_back(line);
    return;
  }
  std::strncpy(e.user_move_text, text.c_str(), sizeof e.user_move_text - 1);
  e.user_move_text[sizeof e.user_move_text - 1] = '\0';
  platform::out_printf("...reading the U.M.: %s\n", e.user_move_text);
}

void ponder(chess& e) {
  shell_state& s = session;
  think_state& v = search_vars;
  position& p = *e.pos;
  write_line("init pondering");
  s.book_in_use = 0;
  const move_word predicted = e.predicted_reply;
  if (!predicted) {
    s.engine_state = state_waiting;
    return;
  }
  const std::string hint = W::text(predicted);
  std::strncpy(e.ponder_move_text, hint.c_str(), sizeof e.ponder_move_text - 1);
  e.ponder_move_text[sizeof e.ponder_move_text - 1] = '\0';
  write_line("Vesk's hint: " + hint);
  if (!p.make_move(predicted)) {
    s.engine_state = state_waiting;
    return;
  }
  r161_185::take_sides(e, v, static_cast<i32>(p.side & 1u));
  v.pondering = 1;
  v.ponder_hit = 0;
  const move_word reply = iterate(e);
  const bool hit = v.ponder_hit == 1;
  v.pondering = 0;

  if (hit) {
    s.add_game_move(predicted);  // the opponent played it
  } else {
    read_late_move(e);
    p.unmake_move();
  }
  if (search_interrupted()) {
    carry_out_held(e);
    s.engine_state = state_waiting;
    return;
  }

  if (hit) {
    e.check_game_end(s);
    if (s.game_over == 1 || !reply) {
      s.engine_state = state_waiting;
      return;
    }
    if (!p.make_move(reply)) {
      write_line("send illegal move");
      s.engine_state = state_waiting;
      return;
    }
    engine_moved(e, reply);
    next_state_after_move(e);
    return;
  }

  const move_word m = e.user_move_text[0] ? e.play(e.user_move_text) : 0;
  if (m) {
    e.user_move_text[0] = '\0';
    r161_185::take_sides(e, v, static_cast<i32>(p.side & 1u));
    e.last_user_move = m;
    s.add_game_move(m);
    s.engine_state = state_calculating;
  } else {
    platform::write_out("too early...go into waiting mode\n");
    s.engine_state = state_waiting;
  }
  carry_out_held(e);
}

}  // namespace

void state_machine(chess& e) {
  shell_state& s = session;
  carry_out_held(e);  // taken by a search outside the machine (an EPD run)
  while (s.engine_state != state_waiting && s.quit_requested == 0) {
    if (s.engine_state == state_calculating)
      calculate(e);
    else
      ponder(e);
  }
  play.interrupted = 0;
}

// ------------------------------------------------------------ the console

namespace {

using C = r161_185::console_line<chess>;

void ignored(C&) {}

// A bare move: as "usermove", without the "cmd - user" line.
void on_bare_move(C& c) {
  session.cmd_counter = 0;
  r161_185::user_move(c.e, c.line, false);
}

void on_dot(C& c) {
  r161_185::fill_ply0_list(c.e, static_cast<int>(c.e.pos->side));
  r161_185::print_moves_see(c.e);
}

// A position of the flags-byte word as the book builder replays games on
// it: the SAN reader answers only generated legal moves.
class book_board {
 public:
  explicit book_board(position& p) : p_(p) {}
  void start() { p_.set_board(core::start_fen); }
  u32 mover() const { return p_.side; }
  core::u64 book_key() const { return r161_194a::book_key(p_.hash_key, p_.side); }
  bool play(const std::string& word) {
    const move_word m = r161_185::san_move(p_, word.c_str());
    return m != 0 && p_.make_move(m);
  }

 private:
  position& p_;
};

}  // namespace

void console_rows(r161_185::console_table<chess>& t) {
  t.set_handler("?", &ignored);
  t.set_handler(".", &on_dot);
  t.set_handler("(move)", &on_bare_move);
}

i32 book_command(chess& e, const char* line) {
  const std::string file = r161_185::book_command_file(line);
  book_board board(*e.pos);
  return r161_185::create_book_with(e.book_records, e.book_record_count, board, file.c_str());
}

}  // namespace vesk::r173
