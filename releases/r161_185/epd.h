// The EPD commands of releases 1.73 to 1.85: "test n" runs suite n of the
// release's table, "epd <file>" the named file, both through the EPD runner
// every release shares (protocol/epd.h) with the release's epd_rules.
//
// Every position is set up on the engine's board and searched for a fixed
// time: the time left of the side not to move (5,000 ms unless "st",
// "level" or "time" set it), up to 32 plies, without pondering.  A missing
// file is reported ("cannot open file: ...") and the engine carries on; a
// suite number outside the table says so.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/library.h"
#include "platform/output.h"
#include "releases/r161_185/newgame.h"
#include "releases/r161_185/shell_release.h"
#include "protocol/epd.h"

namespace vesk::r161_185 {

inline constexpr i32 epd_default_ms = 5000;
inline constexpr i32 epd_max_depth = 32;

// The runner's view of the engine (protocol/epd.h).
template <class E>
struct epd_binding {
  using engine = E;
  using move_type = move_word;
  static constexpr protocol::epd_rules epd = binding_for<E>::about.epd;

  // The position, an empty move stack, cleared tables and the limits of an
  // EPD search; false (the board as it was) for fields that are no
  // position.
  static bool set_position(E& e, const char* fields) {
    using R = binding_for<E>;
    auto& p = *e.pos;
    if (!p.set_board(fields)) return false;
    think_state& v = R::vars();
    v.no_position = 0;
    e.stack->reset_stack();
    R::hash().clear_hash();
    R::hash().clear_pawn_hash();
    e.max_depth = epd_max_depth;
    e.clock.moves_per_control = 0;
    e.depth_mode = 0;
    e.move_time_mode = 1;
    v.pondering = 0;
    R::shell().ponder_mode = 0;
    e.computer_side = static_cast<i32>(p.side & 1u) ^ 1;
    e.opponent_side = static_cast<i32>(p.side & 1u);
    return true;
  }
  static move_word epd_move(E& e, const char* word) { return e.san_to_move(e.pos, word); }
  static move_word epd_search(E& e) {
    e.pos->print_board();
    return binding_for<E>::hooks.iterate(e);
  }
};

// What an EPD run begins with (1.61's too): the lazy initialisation when it
// is pending (tables sized, no book read), no thinking lines in the log,
// and the default time when either clock is empty.
template <class E>
void prepare_epd_run(E& e) {
  using R = binding_for<E>;
  shell_state& s = R::shell();
  if (e.lazy_init_pending) {
    s.hash_resize_pending = 1;
    s.book_load_pending = 0;
    lazy_init(e);
  }
  s.log_thinking = 0;
  if (e.clock.time_left[0] == 0 || e.clock.time_left[1] == 0)
    e.clock.time_left[0] = e.clock.time_left[1] = epd_default_ms;
}

// Loads and runs the suite at the Windows path (prepare_epd_run first);
// then the time it took.
template <class E>
void run_epd_command(E& e, const char* windows_path) {
  prepare_epd_run(e);
  const i32 start = get_time_ms();
  protocol::run_suite<epd_binding<E>>(e, windows_path);
  platform::out_printf("\n%d ms\n", ms_since(start));
}

// "test n": suite n of the release's table.
template <class E>
void test_command(E& e, const char* line) {
  const auto& suites = binding_for<E>::about.suites;
  const char* digits = line + (std::string_view(line).starts_with("test") ? 4 : 0);
  const long long n = std::strtoll(digits, nullptr, 10);
  if (n < 1 || n > static_cast<long long>(suites.size())) {
    platform::out_printf("test: no suite %lld (suites 1 to %d)\n", n, static_cast<int>(suites.size()));
    return;
  }
  run_epd_command(e, suites[static_cast<std::size_t>(n - 1)]);
}

// "epd <file>": the file named by the text after "epd ".
template <class E>
void epd_command(E& e, const char* line) {
  const std::string_view text(line);
  run_epd_command(e, text.size() > 4 ? line + 4 : "");
}

}  // namespace vesk::r161_185
