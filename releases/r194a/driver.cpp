// Search state, input polling, thinking output, bitbases and the search
// driver of release 1.94a.
#include <cstring>

#include "core/polling.h"
#include "releases/r194a/book.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"
#include "releases/r194a/search.h"
#include "releases/r194a/shell.h"
#include "releases/r194a_200/bench.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

// ------------------------------------------------------------ search state

search_state search_vars;

void reset_all_search_vars() { search_vars = search_state{}; }

void update_search_clock() { core::update_search_clock(search_vars); }

void reset_search_state(chess& engine) {
  core::reset_search_flags(search_vars);
  engine.stack->list_idx[0] = 0;
  engine.pv[0][0] = 0;
  engine.pv_length[0] = 0;
  clear_win_table();
}

// Zeroes the principal variation, killers and history, so move ordering carries nothing over from
// the preceding search, and drops a stop flag left by it.
void new_search(chess& engine) {
  hash_tables.next_search();
  engine.iteration_count = 0;
  clear_killers(engine);
  std::memset(engine.pv_length, 0, sizeof engine.pv_length);
  std::memset(engine.pv, 0, sizeof engine.pv);
  std::memset(engine.history, 0, sizeof engine.history);
  search_vars.search_stopped = 0;
}

void update_killers(chess& engine, int ply, move_word m) {
  if (ply < 0 || ply >= max_ply) return;
  // A repeated first killer changes nothing, so it does not fill both slots. With killers A and B,
  // a new C gives C and A; A again then gives A and C.
  if (m != engine.killer1[ply]) {
    engine.killer2[ply] = engine.killer1[ply];
    engine.killer1[ply] = m;
  }
}

void clear_killers(chess& engine) {
  std::memset(engine.killer1, 0, sizeof engine.killer1);
  std::memset(engine.killer2, 0, sizeof engine.killer2);
}

// ------------------------------------------------------------ bitbases

core::egbb_state egbb;

bool load_egbb_library(const std::string& directory, int cache_bytes) {
  return egbb.binding.load(directory, core::egbb_interface::five_men, cache_bytes);
}

bool probe_bitbases(const position* p, int* score) {
  return core::probe_bitbases(egbb.binding, *p, score);
}

void reset_egbb_state() { egbb.reset(); }

// ------------------------------------------------------------ input polling

namespace {
command_handler g_handler = nullptr;
}  // namespace

void set_command_handler(command_handler handler) { g_handler = handler; }
void reset_polling_state() { g_handler = nullptr; }

bool check_input(chess& engine) {
  std::function<void()> handle;
  // The lambda reads g_handler when it runs, not when it is built, so the handler must stay set
  // during a poll.
  if (g_handler) handle = [&engine] { g_handler(engine); };
  return core::check_input(search_vars, handle, core::poll_rules{true});
}

// ------------------------------------------------------------ thinking output

bool pv_to_string(const chess& engine, char* buffer, int size) {
  int n = engine.pv_length[0];
  if (n < 0) n = 0;
  // The length is held to 0..64, the size of the row pv[0], so the conversion cannot read past it.
  if (n > max_ply) n = max_ply;
  return protocol::pv_to_string(engine.pv[0], n, move2str, buffer, size);
}

void print_pv(chess& engine) {
  char text[512];
  pv_to_string(engine, text, sizeof text);
  protocol::print_pv(search_vars, text, thinking);
}

void print_currmove() { protocol::print_currmove(search_vars, move_text); }

// ------------------------------------------------------------ driver

bool set_position(chess& engine, const char* fen) { return engine.pos->set_board(fen); }

// Builds the root move list at ply 0 of the move stack: captures first, then quiet moves, then one
// ordering pass over both.
void prepare_root(chess& engine) {
  search_state& s = search_vars;
  position* p = engine.pos;
  move_stack& st = *engine.stack;
  st.reset_stack();
  st.list_idx[0] = 0;
  gen_captures(&st, p, static_cast<int>(p->side), 0);
  gen_quiets(&st, p, static_cast<int>(p->side), 0);
  // Worked out from the board before order_root_moves runs, so the ordering and the search after
  // it find the flag of this position.
  p->in_check = core::side_to_move_in_check(*p) ? 1 : 0;
  const int n = order_root_moves(engine);
  // A count of 0 also sets the flag; from two moves on it is 0.
  s.single_reply = n <= 1 ? 1 : 0;
  core::limit_forced_root<constants>(s, n);
}

// The second move of the principal variation is the expected reply. After a book move the length
// is 1, so the answer is 0.
move_word ponder_move(const chess& engine) {
  return engine.pv_length[0] >= 2 ? engine.pv[0][1] : 0;
}

move_word iterate(chess& engine) {
  search_state& s = search_vars;
  const move_word book = choose_book_move(engine);
  // A book move fills in the result fields itself and returns before new_search, so killers,
  // history and the stop flag keep their values from the preceding search.
  if (book) {
    engine.pv[0][0] = book;
    engine.pv_length[0] = 1;
    s.iteration_done = 1;
    s.result.best_move = book;
    update_search_clock();
    return book;
  }

  // Has to come before prepare_root: it zeroes pv and history, and would wipe anything the root
  // ordering stores there.
  new_search(engine);
  prepare_root(engine);
  core::stopwatch_reset(&s.search_watch);
  core::stopwatch_start(&s.search_watch);
  // The first pass gets the full window, minus mate to mate. The lambda below reads next_alpha and
  // next_beta afresh on each call, so a changed window takes effect with the next pass.
  s.next_alpha = -constants.mate;
  s.next_beta = constants.mate;

  // Each iteration searches the window the last one aimed.
  core::deepen<constants>(
      s, engine.iteration_count,
      [&](i32 depth, bool first) { search_root(engine, depth, s.next_alpha, s.next_beta, first); },
      [&engine] {
        // The scores are read from the ply 0 records of the move stack, so deeper plies must leave
        // those in place.
        const core::record_list<scored_move> r{engine.stack->moves};
        return core::top_root_scores(r, engine.stack->last(0));
      });
  update_search_clock();
  // Still 0 from new_search if no line has been stored.
  return engine.pv[0][0];
}

// ------------------------------------------------------------ benchmark

core::bench_result bench_search(const char* fen, int depth) {
  // The counter is process-wide, and the 3 set below would otherwise keep a running game out of
  // its book. Only this counter is put back; the hash tables and search_vars keep what the
  // benchmark left.
  const i32 saved_misses = book_misses;
  const core::bench_result r = r194a_200::fixed_depth_search<r194a_shell>(
      fen, depth,
      [](chess& engine) {
        reset_hash_tables();
        set_hash_size(16);
        hash_tables.clear_hash();
        hash_tables.clear_pawn_hash();
        init_win_table();
        alloc_win_table(512);
        pawn_info = pawn_info_record{};
        // Replaces the whole structure, so the report mode has to be set after it.
        reset_all_search_vars();
        search_vars.report = core::report_mode::uci;
        reset_search_state(engine);
        book_misses = 3;  // no book
      },
      [](chess& engine) { return engine.pv[0][0]; });
  book_misses = saved_misses;
  return r;
}

}  // namespace vesk::r194a
