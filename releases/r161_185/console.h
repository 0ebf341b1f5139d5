// do_command: the console and xboard interpreter of releases 1.73 to 1.85
// (the design of the shell: shell_release.h).
//
// The rows of console_commands<E>() are tried in order, the first that
// takes the line wins: a prefix row takes every line that begins with its
// word ("uci" takes "ucinewgame", "st" takes "stop", "?" and "." any line
// beginning with them), an exact row only the word itself, the last row a
// line that is coordinate move text.  A line no row takes is ignored.  A
// release changes rows through the console_rows hook of its binding.
//
// Numbers after a command are read at full width (leading blanks skipped,
// 0 when absent).  The debug commands act only on numbers that name squares
// (0 to 63) and on move words that are legal moves in the position; anything
// else gets a line saying so.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/bits.h"
#include "core/notation.h"
#include "platform/clock.h"
#include "platform/library.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "protocol/command_table.h"
#include "protocol/words.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_185/epd.h"
#include "releases/r161_185/help.h"
#include "releases/r161_185/kept_game.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/polling.h"
#include "releases/r161_185/shell_release.h"
#include "releases/r161_185/uci.h"

namespace vesk::r161_185 {

// One line for the interpreter.
template <class E>
struct console_line {
  E& e;
  // The whole input line, command word included; a handler skips the word by giving its length to
  // text_after or number_after.
  const char* line;
};

template <class E>
using console_handler = void (*)(console_line<E>&);
template <class E>
using console_table = protocol::command_table<console_handler<E>>;

using protocol::next_word;
using protocol::number_after;
using protocol::text_after;
using protocol::to_i32;
using protocol::whole_number;

// The next word as a square number 0..63.
inline bool square_number(const char*& at, int* square) {
  // The cursor is taken by reference, so two calls in a row read two successive numbers, as "dir"
  // and "see" do.
  long long n = 0;
  // The range is tested at full width, before the cast to int; on failure *square keeps what it
  // held.
  if (!whole_number(next_word(at), 10, &n) || n < 0 || n > 63) return false;
  *square = static_cast<int>(n);
  return true;
}

// Whether m is a move the release generates for the side to move and its
// make_move takes; the position is left as it was.
template <class P>
bool is_legal_move_word(P& p, u32 m) {
  using W = typename binding<P>::word;
  // Zero stands for "no move" in this shell, so it is refused here, before a lookup that answered
  // 0 could compare equal to it.
  if (m == 0) return false;
  // Only the squares and the promotion go into the lookup, and the move found must then equal m as
  // a whole. A number with the right squares but different remaining bits is therefore refused.
  return text_detail::generated_legal_move(p, W::from(m), W::to(m), W::promotion(m)) == m;
}

// The moves of one colour at ply 0: captures, then quiet moves, printed.
template <class E>
void list_moves_of(E& e, int side) {
  // The list is built at ply 0, printed from ply 0 and then dropped again by the reset, so "?" can
  // call this for one colour after the other.
  fill_ply0_list(e, side);
  binding_for<E>::hooks.print_moves(e, 0);
  e.stack->reset_stack();
}

// The number of knight moves from one square to another (breadth first).
inline int knight_distance(int from, int to) {
  int dist[64];
  // A distance of -1 also marks a square as not yet seen, which is what the test before queueing
  // relies on.
  for (int& d : dist) d = -1;
  // A square gets its distance at the moment it is queued and so enters the queue at most once; 64
  // places are enough.
  int queue[64];
  int head = 0, tail = 0;
  dist[from] = 0;
  queue[tail++] = from;
  static constexpr int steps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                      {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  while (head < tail) {
    const int sq = queue[head++];
    // Squares leave the queue in order of distance, so the first time the target comes up its
    // distance is the shortest. Equal squares give 0.
    if (sq == to) return dist[sq];
    for (const auto& s : steps) {
      // Column and row are stepped separately so that a jump over the edge shows. From square 7
      // the step {1, 2} gives column 8 and is dropped; added to the plain index it would land on a
      // square of the opposite edge.
      const int f = (sq & 7) + s[0], r = (sq >> 3) + s[1];
      if (f < 0 || f > 7 || r < 0 || r > 7) continue;
      const int n = r * 8 + f;
      if (dist[n] < 0) {
        dist[n] = dist[sq] + 1;
        queue[tail++] = n;
      }
    }
  }
  return -1;
}

// A square name such as e2 (a8 = 0), or -1.
inline int square_of_name(const std::string& word) {
  // The length is tested first so that both characters exist; a longer word such as e2e4 is
  // refused, not cut to its first square.
  if (word.size() != 2) return -1;
  return core::square_from_text(word[0], word[1]);
}


// A move the user typed (coordinate text): played on the engine's board,
// after which the engine plays the side to move; or "illegal user move".
template <class E>
void user_move(E& e, const char* text, bool report) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  // strncpy writes no terminator when the text fills the space it is given, hence the copy of one
  // less than the buffer and the explicit zero after it.
  std::strncpy(e.user_move_text, text, sizeof e.user_move_text - 1);
  e.user_move_text[sizeof e.user_move_text - 1] = '\0';
  if (report) platform::out_printf("do cmd: usermove_txt = %s\n", e.user_move_text);
  const move_word m = e.play(e.user_move_text);
  // The board is shown before the result is looked at, so in display mode it also appears after a
  // refused move.
  if (s.display_mode == 1) e.pos->print_board();
  if (!m) {
    platform::out_printf("illegal user move: %s\n", e.user_move_text);
    // A refused move leaves the sides and the recorded game alone; the engine only goes back to
    // waiting.
    s.engine_state = state_waiting;
    return;
  }
  // The user's move has been made by now, so the side to move is the one the engine has to answer
  // for. This call also puts held "time" and "otim" values on the clocks.
  take_sides(e, R::vars(), static_cast<i32>(e.pos->side & 1u));
  if (report) platform::write_out("do cmd: user move is ok\n");
  e.last_user_move = m;
  s.add_game_move(m);
  e.user_move_text[0] = '\0';
  s.engine_state = state_calculating;
}

// The interpreter's handlers, a named routine a command, and its rows in
// the order they are tried.
template <class E>
struct console_handlers {
  using R = binding_for<E>;
  using B = binding_for<E>;
  using P = position_of<E>;
  using L = console_line<E>;

  static void ignored(L&) {}
  static void on_usermove(L& c) {
    shell_state& s = R::shell();
    platform::out_printf("cmd - user %d %s\n", s.cmd_counter, c.line);
    s.cmd_counter = 0;
    const char* text = text_after(c.line, 9);
    // A bare "usermove" has 8 characters and no move behind it. Such a line, or text that does not
    // look like a move, ends here without the illegal-move message.
    if (std::strlen(c.line) >= 9 && core::is_move_text(text)) user_move(c.e, text, true);
  }
  static void on_time(L& c) {
    shell_state& s = R::shell();
    const i32 ms = centiseconds_to_ms(number_after(c.line, 4));
    set_side_time(c.e, R::vars(), ms, true);
    // The counter goes up with each "time" and "otim" line and is set back to 0 by a user move, so
    // the number printed tells how many clock lines came since that move.
    platform::out_printf("cmd - ti %d %s\n", s.cmd_counter++, c.line);
    // The limit is in milliseconds while the command counts centiseconds: "time 499" becomes 4990
    // and switches pondering off, "time 500" becomes 5000 and leaves it as it was. A missing
    // number reads as 0 and switches it off too.
    if (ms < 5000) {
      s.ponder_mode = 0;
      platform::write_out("Turning off pondering\n");
    }
  }
  static void on_otim(L& c) {
    shell_state& s = R::shell();
    set_side_time(c.e, R::vars(), centiseconds_to_ms(number_after(c.line, 4)), false);
    platform::out_printf("cmd - oti %d %s\n", s.cmd_counter++, c.line);
  }
  static void on_uci(L&) {
    const shell_description& d = B::about;
    platform::write_out(platform::format(
        "id name Vesk %s\nid author %s\n"
        "option name Hash type spin default %d min %d max %d\n"
        "option name Ponder type check default true\n"
        "option name OwnBook type check default true\nuciok\n",
        d.version, d.uci_author, d.uci_hash_default, d.uci_hash_min, d.uci_hash_max));
    platform::ignore_interrupts();
    // From the next line on do_command hands the input to UCI_command and tries no console row
    // while this flag is 1.
    R::shell().uci_mode = 1;
  }
  static void on_question_mark(L& c) {
    list_moves_of(c.e, core::white);
    list_moves_of(c.e, core::black);
  }
  static void on_bk(L& c) {
    // The book move is only looked up and printed, not played; when the book offers none, nothing
    // is printed.
    const move_word m = choose_book_move(c.e);
    c.e.stack->reset_stack();
    if (m) platform::out_printf("%s\n", move2str<word_of<E>>(m));
  }
  static void on_bookoff(L&) { R::shell().book_in_use = 0; }
  static void on_bookon(L&) { R::shell().book_in_use = 1; }
  // "book", "test" and "epd" leave the game in progress as it stands.
  static void on_book(L& c) {
    // The file name is checked before the game is put aside, so a bare "book" costs no more than
    // the usage line.
    if (book_command_file(c.line).empty()) {
      platform::write_out("usage: book <file.pgn>\n");
      return;
    }
    with_game_kept(c.e, [&] { B::book_command(c.e, c.line); });
  }
  static void on_test(L& c) {
    with_game_kept(c.e, [&] { test_command(c.e, c.line); });
  }
  static void on_epd(L& c) {
    with_game_kept(c.e, [&] { epd_command(c.e, c.line); });
  }
  static void on_dot(L& c) {
    const P& p = *c.e.pos;
    platform::out_printf("castle flag: %d\n", static_cast<int>(p.castle_rights));
    platform::out_printf("White has castled? %d\n", static_cast<int>(p.has_castled[core::white]));
    platform::out_printf("Black has castled? %d\n", static_cast<int>(p.has_castled[core::black]));
  }
  static void on_cs(L& c) {
    P& p = *c.e.pos;
    const u32 was = p.side;
    p.side = p.xside;
    p.xside = was;
    // The engine takes the colour that had the move before the swap, which leaves its opponent to
    // move now.
    take_sides(c.e, R::vars(), static_cast<i32>(was & 1u));
  }
  static void on_code(L& c) {
    platform::out_printf("current  hash_key = %x\n", static_cast<unsigned>(c.e.pos->hash_key));
    platform::out_printf("current  pawn_key = %x\n", static_cast<unsigned>(c.e.pos->pawn_key));
  }
  static void on_display(L& c) {
    R::shell().display_mode = 1;
    c.e.pos->print_board();
  }
  static void on_easy(L&) { R::shell().ponder_mode = 0; }
  static void on_eval(L& c) { B::eval_command(c.e); }
  static void on_fen(L& c) { platform::write_out(c.e.pos->fen() + "\n"); }
  static void on_force(L& c) {
    // With no side taken, set_side_time holds later "time" and "otim" values back until the engine
    // takes a side again.
    take_sides(c.e, R::vars(), -1);
    R::shell().force_mode = 1;
    R::shell().engine_state = state_waiting;
  }
  static void on_go(L& c) {
    shell_state& s = R::shell();
    // A finished game is not searched: the engine gives up its side and waits, and force_mode
    // keeps its value.
    if (s.game_over == 1) {
      platform::write_out("game is over!\n");
      take_sides(c.e, R::vars(), -1);
      s.engine_state = state_waiting;
      return;
    }
    s.force_mode = 0;
    // The engine plays whichever side is to move. Held clock values reach the clocks in this call,
    // ahead of the switch to calculating.
    take_sides(c.e, R::vars(), static_cast<i32>(c.e.pos->side & 1u));
    s.engine_state = state_calculating;
  }
  static void on_hard(L&) {
    // Outside xboard mode the command is taken but changes nothing.
    if (R::shell().xboard_mode == 1) R::shell().ponder_mode = 1;
  }
  static void on_hash(L& c) { R::hash().set_hash_size(number_after(c.line, 4)); }
  static void on_help(L&) { print_help(); }
  static void on_hint(L& c) {
    const move_word m = c.e.predicted_reply;
    // The predicted reply may be zero or belong to an earlier position, so it is printed only if
    // it is a legal move on the board as it stands.
    if (is_legal_move_word(*c.e.pos, m)) platform::out_printf("%s\n", move2str<word_of<E>>(m));
  }
  static void on_last(L& c) {
    if (c.e.pos->last_move) platform::out_printf("%s\n", move2str<word_of<E>>(c.e.pos->last_move));
  }
  static void on_level(L& c) {
    // Up to three numbers; one written minutes:seconds gives its
    // minutes and ends the reading; an absent one keeps its value.
    time_control& k = c.e.clock;
    // The present settings are put into the units of the command (moves, minutes, seconds), so a
    // number left out goes through the same scaling below as one that was read.
    long long values[3] = {k.moves_per_control, k.base_time / 60000, k.increment[0] / 1000};
    const char* at = text_after(c.line, 5);
    for (long long& v : values) {
      char* end = nullptr;
      // strtoll sets errno on a range error but does not clear it on success, so an old ERANGE
      // would otherwise be taken for one of this number.
      errno = 0;
      const long long n = std::strtoll(at, &end, 10);
      // No digits were found: this value and those after it keep their defaults.
      if (end == at) break;
      v = errno == ERANGE ? (n < 0 ? INT32_MIN : INT32_MAX) : n;
      at = end;
      // For "level 40 5:30 12" the first pass reads 40 and stops at a blank, the second reads 5
      // and stops at the colon. The loop ends there, so the 30 and the 12 are not read and the
      // increment keeps its default.
      if (*at != ' ' && *at != '\t') break;
    }
    k.moves_per_control = to_i32(values[0]);
    // The bounds are tested before multiplying, since a huge number of seconds times 1000 could
    // overflow even 64 bits. The largest value scaled is 2147483; 2147484 already becomes
    // INT32_MAX.
    k.increment[0] = k.increment[1] = to_i32(values[2] > INT32_MAX / 1000   ? INT32_MAX
                                             : values[2] < INT32_MIN / 1000 ? INT32_MIN
                                                                            : values[2] * 1000);
    // The same guard for minutes: 35791 gives 2147460000 ms and still fits the field, 35792 is cut
    // to INT32_MAX.
    k.base_time = to_i32(values[1] > INT32_MAX / 60000   ? INT32_MAX
                         : values[1] < INT32_MIN / 60000 ? INT32_MIN
                                                         : values[1] * 60000);
    k.time_left[0] = k.time_left[1] = k.base_time;
    k.mode = mode_clock;
    k.used = 0;
    k.unused_2 = 0;
    // This and the two flags below undo an earlier "sd" or "st", whose limits would otherwise go
    // on ruling the search.
    c.e.max_depth = 9999;
    c.e.depth_mode = 0;
    c.e.move_time_mode = 0;
  }
  static void on_log(L&) {
    shell_state& s = R::shell();
    // A second "log" stops here and so does not empty the file that is being written.
    if (s.log_open) return;
    const std::string path = platform::native_path(B::about.log_path);
    // The "w" open starts the file afresh and shows whether it can be written; it is closed at
    // once, and the stream then opens the same path for appending.
    std::FILE* f = platform::open_regular_file(path, "w");
    if (!f) {
      platform::out_printf("cannot open the log file %s\n", path.c_str());
      return;
    }
    std::fclose(f);
    s.log_file.open(path, std::ios::out | std::ios::app);
    if (!s.log_file.is_open()) {
      platform::out_printf("cannot open the log file %s\n", path.c_str());
      return;
    }
    s.log_file << "Vesk version " << B::about.version << "\n";
    s.log_file.flush();
    // Set last, so the flag is 1 only when the stream did open; after a failure "log" can be tried
    // again.
    s.log_open = 1;
  }
  static void on_mirror(L& c) { c.e.pos->print_mirror_fen(); }
  static void on_nd(L& c) {
    const char* at = text_after(c.line, 2);
    const std::string a = next_word(at), b = next_word(at);
    const int from = square_of_name(a), to = square_of_name(b);
    if (from < 0 || to < 0) {
      platform::write_out("nd: two square names are needed, such as nd b1 c3\n");
      return;
    }
    // Squares count from a8 = 0, eight to a row. For "nd b1 c3" the numbers are 57 and 42: columns
    // 1 and 2 give x = 1, rows 7 and 5 give y = 2, and the knight distance is 1.
    const int dx = (from & 7) - (to & 7), dy = (from >> 3) - (to >> 3);
    platform::out_printf("%s= %d\n%s= %d\n", a.c_str(), from, b.c_str(), to);
    platform::out_printf("x= %d\ny= %d\n", dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    platform::out_printf("Knight distance= %d\n", knight_distance(from, to));
  }
  static void on_new(L& c) {
    lazy_init_for_new_game(c.e);
    start_new_game(c.e, binding<P>::rules.pgn.start_fen);
  }
  static void on_nodisplay(L&) { R::shell().display_mode = 0; }
  static void on_nopost(L&) { R::shell().post_mode = 0; }
  static void on_color(L& c) {
    const char* at = text_after(c.line, 5);
    int sq = 0;
    if (!square_number(at, &sq)) {
      platform::write_out("square id is from 0 to 63 only\n");
      return;
    }
    // Column and row of equal parity make a white square. Square 0 (a8) has 0 and 0 and is white;
    // square 1 has column 1 and row 0 and is black.
    const char* text =
        ((sq & 7) & 1) == ((sq >> 3) & 1) ? "It's a white square\n" : "It's a black square\n";
    platform::write_out(text);
    platform::write_out(text);
  }
  // The number is only stored here; this handler prints no answer itself.
  static void on_ping(L& c) { R::shell().pending_pong = to_i32(number_after(c.line, 4)); }
  static void on_perft(L& c) {
    const i32 start = get_time_ms();
    c.e.perft(to_i32(number_after(c.line, 5)));
    platform::out_printf("\n%d ms\n", ms_since(start));
  }
  static void on_pml(L& c) {
    think_state& v = R::vars();
    const i32 reading = v.read_input;
    v.read_input = 0;  // a listing reads no input
    R::set_stage(*c.e.pos);
    prepare_root(c.e);
    // The setting is put back once the root is prepared, so a later search reads input as it did
    // before the listing.
    v.read_input = reading;
    B::hooks.print_moves(c.e, 0);
  }
  static void on_post(L&) { R::shell().post_mode = 1; }
  static void on_protover(L& c) {
    // The feature line answers version 2 alone; "protover 3" or a missing number gets no reply.
    if (std::strcmp(text_after(c.line, 9), "2") != 0 || std::strlen(c.line) < 9) return;
    // The release's feature line is itself a format string, and the version is filled into it.
    platform::write_out(platform::format(B::about.feature_line, B::about.version));
  }
  static void on_quit(L&) {
    // Both flags are only raised here; the handler returns normally and does not end the program
    // itself.
    R::shell().game_over = 1;
    R::shell().quit_requested = 1;
  }
  // Two half-moves, one of each colour, so the same side is to move afterwards; "undo" takes back
  // just one.
  static void on_remove(L& c) { take_back_moves(c.e, 2); }
  static void on_resign(L& c) {
    shell_state& s = R::shell();
    if (B::about.game_end_notes) platform::write_out("while not pondering: resign command\n");
    // Resigning is the user's act, so an engine playing White wins 1-0. The colour must be read
    // before take_sides below sets computer_side to -1.
    const bool white = c.e.computer_side == core::white;
    platform::write_out(white ? "1-0 {Black resigns}\n" : "0-1 {White resigns}\n");
    s.game_result = white ? core::game_result_white : core::game_result_black;
    take_sides(c.e, R::vars(), -1);
    s.game_over = 1;
    s.engine_state = state_waiting;
    s.ponder_mode = 0;
  }
  // Ends the game much as "resign" does, but the text after the word is not read and game_result
  // is left as it is.
  static void on_result(L& c) {
    shell_state& s = R::shell();
    if (B::about.game_end_notes) platform::write_out("while not pondering: result command\n");
    s.ponder_mode = 0;
    s.game_over = 1;
    take_sides(c.e, R::vars(), -1);
    s.engine_state = state_waiting;
  }
  static void on_save(L& c) { c.e.save_pgn(R::shell()); }
  static void on_dir(L& c) {
    const char* at = text_after(c.line, 3);
    int a = 0, b = 0;
    // The first call moves the cursor past its word, and || makes sure the second number is read
    // only after the first was accepted.
    if (!square_number(at, &a) || !square_number(at, &b)) {
      platform::write_out("dir: two square numbers from 0 to 63 are needed\n");
      return;
    }
    platform::out_printf("direction = %d\n", c.e.direction[a][b]);
  }
  static void on_see(L& c) {
    const char* at = text_after(c.line, 3);
    int a = 0, b = 0;
    if (!square_number(at, &a) || !square_number(at, &b)) {
      platform::write_out("see: two square numbers from 0 to 63 are needed\n");
      return;
    }
    // The exchange begins with the piece on the first square, so an empty square is answered with
    // a message and not handed to see.
    if (!core::is_piece(c.e.pos->board[a])) {
      platform::out_printf("see: no piece on square %d\n", a);
      return;
    }
    platform::out_printf("See = %d\n", static_cast<int>(R::see(c.e, a, b)));
  }
  static void on_m2s(L& c) {
    const char* at = text_after(c.line, 3);
    long long n = 0;
    // The limit is checked before the cast to 32 bits. Otherwise a number such as 4294967296 plus
    // a legal move would lose its upper part and pass for that move.
    if (!whole_number(next_word(at), 10, &n) || n < 0 || n > UINT32_MAX ||
        !is_legal_move_word(*c.e.pos, static_cast<u32>(n))) {
      platform::write_out("m2s: not a legal move\n");
      return;
    }
    platform::out_printf("%s\n", move2str<word_of<E>>(static_cast<u32>(n)));
  }
  static void on_hex(L& c) {
    const char* at = text_after(c.line, 3);
    long long n = 0;
    if (!whole_number(next_word(at), 10, &n) || n < 0 || n > UINT32_MAX ||
        !is_legal_move_word(*c.e.pos, static_cast<u32>(n))) {
      platform::write_out("hex: not a legal move\n");
      return;
    }
    platform::out_printf("hex: %x\n", static_cast<unsigned>(n));
  }
  static void on_san(L& c) {
    const char* at = text_after(c.line, 3);
    const std::string word = next_word(at);
    // An empty word counts as "no move" without asking the SAN reader. The decimal number printed
    // below can be given to "m2s" and "hex", the hexadecimal one to "b2s".
    const move_word m = word.empty() ? 0 : c.e.san_to_move(c.e.pos, word.c_str());
    if (!m) {
      platform::out_printf("san: not a legal move: %s\n", word.c_str());
      return;
    }
    platform::out_printf("%s = %u\nhex: %x\n", word.c_str(), static_cast<unsigned>(m),
                         static_cast<unsigned>(m));
  }
  static void on_b2s(L& c) {
    const char* at = text_after(c.line, 3);
    long long n = 0;
    // Read in base 16, unlike the decimal numbers of "m2s" and "hex", so the output of "hex" can
    // be typed back here.
    if (!whole_number(next_word(at), 16, &n) || n < 0 || n > UINT32_MAX ||
        !is_legal_move_word(*c.e.pos, static_cast<u32>(n))) {
      platform::write_out("b2s: not a legal move\n");
      return;
    }
    const u32 m = static_cast<u32>(n);
    const std::string san = c.e.move_to_san(c.e.pos, m);
    platform::out_printf("%u = %s\ndec: %d\n", static_cast<unsigned>(m), san.c_str(),
                         static_cast<int>(m));
  }
  static void on_setboard(L& c) {
    lazy_init_for_new_game(c.e);
    // Everything after the command word goes on as the start position; "sb" does the same with its
    // shorter word.
    start_new_game(c.e, text_after(c.line, 9));
  }
  static void on_sb(L& c) {
    lazy_init_for_new_game(c.e);
    start_new_game(c.e, text_after(c.line, 3));
  }
  static void on_sd(L& c) {
    shell_state& s = R::shell();
    c.e.max_depth = to_i32(number_after(c.line, 2));
    c.e.clock.moves_per_control = 0;
    c.e.clock.mode = mode_depth;
    c.e.depth_mode = 1;
    // allot_time_for looks at the fixed time per move before the depth limit, so a flag left over
    // from "st" would win over the depth set here.
    c.e.move_time_mode = 0;
    R::vars().pondering = 0;
    s.ponder_mode = 0;
    s.force_mode = 0;
  }
  static void on_st(L& c) {
    shell_state& s = R::shell();
    const long long n = number_after(c.line, 2);
    const i32 ms = to_i32(n > INT32_MAX / 1000   ? INT32_MAX
                          : n < INT32_MIN / 1000 ? INT32_MIN
                                                 : n * 1000);
    // The fixed time is stored as the time left of both sides, where allot_time_for takes it whole
    // once move_time_mode is 1: "st 5" allots 5000 ms. The increments are cleared because they
    // have no part in it.
    c.e.clock.time_left[0] = c.e.clock.time_left[1] = ms;
    c.e.clock.increment[0] = c.e.clock.increment[1] = 0;
    c.e.clock.moves_per_control = 0;
    c.e.clock.mode = mode_per_move;
    c.e.max_depth = 64;
    c.e.depth_mode = 0;
    c.e.move_time_mode = 1;
    s.ponder_mode = 0;
    s.force_mode = 0;
  }
  static void on_undo(L& c) { take_back_moves(c.e, 1); }
  static void on_validate(L& c) { c.e.pos->check_board(); }
  static void on_version(L&) {
    platform::out_printf("%s%s\n", B::about.version, B::about.version_date);
  }
  static void on_xboard(L& c) {
    shell_state& s = R::shell();
    // A repeated "xboard" has no effect; the setup below runs only while the mode is still off.
    if (s.xboard_mode != 0) return;
    lazy_init(c.e);
    platform::ignore_interrupts();
    s.xboard_mode = 1;
  }
  static void on_move_text(L& c) {
    shell_state& s = R::shell();
    platform::out_printf("cmd - user %d %s\n", s.cmd_counter, c.line);
    s.cmd_counter = 0;
    // The line itself is the move, with no word to skip, and report is false, so the "do cmd"
    // lines are left out.
    user_move(c.e, c.line, false);
  }

  static console_table<E> rows() {
    using protocol::match;
    // Order matters, as the first matching row wins: "bookoff" and "bookon" stand before "book",
    // which as a prefix would take both. A new row must come before any shorter prefix of its
    // word. The move row stays last, so a line reaches it only when no command word fits.
    console_table<E> t{
        {"usermove", match::prefix, &on_usermove},
        {"time", match::prefix, &on_time},
        {"otim", match::prefix, &on_otim},
        {"uci", match::prefix, &on_uci},
        {"analyze", match::prefix, ignored},
        {"accepted", match::prefix, ignored},
        {"rejected", match::prefix, ignored},
        {"?", match::prefix, &on_question_mark},
        {"black", match::prefix, ignored},
        {"bk", match::prefix, &on_bk},
        {"bookoff", match::prefix, &on_bookoff},
        {"bookon", match::prefix, &on_bookon},
        {"book", match::prefix, &on_book},
        {"test", match::prefix, &on_test},
        {"epd", match::prefix, &on_epd},
        {".", match::prefix, &on_dot},
        {"cs", match::prefix, &on_cs},
        {"code", match::prefix, &on_code},
        {"computer", match::prefix, ignored},
        {"display", match::prefix, &on_display},
        {"draw", match::prefix, ignored},
        {"easy", match::prefix, &on_easy},
        {"eval", match::prefix, &on_eval},
        {"fen", match::exact, &on_fen},
        {"force", match::prefix, &on_force},
        {"go", match::prefix, &on_go},
        {"hard", match::prefix, &on_hard},
        {"hash", match::prefix, &on_hash},
        {"help", match::exact, &on_help},
        {"hint", match::prefix, &on_hint},
        {"last", match::prefix, &on_last},
        {"level", match::prefix, &on_level},
        {"log", match::prefix, &on_log},
        {"mirror", match::prefix, &on_mirror},
        {"nd", match::prefix, &on_nd},
        {"new", match::exact, &on_new},
        {"nodisplay", match::prefix, &on_nodisplay},
        {"nopost", match::prefix, &on_nopost},
        {"color", match::prefix, &on_color},
        {"ping", match::prefix, &on_ping},
        {"perft", match::prefix, &on_perft},
        {"playother", match::prefix, ignored},
        {"pml", match::prefix, &on_pml},
        {"post", match::prefix, &on_post},
        {"protover", match::prefix, &on_protover},
        {"quit", match::prefix, &on_quit},
        {"random", match::prefix, ignored},
        {"remove", match::prefix, &on_remove},
        {"resign", match::prefix, &on_resign},
        {"result", match::prefix, &on_result},
        {"save", match::prefix, &on_save},
        {"dir", match::prefix, &on_dir},
        {"see", match::prefix, &on_see},
        {"m2s", match::prefix, &on_m2s},
        {"hex", match::prefix, &on_hex},
        {"san", match::prefix, &on_san},
        {"b2s", match::prefix, &on_b2s},
        {"setboard", match::prefix, &on_setboard},
        {"sb", match::prefix, &on_sb},
        {"sd", match::prefix, &on_sd},
        {"st", match::prefix, &on_st},
        {"undo", match::prefix, &on_undo},
        {"validate", match::prefix, &on_validate},
        {"version", match::prefix, &on_version},
        {"white", match::prefix, ignored},
        {"xboard", match::prefix, &on_xboard},
        {"(move)", match::move_text, &on_move_text},
    };
    return t;
  }
};

// The rows of the interpreter: the shared ones and the release's changes.
template <class E>
console_table<E> make_console_commands() {
  using B = binding_for<E>;
  console_table<E> t = console_handlers<E>::rows();
  // A release without changes leaves the hook null. Otherwise the hook works on this table before
  // it is stored as const, which makes it the place to add or replace rows.
  if (B::hooks.console_rows != nullptr) B::hooks.console_rows(t);
  return t;
}

template <class E>
const console_table<E>& console_commands() {
  // Built once for each engine type, at the first command, and then shared; the hook is not asked
  // again, so its changes cannot depend on later state.
  static const console_table<E> table = make_console_commands<E>();
  return table;
}

// Handles one input line while no search runs: under UCI the UCI handler,
// otherwise the first row that takes it.
template <class E>
void do_command(E& e, const char* line) {
  using R = binding_for<E>;
  if (R::shell().uci_mode == 1) {
    UCI_command(e, line);
    return;
  }
  // The record only refers to the engine and the caller's text and lives for this one call, so a
  // handler must copy whatever it wants to keep, as user_move does.
  console_line<E> c{e, line};
  console_commands<E>().run(line, c);
}

}  // namespace vesk::r161_185
