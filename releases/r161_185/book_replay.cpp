/*
 * Collects the tags of the coming game into a pgn_game_tags and steps a reader past moves that are
 * not wanted. Both public functions look at an item with peek before taking it, so the first item
 * they do not own stays for the next call.
 */
#include "releases/r161_185/book_replay.h"

#include <climits>
#include <string_view>

namespace vesk::r161_185 {

namespace {

// The number at the start of text as atoi reads it (blanks, a sign,
// digits; 0 when there is none), kept within the range of a long.
long leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  // The cap is tested before the multiplication, so the product cannot overflow; a value that
  // reached LONG_MAX stays there through further digits.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value > (LONG_MAX - 9) / 10 ? LONG_MAX : value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

pgn_game_tags::result_kind result_of(std::string_view value) {
  using kind = pgn_game_tags::result_kind;
  if (value == "1-0") return kind::white_won;
  if (value == "0-1") return kind::black_won;
  if (value == "1/2-1/2") return kind::drawn;
  return kind::other;
}

}  // namespace

pgn_game_tags read_game_tags(core::pgn_reader& pgn) {
  pgn_game_tags tags;
  std::string value;
  while (pgn.peek().kind == core::pgn_item_kind::tag_line) {
    const std::string line = pgn.next().text;
    tags.has_tags = true;
    if (core::pgn_tag_value(line, "Result", &value)) tags.result = result_of(value);
    if (core::pgn_tag_value(line, "PlyCount", &value)) {
      tags.has_ply_count = true;
      tags.ply_count = leading_number(value);
    }
    if (core::pgn_line_has_tag(line, "FEN")) tags.has_setup = true;
  }
  return tags;
}

void skip_game_moves(core::pgn_reader& pgn) {
  for (;;) {
    const core::pgn_item_kind kind = pgn.peek().kind;
    // A tag line is left unread because it opens the next game, whereas a game_end still belongs
    // to this one and is taken below.
    if (kind == core::pgn_item_kind::end_of_file || kind == core::pgn_item_kind::tag_line) return;
    pgn.next();
    if (kind == core::pgn_item_kind::game_end) return;
  }
}

}  // namespace vesk::r161_185
