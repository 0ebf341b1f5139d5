// The program entry and main loop of releases 1.61 to 1.85 (the design of
// the shell: shell_release.h).
//
// The entry prints the banner, seeds the random generator, builds the
// square masks and the one engine object, sets the start position, reads
// Vesk.ini, binds the bitbase library, prints the hash size (1.61: no such
// line) and runs the release's start-up (by default the lazy
// initialisation -- tables sized, book read -- and a new game), then the
// release's main loop (1.61 reads its lines its own way).  The shared loop
// reads one line at a time
// through the platform's reader: the interpreter handles it, then, outside
// UCI, the play state machine runs and the console prompt ("White[1]:")
// or, under xboard, a pending "pong" follows.  "quit" or an empty line ends
// the loop; the end of input ends the process with exit code 0.  A line
// longer than the input buffer is refused whole: it is not handled at all.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "core/bits.h"
#include "protocol/line_io.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r161_185/console.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/play.h"
#include "releases/r161_185/shell_release.h"

namespace vesk::r161_185 {

// "White[1]:" -- the side to move and the move number, no newline.
template <class E>
void print_prompt(const E& e) {
  const auto& p = *e.pos;
  platform::out_printf("%s[%u]:", (p.side & 1u) == core::white ? "White" : "Black", p.ply / 2 + 1);
}

// What follows a line the interpreter has handled outside UCI: the play
// state machine, then the console prompt or, under xboard, the pending
// "pong".  Nothing after "quit".
template <class E>
void after_line(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  if (s.quit_requested || s.uci_mode) return;
  R::hooks.state_machine(e);
  if (s.quit_requested) return;
  if (s.xboard_mode == 0) {
    print_prompt(e);
  } else if (s.pending_pong > 0) {
    platform::out_printf("pong %d\n", s.pending_pong);
    s.pending_pong = 0;
  }
}

// Reads and handles lines until "quit", an empty line or the end of input
// (the main_loop hook of 1.73 to 1.85).
template <class E>
void main_loop(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  while (s.quit_requested == 0) {
    std::string line;
    std::size_t length = 0;
    if (!platform::read_line_limited(line, protocol::stdin_line_size - 1, &length)) std::exit(0);
    if (length == 0) {
      s.game_over = 1;
      s.quit_requested = 1;
      break;
    }
    if (line.size() == length) do_command(e, line.c_str());
    after_line(e);
  }
}

// What runs at start after the hash line in 1.77 and 1.85 (the start_up
// hook of their bindings): the lazy initialisation and a new game from the
// start position.
template <class E>
void shared_start_up(E& e) {
  lazy_init(e);
  start_new_game(e, binding_for<E>::rules.pgn.start_fen);
}

// The program: exit code 0 after "quit" or an empty line.
template <class E>
int program_main() {
  using R = binding_for<E>;
  using B = binding_for<E>;
  const shell_description& d = B::about;
  platform::write_out(std::string("Vesk ") + d.version + d.banner_tail);
  if constexpr (B::about.author_line != nullptr) platform::write_out(B::about.author_line);
  platform::write_out("\n");
  std::srand(static_cast<unsigned>(get_time_ms()));
  core::init_masks();
  const auto engine = std::make_unique<E>();
  E& e = *engine;
  shell_state& s = R::shell();
  s.uci_mode = s.xboard_mode = s.post_mode = s.ponder_mode = s.game_over = 0;
  s.force_mode = 1;
  s.engine_state = state_waiting;
  e.pos->set_board(B::rules.pgn.start_fen);
  s.game_move_count = 0;
  B::read_ini();
  B::load_egbb();
  s.hash_resize_pending = 1;
  s.book_load_pending = 1;
  e.lazy_init_pending = 1;
  if constexpr (B::about.hash_size_text != nullptr)
    platform::out_printf(d.hash_size_text, static_cast<int>(R::hash_megabytes()));
  B::hooks.start_up(e);
  B::hooks.main_loop(e);
  return 0;
}

}  // namespace vesk::r161_185
