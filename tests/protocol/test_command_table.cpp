// The command table of the protocol shells: rows tried in order, exact,
// prefix and move-text matches, and the changes a release makes to a table
// it shares with another.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/command_table.h"

namespace {

using vesk::protocol::command_table;
using vesk::protocol::match;

// Rows named by what they do; the handler records which row ran.
std::string g_ran;
using test_handler = void (*)(const std::string& line);
template <char... Name>
void note(const std::string& line) {
  g_ran = std::string{Name...} + ":" + line;
}
using table = command_table<test_handler>;

std::string word_for(const table& t, const std::string& line) {
  const auto* row = t.find(line);
  return row ? std::string(row->word) : "-";
}

// A piece of the console interpreter of the older releases, in its order:
// a prefix row catches every longer word it begins.
table older_console() {
  return {
      {"usermove", match::prefix, &note<'u', 'm'>},
      {"uci", match::prefix, &note<'u'>},
      {"?", match::prefix, &note<'?'>},
      {"fen", match::exact, &note<'f'>},
      {"new", match::exact, &note<'n'>},
      {"st", match::prefix, &note<'s', 't'>},
      {"undo", match::prefix, &note<'u', 'n'>},
      {"(move)", match::move_text, &note<'m'>},
  };
}

TEST(CommandTable, FirstRowInOrderTakesTheLine) {
  const table t = older_console();
  const struct {
    const char* line;
    const char* row;
  } cases[] = {
      {"uci", "uci"},      {"ucinewgame", "uci"}, {"usermove e2e4", "usermove"},
      {"stop", "st"},      {"st 5", "st"},        {"?", "?"},
      {"?x", "?"},         {"fen", "fen"},        {"fen x", "-"},
      {"newgame", "-"},    {"undo", "undo"},      {"e2e4", "(move)"},
      {"e7e8q", "(move)"}, {"e7e8x", "-"},        {"e2e4e5", "-"},
      {"", "-"},           {"i2e4", "-"},         {"UCI", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(word_for(t, c.line), c.row) << c.line;
  g_ran.clear();
  EXPECT_TRUE(t.run("stop", std::string("stop")));
  EXPECT_EQ(g_ran, "st:stop");
  EXPECT_FALSE(t.run("nonsense", std::string("nonsense")));
}

TEST(CommandTable, ReleaseAddsInsertsReplacesAndRemovesRows) {
  table t = older_console();
  // A release that knows "stop" must place it before "st".
  t.insert_before("st", {"stop", match::exact, &note<'S'>});
  t.insert_after("fen", {"eval", match::prefix, &note<'e'>});
  t.add({"zzz", match::exact, &note<'z'>});
  t.replace({"uci", match::exact, &note<'U'>});
  t.set_handler("undo", &note<'x'>);
  t.remove("usermove");
  EXPECT_EQ(word_for(t, "stop"), "stop");
  EXPECT_EQ(word_for(t, "stopx"), "st");
  EXPECT_EQ(word_for(t, "ucinewgame"), "-");  // "uci" is exact now
  EXPECT_EQ(word_for(t, "usermove e2e4"), "-");
  EXPECT_EQ(word_for(t, "eval 3"), "eval");
  EXPECT_EQ(word_for(t, "zzz"), "zzz");
  std::vector<std::string> words;
  for (const auto& r : t.rows()) words.emplace_back(r.word);
  EXPECT_EQ(words, (std::vector<std::string>{"uci", "?", "fen", "eval", "new", "stop", "st", "undo",
                                             "(move)", "zzz"}));
  t.run("undo", std::string("undo"));
  EXPECT_EQ(g_ran, "x:undo");
  t.run("uci", std::string("uci"));
  EXPECT_EQ(g_ran, "U:uci");
}

TEST(CommandTable, UnknownAndRepeatedWordsAreRefused) {
  table t = older_console();
  EXPECT_THROW(t.remove("nope"), std::invalid_argument);
  EXPECT_THROW(t.insert_before("nope", {"x", match::exact, &note<'x'>}), std::invalid_argument);
  EXPECT_THROW(t.replace({"nope", match::exact, &note<'x'>}), std::invalid_argument);
  EXPECT_THROW(t.add({"fen", match::prefix, &note<'x'>}), std::invalid_argument);
  EXPECT_THROW((table{{"a", match::exact, &note<'a'>}, {"a", match::prefix, &note<'a'>}}),
               std::invalid_argument);
}

bool g_in_force = false;

TEST(CommandTable, RowOutOfForceLetsLaterRowsTry) {
  table t = {
      {"go", match::prefix, &note<'g'>, {}, [] { return g_in_force; }},
      {"g", match::prefix, &note<'G'>},
  };
  g_in_force = true;
  EXPECT_EQ(word_for(t, "go"), "go");
  g_in_force = false;
  EXPECT_EQ(word_for(t, "go"), "g");
}

}  // namespace
