// UCI of releases 1.73 to 1.85: UCI_command reads a line as a stream of
// words and reacts to each in turn; a "go" searches to the end inside the
// call and answers with exactly one "bestmove".  uci_new_game resets the
// game without touching the pieces.
//
// "go" takes "wtime", "btime", "winc", "binc", "movestogo" (this search
// only), "depth" and "movetime" at full width; "searchmoves" with its
// moves, "nodes" and "mate" with their numbers are passed over and the rest
// of the line still counts.  "go infinite", "go ponder" and a "go" with no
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
#include "releases/r161_185/newgame.h"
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

namespace uci_detail {

// The word cutter: the next word of the text from *cursor (blanks, tabs,
// carriage returns and newlines separate words); empty at the end.
inline std::string next_token(const char*& cursor) {
  while (*cursor && std::strchr(" \t\r\n", *cursor)) ++cursor;
  const char* start = cursor;
  while (*cursor && !std::strchr(" \t\r\n", *cursor)) ++cursor;
  return std::string(start, cursor);
}

// A word as a number at full width, cut to 32 bits; 0 when it is none.
inline i32 number_of(const std::string& word) {
  errno = 0;
  const long long n = std::strtoll(word.c_str(), nullptr, 10);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<i32>(n);
}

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

// Handles one line in UCI mode; 0 after "quit", else 1.
template <class E>
int UCI_command(E& e, const char* line) {
  using R = binding_for<E>;
  using B = binding_for<E>;
  using P = position_of<E>;
  using namespace uci_detail;
  shell_state& s = R::shell();
  think_state& v = R::vars();
  P& p = *e.pos;
  e.clock.mode = mode_clock;
  v.pondering = 0;
  e.depth_mode = 0;
  e.move_time_mode = 0;
  bool option_seen = false, name_seen = false, moves_seen = false, go_seen = false;
  bool limit_seen = false, wait_for_stop = false, position_refused = false;
  const char* cursor = line ? line : "";
  const auto number = [&cursor] { return number_of(next_token(cursor)); };
  for (std::string w = next_token(cursor); !w.empty(); w = next_token(cursor)) {
    if (w == "isready") {
      lazy_init(e);
      B::hooks.uci_new_game(e);
      platform::write_out("readyok\n");
      return 1;
    } else if (w == "ucinewgame") {
      B::hooks.uci_new_game(e);
      platform::write_out("readyok\n");
    } else if (w == "stop") {
    } else if (w == "setoption") {
      option_seen = true;
      s.option_selector = 0;
    } else if (w == "name") {
      if (option_seen) name_seen = true;
    } else if (w == "Hash" || w == "Ponder" || w == "OwnBook") {
      if (name_seen) s.option_selector = w == "Hash" ? option_hash : w == "Ponder" ? option_ponder : option_own_book;
    } else if (w == "value") {
      const std::string value = next_token(cursor);
      if (s.option_selector & option_hash) {
        // The tables take the new size at once, within the option's range.
        const shell_description& d = B::about;
        i32 mb = number_of(value);
        mb = mb < d.uci_hash_min ? d.uci_hash_min : mb > d.uci_hash_max ? d.uci_hash_max : mb;
        R::hash().set_hash_size(mb);
      } else if (s.option_selector & option_ponder) {
        s.ponder_mode = value == "true" ? 1 : 0;
      } else if (s.option_selector & option_own_book) {
        const i32 on = value == "true" ? 1 : 0;
        s.book_load_pending = on;
        s.book_in_use = on;
      }
      break;
    } else if (w == "position") {
    } else if (w == "fen") {
      std::string fen;
      const char* at = cursor;
      for (std::string f = next_token(at); !f.empty() && f != "moves"; f = next_token(at)) {
        fen += fen.empty() ? f : " " + f;
        cursor = at;
      }
      position_refused = !p.set_board(fen.c_str());
      v.no_position = position_refused ? 1 : 0;
      if (position_refused)
        platform::out_printf("illegal position (%s): %s\n", core::fen_problem(fen.c_str()), fen.c_str());
    } else if (w == "startpos") {
      position_refused = !p.set_board(binding<P>::rules.pgn.start_fen);
      v.no_position = position_refused ? 1 : 0;
    } else if (w == "moves") {
      moves_seen = true;
    } else if (w == "go") {
      go_seen = true;
      e.clock.moves_per_control = 0;  // "movestogo" counts for this search only
    } else if (w == "searchmoves") {
      const char* at = cursor;
      for (std::string m = next_token(at); !m.empty() && core::is_move_text(m.c_str()); m = next_token(at))
        cursor = at;
    } else if (w == "nodes" || w == "mate") {
      next_token(cursor);
      limit_seen = true;
    } else if (w == "infinite") {
      wait_for_stop = true;
    } else if (w == "ponder") {
      wait_for_stop = true;
      s.book_in_use = 0;
    } else if (w == "wtime") {
      e.clock.time_left[core::white] = number();
      limit_seen = true;
    } else if (w == "btime") {
      e.clock.time_left[core::black] = number();
      limit_seen = true;
    } else if (w == "winc") {
      e.clock.increment[core::white] = number();
      limit_seen = true;
    } else if (w == "binc") {
      e.clock.increment[core::black] = number();
      limit_seen = true;
    } else if (w == "movestogo") {
      e.clock.moves_per_control = number();
      limit_seen = true;
    } else if (w == "depth") {
      e.max_depth = number();
      e.clock.mode = mode_depth;
      limit_seen = true;
    } else if (w == "movetime") {
      const i32 ms = number();
      e.clock.time_left[0] = e.clock.time_left[1] = ms;
      e.clock.increment[0] = e.clock.increment[1] = 0;
      e.clock.moves_per_control = 0;
      e.max_depth = 99999;
      e.depth_mode = 0;
      e.move_time_mode = 1;
      s.ponder_mode = 0;
      e.clock.mode = mode_per_move;
      limit_seen = true;
    } else if (w == "quit") {
      s.game_over = 1;
      s.quit_requested = 1;
      return 0;
    } else if (moves_seen) {
      if (!core::is_move_text(w.c_str()))
        platform::out_printf("UCI_command: not a legal move (%s)\n", w.c_str());
      else if (!position_refused && legal_move_of_text(p, w.c_str()))
        e.play(w.c_str());  // an illegal one is passed over without a word
    }
  }
  if (!go_seen) return 1;
  if (!limit_seen) wait_for_stop = true;
  v.pondering = wait_for_stop ? 1 : 0;
  iterate(e);
  if (wait_for_stop) await_stop(e);
  B::hooks.uci_bestmove(e);
  return s.quit_requested ? 0 : 1;
}

}  // namespace vesk::r161_185
