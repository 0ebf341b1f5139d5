#include "releases/r200/shell.h"

#include "releases/r200/egbb.h"
#include "releases/r200/hash_table.h"
#include "releases/r200/material.h"
#include "releases/r200/book_builder.h"
#include "releases/r200/config.h"

namespace vesk::r200 {

namespace {

struct undo_stack {
  undo_record records[history_capacity];
  int count = 0;
};
undo_stack xboard_undo;

void push_undo(const undo_record& u) {
  if (xboard_undo.count < history_capacity) xboard_undo.records[xboard_undo.count++] = u;
}

// Both protocols' lazy initialisation: the configuration, the database, the
// hash tables in megabytes, the bitbases, the search state with every limit
// cleared, the start position (unless a UCI interface has already sent one),
// empty hash tables and an empty material table.
void lazy_init(chess& e, int hash_megabytes, bool keep_position) {
  read_ini();
  e.book.book_open();
  set_hash_size(hash_megabytes);
  egbb.egbb_loaded = load_egbb_library(egbb_path, core::egbb_cache_bytes) ? 1 : 0;
  r194a_200::reset_search_and_limits<r200_shell>(e);
  if (!keep_position) r200::set_position(e, core::start_fen);
  r200_shell::clear_hash_tables();
  init_win_table();
  alloc_win_table(description.material_table_entries);
}

}  // namespace

move_word r200_shell::best_move(chess& e) {
  return search_vars.result.best_move ? search_vars.result.best_move : e.pv[0];
}

// The expected reply only when the principal variation really holds one.
move_word r200_shell::ponder_move(chess& e) {
  return e.pv[0] && pv_move_count(e.pv) >= 2 ? e.pv[1] : 0;
}

void r200_shell::uci_lazy_init(chess& e, int hash_megabytes, bool keep_position) {
  lazy_init(e, hash_megabytes, keep_position);
}

void r200_shell::xboard_lazy_init(chess& e) { lazy_init(e, hash_size, false); }

void r200_shell::clear_hash_tables() {
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
}

bool r200_shell::play(chess& e, const char* text) {
  undo_record u;
  if (!e.play(text, &u)) return false;
  push_undo(u);
  return true;
}

bool r200_shell::make(chess& e, move_word m) {
  undo_record u;
  if (!e.pos->make_move(m, &u)) return false;
  push_undo(u);
  return true;
}

bool r200_shell::take_back(chess& e) {
  if (xboard_undo.count == 0) return false;
  e.pos->unmake_move(&xboard_undo.records[--xboard_undo.count]);
  return true;
}

void r200_shell::forget_moves(chess&) { xboard_undo.count = 0; }

void r200_shell::xboard_commands(r194a_200::xboard_table<chess>& table) {
  table.replace({"perft", protocol::match::prefix,
                 [](chess& e, const std::string& line) { e.perft(r194a_200::number_at(line, 6)); },
                 r194a_200::row_held_on_position});
}

int r200_shell::create(chess& e, const char*) {
  read_ini();
  return create_book_entry(e) ? 0 : 1;
}

void reset_shell_state() {
  uci_protocol::reset();
  xboard_protocol::reset();
  xboard_undo.count = 0;
}

}  // namespace vesk::r200
