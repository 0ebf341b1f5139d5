// The "save" command of releases 1.61 to 1.85: the game written as PGN.
//
// The game is replayed on the engine's position from where it began -- the
// standard start, or the position "setboard" gave -- so the position
// afterwards is the game's last one.  The file, truncated first, holds the
// release's six fixed tags and the Result tag; a game that began from a
// set-up position adds SetUp and FEN tags.  An empty line follows; then
// the moves in SAN, six full moves to a line, every line ending with a
// blank before its newline; then the result text, with a newline only
// when the number of half-moves is odd.  Nothing is written for a game
// without moves; a file that cannot be created takes the writes nowhere.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/file.h"
#include "releases/r161_185/notation.h"
#include "releases/r161_185/release_rules.h"
#include "releases/r161_185/shell_state.h"

namespace vesk::r161_185 {

namespace pgn_detail {

inline const char* result_text(int result) {
  switch (result) {
    case core::game_result_white: return "1-0";
    case core::game_result_black: return "0-1";
    case core::game_result_draw: return "1/2-1/2";
    default: return "*";
  }
}

// The fields of a FEN text, split at blanks.
inline std::vector<std::string> fields_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// A move counter of a FEN text: its digits as a number, or `otherwise` when
// it is missing, not a number or below `least`.
inline long counter_or(const std::vector<std::string>& f, std::size_t i, long otherwise,
                       long least) {
  if (i >= f.size() || f[i].empty() || f[i].size() > 6) return otherwise;
  for (char c : f[i])
    if (c < '0' || c > '9') return otherwise;
  const long n = std::strtol(f[i].c_str(), nullptr, 10);
  return n < least ? otherwise : n;
}

}  // namespace pgn_detail

template <class E>
void save_pgn(E& e, const shell_state& s) {
  using P = std::remove_pointer_t<decltype(e.pos)>;
  const pgn_rules& r = binding<P>::rules.pgn;
  const int count = s.game_move_count < game_moves_capacity ? s.game_move_count
                                                            : game_moves_capacity;
  if (count <= 0) return;
  const char* result = pgn_detail::result_text(s.game_result);
  const bool set_up = !s.game_start_fen.empty();
  P& p = *e.pos;
  if (!p.set_board(set_up ? s.game_start_fen.c_str() : r.start_fen)) return;

  std::string out;
  for (const char* tag : r.tags) out += tag;
  out += std::string("[Result \"") + result + "\"]\n";
  long number = 1;
  if (set_up) {
    // The position as the board holds it, with the move counters of the text.
    const std::vector<std::string> given = pgn_detail::fields_of(s.game_start_fen);
    const std::vector<std::string> board = pgn_detail::fields_of(p.fen());
    number = pgn_detail::counter_or(given, 5, 1, 1);
    std::string fen;
    for (std::size_t i = 0; i < 4 && i < board.size(); ++i) fen += board[i] + " ";
    fen += std::to_string(pgn_detail::counter_or(given, 4, 0, 0)) + " " + std::to_string(number);
    out += "[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n";
  }
  out += "\n";

  int line = 1;
  for (int i = 0; i < count; ++i) {
    const u32 m = s.game_moves[i];
    const bool white_moves = p.side == core::white;
    const std::string san = san_text(e, p, m);
    if (!p.make_move(m)) break;
    if (white_moves) {
      out += std::to_string(number) + ". " + san + " ";
      line += 2;
    } else if (i == 0) {
      out += std::to_string(number) + "... " + san + " ";
      line += 2;
    } else {
      out += san + " ";
      line += 1;
    }
    if (!white_moves) ++number;
    if (line >= 19) {
      out += "\n";
      line = 1;
    }
  }
  out += result;
  if (count % 2 == 1) out += "\n";

  // A name that is no regular file (a FIFO, a directory) is not written.
  if (std::FILE* f = platform::open_regular_file(r.path, "wb")) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
}

}  // namespace vesk::r161_185
