/*
 * Binds the shared UCI and xboard shell to this release's engine, search and tables. Each protocol
 * has its own one-time setup, which loads the book, reads the configuration, sizes the hash and
 * material tables and tries the bitbases. The remaining hooks and the extra xboard commands then
 * work on the engine they are handed. The hooks keep no state themselves: it lives in the engine
 * and in globals such as search_vars, egbb and hash_tables.
 */
#include "releases/r194a/shell.h"

#include <cstdio>

#include "core/bits.h"
#include "platform/output.h"
#include "releases/r194a/config.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/gameend.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

move_word r194a_shell::best_move(chess& e) {
  // A zero move counts as none, so the head of the principal variation stands in until the result
  // holds a move.
  return search_vars.result.best_move ? search_vars.result.best_move : e.pv[0][0];
}

void r194a_shell::uci_lazy_init(chess& e, int hash_megabytes, bool keep_position) {
  load_book(e);
  // A position the interface sent before this moment is kept.
  if (!keep_position) r194a::set_position(e, core::start_fen);
  read_ini();
  platform::out_printf("target hash size = %d\n", hash_megabytes);
  set_hash_size(hash_megabytes);
  init_win_table();
  alloc_win_table(description.material_table_entries);
  // A failed load is not fatal: the flag becomes 0 and setup ends normally.
  egbb.egbb_loaded = load_egbb_library(egbb_path, core::egbb_cache_bytes) ? 1 : 0;
}

void r194a_shell::xboard_lazy_init(chess& e) {
  load_book(e);
  r194a::set_position(e, core::start_fen);
  read_ini();
  set_hash_size(hash_size);
  egbb.egbb_loaded = load_egbb_library(egbb_path, core::egbb_cache_bytes) ? 1 : 0;
  // Runs after the start position is set, which is then set again on the reset state.
  r194a_200::reset_search_and_limits<r194a_shell>(e);
  r194a::set_position(e, core::start_fen);
  clear_hash_tables();
  init_win_table();
  alloc_win_table(description.material_table_entries);
}

void r194a_shell::clear_hash_tables() {
  clear_hash();
  hash_tables.clear_pawn_hash();
}

bool r194a_shell::take_back(chess& e) {
  // At ply 0 there is no move to undo, so unmake_move must not run.
  if (e.pos->ply <= 0) return false;
  e.pos->unmake_move();
  return true;
}

bool r194a_shell::check_game_end(chess& e) { return r194a::check_game_end(e); }

void r194a_shell::after_analysis(chess&) { print_win_table_statistics(); }

void r194a_shell::before_epd_search(chess& e) {
  hash_tables.hash_age = 0;
  e.stack->reset_stack();
}

namespace {

// "dir F T": the ray from F toward T, the squares on both rays, and those
// strictly between F and T.
void show_ray(chess& e, const std::string& line) {
  int f = -1, t = -1;
  if (std::sscanf(line.c_str(), "dir %d %d", &f, &t) != 2) return;
  // Both numbers later index set_mask, so anything outside 0 to 63 is dropped without output.
  if (f < 0 || f > 63 || t < 0 || t > 63) return;
  platform::out_printf("from = %d to = %d\n", f, t);
  const u64 forward = e.ray_between(f, t);
  const u64 both = e.ray_between(t, f) & forward;
  print_bitboard(forward);
  print_bitboard(both);
  print_bitboard(both & ~(set_mask[f] | set_mask[t]));
}

// "san MOVE": made on the position without a search.
void play_san(chess& e, const std::string& line) {
  const std::string text = line.size() > 3 ? line.substr(3) : std::string();
  const move_word m = e.san_to_move(text.c_str());
  // Zero means the text gave no move and skips make_move; a move that succeeds stays on the board.
  if (m && e.pos->make_move(m))
    e.pos->print_board();
  else
    platform::write_out("illegal san\n");
}

}  // namespace

void r194a_shell::xboard_commands(r194a_200::xboard_table<chess>& table) {
  using enum protocol::match;
  table.replace({"dir", prefix, &show_ray});
  // In "ping 7" the number starts at index 5, giving "pong 7".
  table.replace({"ping", prefix, [](chess&, const std::string& line) {
                   platform::out_printf("pong %d\n", r194a_200::number_at(line, 5));
                 }});
  table.replace({"computer", exact,
                 [](chess&, const std::string&) { platform::write_out("Vesk says \"Hi!\"\n"); }});
  table.replace({"san", prefix, &play_san, r194a_200::row_held_on_position});
  table.replace({"eval", exact,
                 [](chess& e, const std::string&) {
                   const i32 score = evaluate(*e.pos, -constants.mate, constants.mate);
                   platform::out_printf("score = %d\n", score);
                 },
                 r194a_200::row_on_position});
}

int r194a_shell::create(chess& e, const char* line) {
  // "create", one separating character, then the PGN path.
  const char* path = line + 6;
  // For "create a.pgn" this steps over the blank to "a.pgn"; a bare "create" stays on the
  // terminator and yields an empty path.
  if (*path) ++path;
  create_book(e, path);
  return 0;
}

void reset_shell_state() {
  uci_protocol::reset();
  xboard_protocol::reset();
}

}  // namespace vesk::r194a
