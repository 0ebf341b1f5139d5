// A table of protocol commands: rows of a word, how a line must match it and
// the handler that carries the command out.  A line goes to the first row,
// in table order, that takes it, so order matters where one word begins
// another: a row "st" taken by prefix catches "stop" unless a row for
// "stop" stands before it.
//
// A release starts from the table it shares with another and changes what
// differs: it adds rows, inserts them before or after a row, replaces a row
// (same place; word, match, handler and data may all change) or its handler
// alone, and removes rows it does not have.  Rows are named by their word,
// which is unique in a table.
//
// The xboard handler of 2.00 and 1.94a keeps, in each row's data, whether
// the command waits for a running search and whether it needs a position
// (releases/r194a_200/xboard.h); the UCI dispatcher has rows without data.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/notation.h"

namespace vesk::protocol {

enum class match : std::uint8_t {
  exact,      // the whole line is the word
  prefix,     // the line begins with the word (longer lines match too)
  move_text,  // the whole line is a coordinate move such as e2e4 or e7e8q; the
              // word only names the row
};

inline bool line_matches(std::string_view word, match kind, std::string_view line) {
  switch (kind) {
    case match::exact:
      return line == word;
    case match::prefix:
      return line.substr(0, word.size()) == word;
    case match::move_text: {
      char text[8] = {};
      if (line.size() >= sizeof text) return false;  // four or five characters at most
      line.copy(text, line.size());
      return core::is_move_text(text);
    }
  }
  return false;
}

// For tables whose rows carry nothing besides the handler.
struct no_row_data {};

template <class Handler, class Data = no_row_data>
struct command_row {
  std::string_view word;
  match kind = match::exact;
  Handler handler{};
  Data data{};
  // When set, the row takes lines only while this answers true; otherwise
  // the search goes on with the rows after it.
  bool (*in_force)() = nullptr;

  bool takes(std::string_view line) const {
    return (!in_force || in_force()) && line_matches(word, kind, line);
  }
};

template <class Handler, class Data = no_row_data>
class command_table {
 public:
  using row = command_row<Handler, Data>;

  command_table() = default;
  command_table(std::initializer_list<row> rows) : rows_(rows) {
    for (size_t i = 0; i < rows_.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (rows_[j].word == rows_[i].word) duplicate(rows_[i].word);
  }

  // The first row that takes the line, or nullptr.
  const row* find(std::string_view line) const {
    for (const row& r : rows_)
      if (r.takes(line)) return &r;
    return nullptr;
  }

  // Hands the line to the handler of the first row that takes it, with the
  // given arguments; false when no row takes it.
  template <class... Args>
  bool run(std::string_view line, Args&&... args) const {
    const row* r = find(line);
    if (!r) return false;
    r->handler(std::forward<Args>(args)...);
    return true;
  }

  void add(row r) { rows_.insert(rows_.end(), checked_new(r)); }
  void insert_before(std::string_view word, row r) {
    const auto at = rows_.begin() + index_of(word);
    rows_.insert(at, checked_new(r));
  }
  void insert_after(std::string_view word, row r) {
    const auto at = rows_.begin() + index_of(word) + 1;
    rows_.insert(at, checked_new(r));
  }
  // The row of r's word becomes r, in the same place.
  void replace(row r) { rows_[index_of(r.word)] = r; }
  void set_handler(std::string_view word, Handler handler) {
    rows_[index_of(word)].handler = handler;
  }
  void remove(std::string_view word) { rows_.erase(rows_.begin() + index_of(word)); }

  const row& at(std::string_view word) const { return rows_[index_of(word)]; }
  const std::vector<row>& rows() const { return rows_; }

 private:
  size_t index_of(std::string_view word) const {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].word == word) return i;
    throw std::invalid_argument("command table: no row \"" + std::string(word) + "\"");
  }
  const row& checked_new(const row& r) const {
    for (const row& x : rows_)
      if (x.word == r.word) duplicate(r.word);
    return r;
  }
  [[noreturn]] static void duplicate(std::string_view word) {
    throw std::invalid_argument("command table: two rows \"" + std::string(word) + "\"");
  }

  std::vector<row> rows_;
};

}  // namespace vesk::protocol
