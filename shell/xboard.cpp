/*
 * Implements r200_shell, through which the shared UCI, xboard and EPD templates drive this
 * release, and the xboard entry points that lead back into those templates. Moves made through
 * play and make leave a record in xboard_undo, and take_back pops it. Both lazy initialisers read
 * the ini file and open the book first, then size the hash, reset the search and set the position
 * before the tables are cleared. xboard_entry runs this setup before it turns on polling and
 * enters the command loop.
 */
#include "shell/xboard.h"

#include "board/notation.h"
#include "search/egbb.h"
#include "board/gameend.h"
#include "search/hash_table.h"
#include "shell/config.h"
#include "shell/line_io.h"
#include "search/material.h"
#include "search/polling.h"
#include "platform/output.h"
#include "search/search.h"
#include "shell/chess.h"
#include "shell/entry.h"
#include "shell/epd.h"
#include "shell/r200_shell.h"

namespace vesk::r200 {

undo_stack xboard_undo;

// --- what the shared handlers need of release 2.00 ---------------------------

void r200_shell::reset_search_state(engine& e) { r200::reset_search_state(e); }

void r200_shell::reset_all_limits(engine& e) {
  const bool saved = uci_mode;
  uci_mode = true;  // under UCI the reset clears every limit
  r200::reset_search_state(e);
  // The flag is process-wide and tells the protocols apart, so the caller's value has to come back
  // after the reset.
  uci_mode = saved;
}

void r200_shell::update_search_clock() { r200::update_search_clock(); }
void r200_shell::iterate(engine& e) { r200::iterate(e); }
bool r200_shell::set_position(engine& e, const char* fen) { return r200::set_position(e, fen); }

// Takes the hash size from its caller, where the xboard version uses the hash_size setting. A
// plain search reset is enough, because select_protocol turned uci_mode on before entering UCI.
void r200_shell::uci_lazy_init(engine& e, int hash_megabytes, bool keep_position) {
  read_ini();
  e.book.book_open();
  set_hash_size(hash_megabytes);
  // A failed load only stores 0; start-up goes on without the library.
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
  r200::reset_search_state(e);
  // A position the interface sent before this moment is kept.
  if (!keep_position) r200::set_position(e, core::start_fen);
  clear_hash_tables();
  init_win_table();
  alloc_win_table(1024);
}

void r200_shell::xboard_lazy_init(engine& e) {
  read_ini();
  e.book.book_open();
  set_hash_size(hash_size);
  egbb.egbb_loaded = load_egbb_library(egbb_path, 16777216) ? 1 : 0;
  // uci_mode is false under xboard, so a plain reset would not clear every limit.
  reset_all_limits(e);
  r200::set_position(e, core::start_fen);
  clear_hash_tables();
  init_win_table();
  alloc_win_table(1024);
}

// run_epd calls this before each search, so that entries from one suite position do not carry over
// into the next.
void r200_shell::clear_hash_tables() {
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
}

void r200_shell::reset_book_misses(engine& e) { e.book_misses = 0; }

move_word r200_shell::best_move(engine& e) {
  // Falls back to the first move of the principal variation when the result holds no move.
  return search_vars.result.best_move ? search_vars.result.best_move : e.pv[0];
}

// The expected reply only when the principal variation really holds one.
move_word r200_shell::ponder_move(engine& e) {
  // The first move is tested before the line is counted, so an empty line gives 0 at once; a line
  // of one move also gives 0.
  return e.pv[0] && pv_move_count(e.pv) >= 2 ? e.pv[1] : 0;
}

std::string r200_shell::move_text(move_word m) { return r200::move_text(m); }
bool r200_shell::white_to_move(engine& e) { return e.pos->side == white; }
int r200_shell::ply(engine& e) { return e.pos->ply; }

bool r200_shell::play(engine& e, const char* text) {
  undo_record u;
  // The record is filled only when a move was made, so refused text leaves the stack as it was.
  if (!e.play(text, &u)) return false;
  if (xboard_undo.count < history_capacity) xboard_undo.records[xboard_undo.count++] = u;
  return true;
}

void r200_shell::play_quietly(engine& e, const char* text) { e.play(text); }

bool r200_shell::make(engine& e, move_word m) {
  undo_record u;
  // Takes a move already in encoded form and skips the text matching of play, but make_move can
  // still refuse it; then nothing is recorded.
  if (!e.pos->make_move(m, &u)) return false;
  if (xboard_undo.count < history_capacity) xboard_undo.records[xboard_undo.count++] = u;
  return true;
}

bool r200_shell::take_back(engine& e) {
  if (xboard_undo.count == 0) return false;
  // The count drops before it is used as an index: with 3 records, records[2] is undone and 2
  // remain. Last in, first out is required, since each record belongs to the position right after
  // its own move.
  e.pos->unmake_move(&xboard_undo.records[--xboard_undo.count]);
  return true;
}

// Resetting the count is enough; later moves overwrite the old records.
void r200_shell::forget_moves(engine&) { xboard_undo.count = 0; }
bool r200_shell::check_game_end(engine& e) { return e.check_game_end(); }
void r200_shell::print_board(engine& e) { e.pos->print_board(); }
void r200_shell::print_fen(engine& e) { e.pos->print_fen(); }
void r200_shell::print_key(engine& e) { print_hex64(e.pos->hash_key); }
void r200_shell::perft(engine& e, int depth) { e.perft(depth); }
move_word r200_shell::san(engine& e, const char* text) { return e.san_to_move(text); }

void r200_shell::run_suite(engine& e, int n, const std::function<void()>& before_search) {
  shell::run_suite<r200_shell>(e, epd_suite_path(n), before_search);
}

// --- release 2.00 entry points -------------------------------------------------

void reset_xboard_state() {
  xboard_protocol::reset();
  // The stack belongs to this release and not to the shared protocol state, so it is emptied
  // separately.
  xboard_undo.count = 0;
}

void xboard_lazy_init(chess& engine) { xboard_protocol::lazy_init(engine); }
void xboard_main(chess& engine) { xboard_protocol::main_loop(engine); }
void xb_command(chess& engine) { xboard_protocol::command(engine); }
void xb_handle(chess& engine, const std::string& line) { xboard_protocol::handle(engine, line); }
// Both pointers are turned into string views, which measure the text, so neither may be null.
bool xb_str_equal(const char* a, const char* b) { return str_equal(a, b); }

void xb_time_limits(double t, int ply, int moves_per_control, double increment, double* soft,
                    double* hard) {
  shell::xb_time_limits(t, ply, moves_per_control, increment, r200_shell::time_hard_factor, soft,
                        hard);
}

const char* epd_suite_path(int n) {
  static const char* const suites[9] = {
      "c:\\chess\\epd\\mates.epd",      "c:\\chess\\epd\\datanew.epd",
      "c:\\chess\\epd\\wacnew.epd",     "c:\\chess\\epd\\pawntest.epd",
      "c:\\chess\\epd\\undermined.epd", "c:\\chess\\epd\\silent.epd",
      "c:\\chess\\epd\\rhun-pos.epd",   "c:\\chess\\epd\\tsp3.epd",
      "c:\\chess\\epd\\KadoEG.epd"};
  // Suites are numbered from 1: 1 gives mates.epd and 9 gives KadoEG.epd. Other numbers give an
  // empty string and not a null pointer, so the result can always be read as text.
  return n >= 1 && n <= 9 ? suites[n - 1] : "";
}

void xboard_entry(chess& engine) {
  // Setup comes first, so that no polled command can reach xb_command before the book, tables and
  // start position are ready.
  xboard_protocol::lazy_init(engine);
  set_unbuffered_io();
  enable_input_polling();
  set_command_handler(&xb_command);
  platform::write_out("\n");
  xboard_protocol::main_loop(engine);
}

}  // namespace vesk::r200
