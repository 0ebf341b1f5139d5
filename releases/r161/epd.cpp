#include "releases/r161/epd.h"

#include <cstdio>

#include "core/fen.h"
#include "core/notation.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/output.h"
#include "releases/r161/binding.h"
#include "releases/r161/driver.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/state.h"

namespace vesk::r161 {

namespace {

// Characters a field keeps: its buffer less the terminator.
constexpr std::size_t placement_chars = 99;
constexpr std::size_t field_chars = 11;
// Longest line read.
constexpr std::size_t epd_line_chars = 255;

// The next field from *at: the text up to the next blank, cut to `keep`
// characters; *at then stands after that blank.
std::string next_field(const char*& at, std::size_t keep) {
  std::string f;
  for (; *at && *at != ' '; ++at)
    if (f.size() < keep) f.push_back(*at);
  if (*at == ' ') ++at;
  return f;
}

// The text on standard output, and in the log when it is open.
void report(const std::string& text) {
  platform::write_out(text);
  r161_185::shell_state& s = session;
  if (s.log_open == 1 && s.log_file.is_open()) {
    s.log_file << text;
    s.log_file.flush();
  }
}

// The next line of the file without its line end; false at the end of the
// file, also for a last line that has no newline.  *too_long tells of a
// line of more than 255 characters (read whole, kept empty).
bool next_line(std::FILE* f, std::string& line, bool* too_long) {
  line.clear();
  std::size_t length = 0;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        --length;
      }
      *too_long = length > epd_line_chars;
      if (*too_long) line.clear();
      return true;
    }
    if (line.size() <= epd_line_chars) line.push_back(static_cast<char>(c));
    ++length;
  }
  return false;
}

std::FILE* open_epd(const char* path) {
  std::FILE* f = platform::open_regular_file(platform::native_path(path ? path : ""), "r");
  if (!f) platform::write_err("Cannot read epd file\n");
  return f;
}

// The set-up both runners share: the position of the fields, an empty
// stack, the counters at 0, the tables cleared and the limits of an EPD
// search; false (with a message) for fields that are no position.
bool set_epd_position(chess& e, const epd_fields& f) {
  position& p = *e.pos;
  const std::string fen = f.placement + " " + f.side + " " + f.castling + " " + f.en_passant;
  if (!p.set_board(fen.c_str())) {
    report(platform::format("illegal position (%s): %s\n", core::fen_problem(fen.c_str()),
                            fen.c_str()));
    return false;
  }
  r161_185::shell_state& s = session;
  r161_185::think_state& v = search_vars;
  v.no_position = 0;
  e.stack->reset_stack();
  e.stack->list_idx[0] = 0;
  p.fifty = 0;
  p.search_ply = 0;
  p.ply = 0;
  hash_tables.clear_hash();
  hash_tables.clear_pawn_hash();
  e.clock.moves_per_control = 0;
  e.max_depth = epd_max_depth;
  e.depth_mode = 0;
  e.move_time_mode = 1;
  v.pondering = 0;
  s.ponder_mode = 0;
  reset_lazy_margin();
  s.game_over = 0;
  s.game_result = 0;
  game_end_flags.reset();
  e.computer_side = (p.side & 1) ^ 1;
  e.opponent_side = p.side & 1;
  hash_tables.hash_age = 0;
  return true;
}

// The move the operand names (SAN, or coordinate text), a trailing ';'
// not part of it; 0 when it names no legal move.
move_word solution_of(chess& e, std::string text) {
  if (!text.empty() && text.back() == ';') text.pop_back();
  if (text.empty()) return 0;
  if (core::is_move_text(text.c_str()))
    return r161_185::uci_detail::legal_move_of_text(*e.pos, text.c_str());
  return e.san_to_move(e.pos, text.c_str());
}

}  // namespace

epd_fields split_epd_line(const char* line) {
  const char* at = line ? line : "";
  epd_fields f;
  f.placement = next_field(at, placement_chars);
  f.side = next_field(at, field_chars);
  f.castling = next_field(at, field_chars);
  f.en_passant = next_field(at, field_chars);
  f.operation = next_field(at, field_chars);
  f.operand = next_field(at, field_chars);
  return f;
}

bool setup_epd_record(chess& e, const char* line, int* type, move_word* solution) {
  const epd_fields f = split_epd_line(line);
  *type = f.operation.compare(0, 2, "bm") == 0 ? 0 : 1;
  *solution = 0;
  if (!set_epd_position(e, f)) return false;
  position& p = *e.pos;
  r161_173::gen_captures(e.stack, &p, p.side, 0);
  r161_173::gen_quiets(e.stack, &p, p.side, 0);
  p.print_board();
  *solution = solution_of(e, f.operand);
  return true;
}

bool setup_vepd_record(chess& e, const char* line) {
  return set_epd_position(e, split_epd_line(line));
}

void run_epd(chess& e, const char* path) {
  std::FILE* f = open_epd(path);
  if (!f) return;
  int positions = 0, solved = 0, missed = 0;
  std::string line;
  bool too_long = false;
  while (positions < epd_max_positions && next_line(f, line, &too_long)) {
    if (too_long) {
      report("epd line of more than 255 characters skipped\n");
      continue;
    }
    report(line + "\n");
    int type = 0;
    move_word solution = 0;
    if (!setup_epd_record(e, line.c_str(), &type, &solution)) continue;
    const move_word best = best_move(e);
    report(platform::format("    best: %x\n", best));
    report(platform::format("solution: %u\n", solution));
    ++positions;
    const bool found = best == solution;
    const bool ok = type == 0 ? found : !found;
    ok ? ++solved : ++missed;
    report(type == 0 ? (ok ? "best correct\n" : "best wrong\n")
                     : (ok ? "avoid correct\n" : "avoid wrong\n"));
  }
  std::fclose(f);
  const double score = positions > 0 ? solved * 100.0 / positions : 0.0;
  report(platform::format(" total: %d\nsolved: %d\nmissed: %d\n score: %g\n", positions, solved,
                          missed, score));
}

void run_vepd(chess& e, const char* path) {
  std::FILE* f = open_epd(path);
  if (!f) return;
  int done = 0;
  std::string line;
  bool too_long = false;
  while (done < epd_max_positions && next_line(f, line, &too_long)) {
    if (too_long) {
      report("epd line of more than 255 characters skipped\n");
      continue;
    }
    if (!setup_vepd_record(e, line.c_str())) continue;
    ++done;
    const position& p = *e.pos;
    set_stage(p);
    i32 v = evaluate(p, -full_window, full_window);
    if ((p.side & 1) == core::black) v = -v;
    platform::out_printf("%g\n", v * 0.01);
  }
  std::fclose(f);
}

}  // namespace vesk::r161
