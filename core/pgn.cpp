/*
 * Splits PGN text into a queue of items: tag lines, move numbers, moves, game ends and a closing
 * end of file. peek() and next() call fill() when the queue is empty, and fill() feeds pieces of
 * the file to take_line() until something is queued. take_line() tells tag lines from movetext and
 * hands single words to take_word(). The comment flag and the variation depth are kept in the
 * reader, so either may span several lines. Moves are passed on as text and not checked against a
 * position.
 */
#include "core/pgn.h"

#include <utility>

namespace vesk::core {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '+' || c == '#' || c == '='; }
// Characters that end a movetext word besides blanks.
bool ends_word(char c) { return c == '{' || c == '}' || c == ';' || c == '(' || c == ')' || c == '$'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size() && is_blank(s[i])) ++i;
  return i;
}

bool is_result(std::string_view w) { return w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*"; }

// Where the name of the line's first tag of that name ends: a '[' outside
// any quoted value, blanks, then the name.  npos when the line has none.
std::size_t tag_name_end(std::string_view line, std::string_view name) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
      continue;
    }
    if (c != '[') continue;
    const std::size_t start = skip_blanks(line, i + 1);
    std::size_t end = start;
    while (end < line.size() && is_name_char(line[end])) ++end;
    // The whole run of name characters must match, so asking for White does not stop at WhiteElo.
    if (line.substr(start, end - start) == name) return end;
  }
  return std::string_view::npos;
}

}  // namespace

// Strict test that the whole line is one tag: bracket, name, at least one blank, quoted value,
// bracket, then nothing but blanks. take_line() relies on this inside a comment, where a line such
// as [%clk 0:01] must not pass; it fails because % is no name character.
bool pgn_line_is_tag_pair(std::string_view line) {
  std::size_t i = skip_blanks(line, 0);
  if (i >= line.size() || line[i] != '[') return false;
  i = skip_blanks(line, i + 1);
  const std::size_t name = i;
  while (i < line.size() && is_name_char(line[i])) ++i;
  if (i == name || i >= line.size() || !is_blank(line[i])) return false;
  i = skip_blanks(line, i);
  if (i >= line.size() || line[i] != '"') return false;
  for (++i; i < line.size() && line[i] != '"'; ++i)
    if (line[i] == '\\') ++i;
  if (i >= line.size()) return false;
  i = skip_blanks(line, i + 1);
  if (i >= line.size() || line[i] != ']') return false;
  return skip_blanks(line, i + 1) == line.size();
}

bool pgn_line_has_tag(std::string_view line, std::string_view name) {
  return tag_name_end(line, name) != std::string_view::npos;
}

// Needs a closing quote but not the closing bracket. An escaped character is stored without its
// backslash. *value is written only on success, and a null value just asks whether the tag can be
// read.
bool pgn_tag_value(std::string_view line, std::string_view name, std::string* value) {
  const std::size_t end = tag_name_end(line, name);
  if (end == std::string_view::npos) return false;
  std::size_t k = skip_blanks(line, end);
  if (k >= line.size() || line[k] != '"') return false;
  std::string text;
  for (++k; k < line.size() && line[k] != '"'; ++k) {
    if (line[k] == '\\' && k + 1 < line.size()) ++k;
    text.push_back(line[k]);
  }
  if (k >= line.size()) return false;
  if (value) *value = std::move(text);
  return true;
}

// One line, or the next pgn_line_limit characters of a longer one; the "\n"
// is not kept.  False when the file has nothing more.
bool pgn_reader::read_piece(std::string& line) {
  line.clear();
  if (file_ == nullptr || file_done_) return false;
  for (;;) {
    const int c = std::getc(file_);
    if (c == EOF) {
      file_done_ = true;
      // Text without a final newline still counts as a line; the next call then returns false
      // through file_done_.
      return !line.empty();
    }
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
    if (line.size() >= pgn_line_limit) return true;
  }
}

void pgn_reader::end_game() {
  // Queues an end only for a game that has begun, so a result word followed by a new tag or the
  // end of the file gives one game_end, not two.
  if (game_started_) pending_.push_back({pgn_item_kind::game_end, {}, 0});
  game_started_ = false;
  movetext_seen_ = false;
  in_comment_ = false;
  variation_depth_ = 0;
}

void pgn_reader::take_tag_line(std::string_view line) {
  // A tag after the movetext opens the next game.
  if (movetext_seen_) end_game();
  in_comment_ = false;
  variation_depth_ = 0;
  game_started_ = true;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.remove_suffix(1);
  pending_.push_back({pgn_item_kind::tag_line, std::string(line), 0});
}

void pgn_reader::take_word(std::string_view w) {
  game_started_ = true;
  movetext_seen_ = true;
  // Words inside a variation are dropped, results included, so a 1-0 in a side line does not end
  // the game.
  if (variation_depth_ > 0) return;
  if (is_result(w)) {
    end_game();
    return;
  }
  // A move number, and the move glued to it.
  if (is_digit(w[0])) {
    std::size_t i = 0;
    long number = 0;
    while (i < w.size() && is_digit(w[i])) {
      if (number < 1000000000L) number = number * 10 + (w[i] - '0');
      ++i;
    }
    // Only digits followed by a dot make a move number: 12.Nf3 gives 12 and then Nf3, and 1...e5
    // gives 1 and then e5. A bare 12 falls through and is dropped by the letter test below, while
    // 0-0 stays whole for the castling step.
    if (i < w.size() && w[i] == '.') {
      while (i < w.size() && w[i] == '.') ++i;
      pending_.push_back({pgn_item_kind::move_number, {}, number});
      w.remove_prefix(i);
      if (w.empty()) return;
    }
  }
  while (!w.empty() && (w.back() == '!' || w.back() == '?')) w.remove_suffix(1);
  if (w.empty() || w == "e.p.") return;
  std::string word(w);
  if (word.starts_with("0-0")) {
    // Castling written with zeros is queued with letters: 0-0-0+ becomes O-O-O+. This must come
    // before the letter test, which would reject a leading zero.
    word[0] = word[2] = 'O';
    if (word.size() >= 5 && word[3] == '-' && word[4] == '0') word[4] = 'O';
  }
  if (!is_letter(word[0])) return;
  pending_.push_back({pgn_item_kind::move, std::move(word), 0});
}

void pgn_reader::take_line(std::string_view line) {
  if (first_line_) {
    first_line_ = false;
    // The UTF-8 byte order mark is no blank, so left in place it would hide a '[' that opens the
    // first line.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  }
  if (in_comment_) {
    // A complete tag pair ends a comment that was never closed, so one missing brace does not
    // swallow the games after it.
    if (pgn_line_is_tag_pair(line)) {
      take_tag_line(line);
      return;
    }
  } else {
    if (!line.empty() && line[0] == '%') return;  // escape line
    const std::size_t first = skip_blanks(line, 0);
    if (first < line.size() && line[first] == '[') {
      take_tag_line(line);
      return;
    }
  }
  std::size_t i = 0;
  while (i < line.size()) {
    if (in_comment_) {
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) return;
      in_comment_ = false;
      i = close + 1;
      continue;
    }
    const char c = line[i];
    if (is_blank(c) || c == '}') {
      ++i;
    } else if (c == '{') {
      in_comment_ = true;
      ++i;
    } else if (c == ';') {
      return;
    } else if (c == '(') {
      game_started_ = movetext_seen_ = true;
      if (variation_depth_ < 1000000) ++variation_depth_;
      ++i;
    } else if (c == ')') {
      if (variation_depth_ > 0) --variation_depth_;
      ++i;
    } else if (c == '$') {
      // A glyph such as $14 yields no item but counts as movetext, so a tag line after it opens a
      // new game.
      game_started_ = movetext_seen_ = true;
      ++i;
      while (i < line.size() && is_digit(line[i])) ++i;
    } else {
      const std::size_t start = i;
      while (i < line.size() && !is_blank(line[i]) && !ends_word(line[i])) ++i;
      take_word(line.substr(start, i - start));
    }
  }
}

void pgn_reader::fill() {
  std::string line;
  // Blank lines, comments and variations may queue nothing, hence the loop.
  while (pending_.empty()) {
    if (!read_piece(line)) {
      // Closes a game that has no result word, so its game_end comes before end_of_file.
      end_game();
      pending_.push_back({pgn_item_kind::end_of_file, {}, 0});
      return;
    }
    take_line(line);
  }
}

// The reference is to the front of the queue and lasts until next() removes that item.
const pgn_item& pgn_reader::peek() {
  if (pending_.empty()) fill();
  return pending_.front();
}

pgn_item pgn_reader::next() {
  if (pending_.empty()) fill();
  // The end of the file stays in place for every later call.
  if (pending_.front().kind == pgn_item_kind::end_of_file) return pending_.front();
  pgn_item item = std::move(pending_.front());
  pending_.pop_front();
  return item;
}

}  // namespace vesk::core
