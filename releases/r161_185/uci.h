// UCI of releases 1.73 to 1.85: UCI_command reads a line as a stream of
// words and reacts to each in turn; a "go" searches to the end inside the
// call and answers with exactly one "bestmove".  uci_new_game resets the
// game without touching the pieces.
//
// "go" takes "wtime", "btime", "winc", "binc", "movestogo" (this search
// only: a "go" without it plays sudden death, the first search after
// "ucinewgame" taking a fiftieth of the clock and every later one a
// fiftieth plus the increment), "depth" and "movetime" at full width;
// "searchmoves" with its moves, "nodes" and "mate" with their numbers are
// passed over and the rest of the line still counts.  "go infinite", "go ponder" and a "go" with no
// limit at all search without a time stop until "stop" (or, pondering,
// "ponderhit") arrives, and answer only then, also when the search ended
// before.  A position that no FEN gave (one was refused) answers
// "bestmove 0000", as does a position without a legal move.
#pragma once
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/notation.h"
#include "platform/input.h"
#include "platform/output.h"
#include "protocol/command_table.h"
#include "protocol/words.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/polling.h"
#include "releases/r161_185/shell_release.h"

namespace vesk::r161_185 {

// Option selectors of "setoption name ... value ...".
inline constexpr i32 option_hash = 4;
inline constexpr i32 option_ponder = 1;
inline constexpr i32 option_own_book = 2;

// The game reset of "ucinewgame" and "isready" in 1.77 and 1.85 (the
// uci_new_game hook of their bindings): the book asked again, no result, a
// new search state, the clock back to its mode, the counters of the
// position at 0, the root moves generated, the tables cleared.
template <class E>
void shared_uci_new_game(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  v.book_misses = 0;
  s.game_over = 0;
  s.game_move_count = 0;
  s.game_result = 0;
  new_search(e);
  e.clock.mode = mode_clock;
  e.clock.moves_per_control = 0;
  e.clock.increment[0] = e.clock.increment[1] = 0;
  reset_game_root(e);
}

using protocol::next_token;
using protocol::number_of;

namespace uci_detail {

// The legal move that coordinate text names (a promotion with its letter),
// or 0; the position is left as it was.
template <class P>
u32 legal_move_of_text(P& p, const char* text) {
  const std::size_t len = std::strlen(text);
  const int from = core::square_from_text(text[0], text[1]);
  const int to = core::square_from_text(text[2], text[3]);
  const int promotion = len > 4 ? text_detail::promotion_of_letter(text[4]) : core::none;
  if (from < 0 || to < 0 || promotion < 0) return 0;
  return text_detail::generated_legal_move(p, from, to, promotion);
}

// The answer of a UCI search in 1.77 and 1.85 (the uci_bestmove hook of
// their bindings): "bestmove" with the move (0000 for none) and the
// predicted reply when the search had one; the search record first when
// there is no move.
template <class E>
void print_bestmove(E& e) {
  const think_state& v = binding_for<E>::vars();
  if (!v.reply_m) {
    print_search_record<word_of<E>>(v);
    platform::write_out("bestmove 0000\n");
    return;
  }
  std::string line = std::string("bestmove ") + move2str<word_of<E>>(v.reply_m);
  if (v.ponder_m) line += std::string(" ponder ") + move2str<word_of<E>>(v.ponder_m);
  platform::write_out(line + "\n");
}

// A search that may not answer before "stop" (or "ponderhit") has ended by
// itself: the lines that arrive are taken as during the search until one
// of them ends the wait.
template <class E>
void await_stop(E& e) {
  using R = binding_for<E>;
  think_state& v = R::vars();
  while (v.pondering != 0 && R::shell().quit_requested == 0) {
    std::string line;
    std::size_t length = 0;
    if (!platform::read_line_limited(line, protocol::stdin_line_size - 1, &length)) std::exit(0);
    int stop = 0;
    check_command(e, line.c_str(), &stop);
  }
}

}  // namespace uci_detail

// One UCI line read as a stream of words: the cursor, what the words so
// far have said, and what "go" is to do.
template <class E>
struct uci_line {
  E& e;
  const char* cursor;
  bool option_seen = false, name_seen = false, moves_seen = false, go_seen = false;
  bool limit_seen = false, wait_for_stop = false, position_refused = false;

  std::string next() { return next_token(cursor); }
  i32 number() { return number_of(next()); }
};

// What a word does to the rest of its line: the next word is read; the line
// is read no further (then "go" runs when it came); the line is answered
// at once (1); or the program is to end (0).
enum class uci_step { next_word, stop_reading, answered, quit };

template <class E>
using uci_handler = uci_step (*)(uci_line<E>&, const std::string& word);
template <class E>
using uci_table = protocol::command_table<uci_handler<E>>;

// The handlers of the words of a UCI line, a named routine a word.
template <class E>
struct uci_handlers {
  using B = binding_for<E>;
  using U = uci_line<E>;
  using step = uci_step;

  static step on_isready(U& u, const std::string&) {
    lazy_init(u.e);
    B::hooks.uci_new_game(u.e);
    platform::write_out("readyok\n");
    return step::answered;
  }
  static step on_ucinewgame(U& u, const std::string&) {
    B::hooks.uci_new_game(u.e);
    platform::write_out("readyok\n");
    return step::next_word;
  }
  static step ignored(U&, const std::string&) { return step::next_word; }
  static step on_setoption(U& u, const std::string&) {
    u.option_seen = true;
    B::shell().option_selector = 0;
    return step::next_word;
  }
  static step on_name(U& u, const std::string&) {
    if (u.option_seen) u.name_seen = true;
    return step::next_word;
  }
  static step on_option_name(U& u, const std::string& w) {
    if (u.name_seen)
      B::shell().option_selector = w == "Hash"     ? option_hash
                                   : w == "Ponder" ? option_ponder
                                                   : option_own_book;
    return step::next_word;
  }
  // The value of the option named: Hash resizes the tables at once, within
  // the option's range; the line is read no further.
  static step on_value(U& u, const std::string&) {
    shell_state& s = B::shell();
    const std::string value = u.next();
    if (s.option_selector & option_hash) {
      const shell_description& d = B::about;
      i32 mb = number_of(value);
      mb = mb < d.uci_hash_min ? d.uci_hash_min : mb > d.uci_hash_max ? d.uci_hash_max : mb;
      B::hash().set_hash_size(mb);
    } else if (s.option_selector & option_ponder) {
      s.ponder_mode = value == "true" ? 1 : 0;
    } else if (s.option_selector & option_own_book) {
      const i32 on = value == "true" ? 1 : 0;
      s.book_load_pending = on;
      s.book_in_use = on;
    }
    return step::stop_reading;
  }
  // The fields up to "moves" (six at most are read by the set-up).
  static step on_fen(U& u, const std::string&) {
    std::string fen;
    const char* at = u.cursor;
    for (std::string f = next_token(at); !f.empty() && f != "moves"; f = next_token(at)) {
      fen += fen.empty() ? f : " " + f;
      u.cursor = at;
    }
    set_position(u, fen.c_str(), true);
    return step::next_word;
  }
  static step on_startpos(U& u, const std::string&) {
    set_position(u, B::rules.pgn.start_fen, false);
    return step::next_word;
  }
  static step on_moves(U& u, const std::string&) {
    u.moves_seen = true;
    return step::next_word;
  }
  static step on_go(U& u, const std::string&) {
    u.go_seen = true;
    return step::next_word;
  }
  // Its moves are passed over.
  static step on_searchmoves(U& u, const std::string&) {
    const char* at = u.cursor;
    for (std::string m = next_token(at); !m.empty() && core::is_move_text(m.c_str());
         m = next_token(at))
      u.cursor = at;
    return step::next_word;
  }
  // "nodes" and "mate": their number is passed over.
  static step on_skipped_limit(U& u, const std::string&) {
    u.next();
    u.limit_seen = true;
    return step::next_word;
  }
  static step on_infinite(U& u, const std::string&) {
    u.wait_for_stop = true;
    return step::next_word;
  }
  static step on_ponder(U& u, const std::string&) {
    u.wait_for_stop = true;
    B::shell().book_in_use = 0;
    return step::next_word;
  }
  static step on_clock(U& u, const std::string& w) {
    time_control& k = u.e.clock;
    const i32 n = u.number();
    if (w == "wtime") k.time_left[core::white] = n;
    if (w == "btime") k.time_left[core::black] = n;
    if (w == "winc") k.increment[core::white] = n;
    if (w == "binc") k.increment[core::black] = n;
    if (w == "movestogo") B::vars().given_moves_to_go = n;  // this search only
    u.limit_seen = true;
    return step::next_word;
  }
  static step on_depth(U& u, const std::string&) {
    u.e.max_depth = u.number();
    u.e.clock.mode = mode_depth;
    u.limit_seen = true;
    return step::next_word;
  }
  static step on_movetime(U& u, const std::string&) {
    E& e = u.e;
    const i32 ms = u.number();
    e.clock.time_left[0] = e.clock.time_left[1] = ms;
    e.clock.increment[0] = e.clock.increment[1] = 0;
    e.clock.moves_per_control = 0;
    e.max_depth = 99999;
    e.depth_mode = 0;
    e.move_time_mode = 1;
    B::shell().ponder_mode = 0;
    e.clock.mode = mode_per_move;
    u.limit_seen = true;
    return step::next_word;
  }
  static step on_quit(U&, const std::string&) {
    B::shell().game_over = 1;
    B::shell().quit_requested = 1;
    return step::quit;
  }
  // A word after "moves": a legal move is played, an illegal one passed
  // over without a word, text that is no move said to be none.
  static step on_move(U& u, const std::string& w) {
    if (!core::is_move_text(w.c_str()))
      platform::out_printf("UCI_command: not a legal move (%s)\n", w.c_str());
    else if (!u.position_refused && uci_detail::legal_move_of_text(*u.e.pos, w.c_str()))
      u.e.play(w.c_str());
    return step::next_word;
  }

  // A position from a FEN (a refused one leaves none to search and is said
  // so when `report`).
  static void set_position(U& u, const char* fen, bool report) {
    u.position_refused = !u.e.pos->set_board(fen);
    B::vars().no_position = u.position_refused ? 1 : 0;
    if (u.position_refused && report)
      platform::out_printf("illegal position (%s): %s\n", core::fen_problem(fen), fen);
  }

  static uci_table<E> rows() {
    using protocol::match;
    return {
        {"isready", match::exact, &on_isready},
        {"ucinewgame", match::exact, &on_ucinewgame},
        {"stop", match::exact, &ignored},
        {"setoption", match::exact, &on_setoption},
        {"name", match::exact, &on_name},
        {"Hash", match::exact, &on_option_name},
        {"Ponder", match::exact, &on_option_name},
        {"OwnBook", match::exact, &on_option_name},
        {"value", match::exact, &on_value},
        {"position", match::exact, &ignored},
        {"fen", match::exact, &on_fen},
        {"startpos", match::exact, &on_startpos},
        {"moves", match::exact, &on_moves},
        {"go", match::exact, &on_go},
        {"searchmoves", match::exact, &on_searchmoves},
        {"nodes", match::exact, &on_skipped_limit},
        {"mate", match::exact, &on_skipped_limit},
        {"infinite", match::exact, &on_infinite},
        {"ponder", match::exact, &on_ponder},
        {"wtime", match::exact, &on_clock},
        {"btime", match::exact, &on_clock},
        {"winc", match::exact, &on_clock},
        {"binc", match::exact, &on_clock},
        {"movestogo", match::exact, &on_clock},
        {"depth", match::exact, &on_depth},
        {"movetime", match::exact, &on_movetime},
        {"quit", match::exact, &on_quit},
    };
  }
};

// The word rows: the shared ones and the release's changes (its uci_rows
// hook).
template <class E>
uci_table<E> make_uci_words() {
  using B = binding_for<E>;
  uci_table<E> t = uci_handlers<E>::rows();
  if (B::hooks.uci_rows != nullptr) B::hooks.uci_rows(t);
  return t;
}

template <class E>
const uci_table<E>& uci_words() {
  static const uci_table<E> table = make_uci_words<E>();
  return table;
}

// The search of a line with "go" (the release's iterate; the uci_go hook of
// 1.73 to 1.85): without any limit it waits for "stop"; one "bestmove" (the
// release's uci_bestmove) follows, after "stop" or "ponderhit" when the
// search was to wait.
template <class E>
int uci_go(uci_line<E>& u) {
  using B = binding_for<E>;
  if (!u.limit_seen) u.wait_for_stop = true;
  B::vars().pondering = u.wait_for_stop ? 1 : 0;
  B::hooks.iterate(u.e);
  if (u.wait_for_stop) uci_detail::await_stop(u.e);
  B::hooks.uci_bestmove(u.e);
  return B::shell().quit_requested ? 0 : 1;
}

// Handles one line in UCI mode; 0 after "quit", else 1.
template <class E>
int UCI_command(E& e, const char* line) {
  using B = binding_for<E>;
  e.clock.mode = mode_clock;
  B::vars().given_moves_to_go = 0;
  B::vars().pondering = 0;
  e.depth_mode = 0;
  e.move_time_mode = 0;
  uci_line<E> u{e, line ? line : ""};
  for (std::string w = u.next(); !w.empty(); w = u.next()) {
    const auto* row = uci_words<E>().find(w);
    const uci_step step = row            ? row->handler(u, w)
                          : u.moves_seen ? uci_handlers<E>::on_move(u, w)
                                         : uci_step::next_word;
    if (step == uci_step::quit) return 0;
    if (step == uci_step::answered) return 1;
    if (step == uci_step::stop_reading) break;
  }
  return u.go_seen ? B::hooks.uci_go(u) : 1;
}

}  // namespace vesk::r161_185
