// A fresh release-1.61 engine for the tests of tests/r161: its process-wide
// state as the program starts it (settings, evaluation, shell and think
// state, input, 8 MB tables), output captured, the console form unless a
// test chooses another.  Searches read no input unless a test gives some
// (input(text): the text, then the end of input).
// Everything is put back when the fixture goes.
#pragma once
#include <memory>
#include <string>

#include "core/bits.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r161/binding.h"
#include "releases/r161/driver.h"
#include "releases/r161/polling.h"

namespace vesk::testing {

// The process-wide state of release 1.61 as the program starts it: shell,
// think and input state, settings and evaluation, 8 MB tables cleared; no
// book, and searches that read no input.
inline void reset_r161_state() {
  namespace r = vesk::r161;
  core::init_masks();
  r::session.reset();
  r::session.book_in_use = 0;
  r::search_vars.reset();
  r::search_vars.read_input = 0;
  r::game_end_flags.reset();
  r::input.reset();
  r::set_ini_defaults();
  r::reset_eval_state();
  r::hash_tables.set_hash_size(8);
  r::hash_tables.clear_hash();
  r::hash_tables.clear_pawn_hash();
}

struct r161_engine {
  r161_engine() {
    namespace r = vesk::r161;
    platform::set_output_capture(&out, &err);
    platform::set_input_string("");
    reset_r161_state();
    r::hash_tables.hash_age = 0;
    e = std::make_unique<r::chess>();
  }
  ~r161_engine() {
    namespace r = vesk::r161;
    platform::set_output_capture(nullptr, nullptr);
    platform::set_clock_source(nullptr);
    platform::reset_input();
    r::session.reset();
    r::search_vars.reset();
    r::game_end_flags.reset();
    r::input.reset();
    r::set_ini_defaults();
    r::reset_eval_state();
  }
  r161_engine(const r161_engine&) = delete;
  r161_engine& operator=(const r161_engine&) = delete;

  // Searches and polls read this text, then meet the end of input.
  void input(const std::string& text) {
    vesk::r161::search_vars.read_input = 1;
    platform::set_input_string(text);
  }
  // The position (refused texts fail the test that asked).
  bool set(const char* fen) { return e->pos->set_board(fen); }
  // A search limited to `plies` without a time stop, as "sd" gives it on
  // the console.
  vesk::r161::move_word search_depth(int plies) {
    e->depth_mode = 1;
    e->move_time_mode = 0;
    e->max_depth = plies;
    return vesk::r161::best_move(*e);
  }
  // What was printed since the last call.
  std::string take_out() {
    std::string s;
    s.swap(out);
    return s;
  }

  std::string out, err;
  std::unique_ptr<vesk::r161::chess> e;
};

}  // namespace vesk::testing
