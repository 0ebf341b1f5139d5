// Reading PGN game files as they come: the games of a file, one after the
// other, as their tag lines and the moves of their main line.
//
// Release-neutral (namespace vesk::core): it knows no position and reads no
// move; the book builders replay the move words on their own boards.
//
// What the reader takes:
//  - tag lines: a line whose first non-blank character is '[' (the whole
//    line, several tags on it or not, is one item);
//  - movetext: move numbers with any number of dots, also written straight
//    before the move ("1.e4", "12...Nf6"); comments in braces (over several
//    lines too) and from ';' to the end of the line; variations in
//    parentheses, nested too, skipped with everything inside them; numeric
//    annotation glyphs ("$14"); "!" and "?" marks after a move; "e.p.";
//    castling written with zeros ("0-0", "0-0-0");
//  - lines starting with '%' (escape lines), blank lines anywhere, CR LF
//    line ends, a byte-order mark at the start of the file.
// A game ends at its result ("1-0", "0-1", "1/2-1/2", "*"), at the next tag
// line after its movetext, or at the end of the file.  A line that is a
// single well-formed tag pair also ends a comment left open, so a brace
// that is never closed costs one game, not the rest of the file.
//
// Words of the movetext that start with anything but a letter (evaluation
// signs such as "+-", "=", a result written differently) are dropped.
// Lines are read in pieces of at most pgn_line_limit characters.
#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace vesk::core {

inline constexpr std::size_t pgn_line_limit = 65535;

enum class pgn_item_kind {
  tag_line,     // text: the line, its line end dropped
  move_number,  // number: the move number as written (saturated)
  move,         // text: the move word, cleaned of marks
  game_end,     // the game read so far is complete
  end_of_file,  // no more games (returned again at every later call)
};

struct pgn_item {
  pgn_item_kind kind = pgn_item_kind::end_of_file;
  std::string text;
  long number = 0;
};

class pgn_reader {
 public:
  // The reader does not own the file and does not close it.
  explicit pgn_reader(std::FILE* file) : file_(file) {}
  pgn_reader(const pgn_reader&) = delete;
  pgn_reader& operator=(const pgn_reader&) = delete;

  // The next item without taking it.
  const pgn_item& peek();
  // Takes the next item.
  pgn_item next();
  // True when every game has been read.
  bool at_end() { return peek().kind == pgn_item_kind::end_of_file; }

 private:
  bool read_piece(std::string& line);
  void fill();
  void take_line(std::string_view line);
  void take_tag_line(std::string_view line);
  void take_word(std::string_view word);
  void end_game();

  std::FILE* file_;
  std::deque<pgn_item> pending_;
  bool first_line_ = true;
  bool file_done_ = false;
  bool in_comment_ = false;
  int variation_depth_ = 0;
  bool game_started_ = false;   // a tag or movetext of the game was read
  bool movetext_seen_ = false;  // the game's movetext has begun
};

// True when the line holds a tag of that name ("[FEN ..." for "FEN").
bool pgn_line_has_tag(std::string_view line, std::string_view name);

// The value of the line's tag of that name, its escapes undone ("[Result
// \"1-0\"]" gives 1-0 for "Result"); false when the line holds no such tag
// or its value has no closing quote.
bool pgn_tag_value(std::string_view line, std::string_view name, std::string* value);

// True when the line is exactly one tag pair: '[', a name, blanks, a quoted
// value, ']' (blanks around allowed).
bool pgn_line_is_tag_pair(std::string_view line);

}  // namespace vesk::core
