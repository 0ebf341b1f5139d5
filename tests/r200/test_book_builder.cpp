// Building the opening database from PGN: the PGN reader, the tag filters,
// the replay and the table of (position, move) pairs, the file written, the
// dialogue, and the "create" command of the real engine.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/notation.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/pgn.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r200/book_builder.h"
#include "releases/r200/chess.h"
#include "releases/r200/config.h"
#include "releases/r200/opening_book.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace vs = vesk::core;
namespace r200 = vesk::r200;
using r200::book_record;
using u16 = std::uint16_t;
using vesk::core::u32;
using vesk::core::u64;

namespace {

// A file holding text, read back through a FILE*.
struct text_file {
  // The size comes from the string, so zero bytes in a text are written too. The rewind is needed
  // before the first read, both to start at byte 0 and because C requires repositioning between
  // writing and reading one stream.
  explicit text_file(const std::string& text) : f(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
  }
  // The struct owns the stream, and closing it also removes the temporary file. A reader built on
  // f has to be done before this object goes away, so the tests declare the text_file first.
  ~text_file() { std::fclose(f); }
  std::FILE* f;
};

// The items of a PGN text in a compact form: T:<tag line>, #<number>, the
// move words, | for the end of a game and $ for the end of the file.
std::string items_of(const std::string& pgn) {
  text_file file(pgn);
  vs::pgn_reader reader(file.f);
  std::string out;
  // The bound turns a reader that never reports the end of the file into the text " (no end)",
  // which matches no expectation, instead of a test that hangs.
  for (int guard = 0; guard < 10000; ++guard) {
    const vs::pgn_item item = reader.next();
    // One space separates items and none leads, so "1. e4 *" gives exactly "#1 e4 | $".
    if (!out.empty()) out += ' ';
    switch (item.kind) {
      case vs::pgn_item_kind::tag_line: out += "T:" + item.text; break;
      // Only the number is kept, so White's "2." and Black's "2..." both show as "#2".
      case vs::pgn_item_kind::move_number: out += "#" + std::to_string(item.number); break;
      case vs::pgn_item_kind::move: out += item.text; break;
      case vs::pgn_item_kind::game_end: out += "|"; break;
      case vs::pgn_item_kind::end_of_file: out += "$"; return out;
    }
  }
  return out + " (no end)";
}

TEST(BookPgnReader, ReadsPgnAsItComes) {
  struct Case {
    const char* name;
    std::string pgn;
    std::string items;
  };
  // In the expected strings a result token never appears as text, it only closes the game with
  // "|". A game cut short by a new tag or by the end of the file gets its "|" as well, even when
  // it has tags and no moves, while a file with nothing but blank lines gives "$" alone.
  const Case cases[] = {
      {"move glued to its number, CR LF",
       "[A \"1\"]\r\n\r\n1.e4 e5 2.Nf3 1-0\r\n", "T:[A \"1\"] #1 e4 e5 #2 Nf3 | $"},
      {"comments in braces over lines and after a semicolon",
       "1. e4 {a comment\nover (two) lines} e5 ; rest e4 d4\n2. Nf3 *",
       "#1 e4 e5 #2 Nf3 | $"},
      {"nested variations, a parenthesis inside a comment in one",
       "1. e4 (1. d4 (1. c4 {x)} c5) d5) e5 (1... c5 2. Nf3) 2. Nf3 *",
       "#1 e4 e5 #2 Nf3 | $"},
      {"glyphs and marks", "1. e4! $1 e5?? $4 2. Nf3!?$14 Nc6?! *", "#1 e4 e5 #2 Nf3 Nc6 | $"},
      {"black's move numbers", "1. e4 {c} 1... e5 2.Nf3 2...Nc6 *", "#1 e4 #1 e5 #2 Nf3 #2 Nc6 | $"},
      {"castling with zeros", "1. 0-0 0-0-0+ 2. O-O-O 3.0-0! *", "#1 O-O O-O-O+ #2 O-O-O #3 O-O | $"},
      {"e.p. and evaluation signs", "1. exd6 e.p. +- = 2. Nf3 *", "#1 exd6 #2 Nf3 | $"},
      {"several blank lines between games",
       "[A \"1\"]\n\n1. e4 1-0\n\n\n\n[B \"2\"]\n\n1. d4 0-1\n\n\n",
       "T:[A \"1\"] #1 e4 | T:[B \"2\"] #1 d4 | $"},
      {"tags straight after movetext without a result",
       "[A \"1\"]\n1. e4\n[B \"2\"]\n1. d4\n", "T:[A \"1\"] #1 e4 | T:[B \"2\"] #1 d4 | $"},
      {"a comment never closed ends at the next tag pair",
       "[A \"1\"]\n\n1. e4 {oops\n\n[B \"2\"]\n\n1. d4 *\n",
       "T:[A \"1\"] #1 e4 | T:[B \"2\"] #1 d4 | $"},
      {"a variation never closed ends with its game",
       "[A \"1\"]\n\n1. e4 (1. d4 1-0\n\n[B \"2\"]\n\n1. c4 *",
       "T:[A \"1\"] #1 e4 | T:[B \"2\"] #1 c4 | $"},
      {"a result inside a variation does not end the game", "1. e4 (1. d4 1-0) e5 *",
       "#1 e4 e5 | $"},
      {"clock marks in a comment", "1. e4 {see\n[%clk 0:10:00]\n} e5 *", "#1 e4 e5 | $"},
      {"byte-order mark and escape line",
       "\xEF\xBB\xBF[A \"1\"]\n%escaped 1. d4\n\n1. e4 *", "T:[A \"1\"] #1 e4 | $"},
      {"games without tags", "1. e4 e5 1-0\n1. d4 d5 0-1", "#1 e4 e5 | #1 d4 d5 | $"},
      {"tags and no moves at the end", "[A \"1\"]\n", "T:[A \"1\"] | $"},
      {"draw result and several tags on one line",
       "[A \"1\"][B \"2\"]\n1. c4 1/2-1/2", "T:[A \"1\"][B \"2\"] #1 c4 | $"},
      {"empty file", "", "$"},
      {"only blank lines", "\n\r\n  \n\n", "$"},
  };
  // The case name is added to the message because the PGN texts are hard to tell apart when a
  // comparison fails.
  for (const Case& c : cases) EXPECT_EQ(items_of(c.pgn), c.items) << c.name;
}

TEST(BookPgnReader, EndOfFileStaysAndHugeLinesAreCut) {
  // The long word needs four pieces: three of 65,535 letters make 196,605 and the last holds the
  // remaining 3,395. The last game has no result and no newline, so its game end must come from
  // the end of the file.
  text_file file("1. e4 *\n" + std::string(200000, 'x') + "\n1. d4");
  vs::pgn_reader reader(file.f);
  std::vector<vs::pgn_item> items;
  while (!reader.at_end()) items.push_back(reader.next());
  // e4 game, then the long word in 65,535-character pieces, then "1. d4".
  ASSERT_EQ(items.size(), 3u + 4u + 3u);
  // The lengths are summed to show that cutting loses and repeats no letter; checking the limit
  // alone would not notice a dropped character at a cut.
  std::size_t letters = 0;
  // Items 0 to 2 are the number, e4 and the game end of the first game, so the four pieces sit at
  // 3 to 6 and the second game at 7 to 9.
  for (std::size_t i = 3; i < 7; ++i) {
    EXPECT_EQ(items[i].kind, vs::pgn_item_kind::move);
    EXPECT_LE(items[i].text.size(), vs::pgn_line_limit);
    letters += items[i].text.size();
  }
  EXPECT_EQ(letters, 200000u);
  EXPECT_EQ(items[7].kind, vs::pgn_item_kind::move_number);
  EXPECT_EQ(items[8].text, "d4");
  EXPECT_EQ(items[9].kind, vs::pgn_item_kind::game_end);
  // Reading past the end is allowed and keeps giving the same item, so a caller may ask again
  // without first testing at_end.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.next().kind, vs::pgn_item_kind::end_of_file);
}

TEST(BookPgnReader, TagNamesAndTagPairs) {
  struct Case {
    const char* line;
    bool has_fen;
    bool pair;
  };
  // The two answers are independent. Two tags on one line contain a FEN tag but are not one pair,
  // and a "[FEN" inside a quoted value does not count, even after an escaped quote. "FENX" shows
  // that the name must match whole, not just at its start.
  const Case cases[] = {
      {"[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]", true, true},
      {" [ FEN \"x\" ] ", true, true},
      {"[Event \"x [FEN y\"]", false, true},
      {"[Event \"a \\\" [FEN b\"]", false, true},
      {"[FENX \"x\"]", false, true},
      {"[SetUp \"1\"]", false, true},
      {"[Event \"a\"][FEN \"b\"]", true, false},
      {"[%clk 0:10:00]", false, false},
      {"[Event \"open", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vs::pgn_line_has_tag(c.line, "FEN"), c.has_fen) << c.line;
    EXPECT_EQ(vs::pgn_line_is_tag_pair(c.line), c.pair) << c.line;
  }
}

class BookBuilder : public ::testing::Test {
 protected:
  // The masks are shared by the whole process, so one call before the first test of the suite is
  // enough.
  static void SetUpTestSuite() { vesk::core::init_masks(); }

  void SetUp() override {
    // The engine object stays a member so that it lives as long as the test; the move generation
    // in keys_of_line runs after it is built.
    engine = std::make_unique<r200::chess>();  // builds the attack tables
    // The output path is a global setting, not an argument of build_book. It is pointed into this
    // test's own directory here, and read_book(out_path) later looks at the same file.
    out_path = dir + "/book.bin";
    r200::book_path = out_path;
  }
  // The settings and the input source outlive the fixture, so both are put back; otherwise a path
  // or leftover answers would reach the next test.
  void TearDown() override {
    r200::reset_ini_settings();
    vp::reset_input();
  }

  // Binary mode keeps CR LF as given. The stream is a temporary that closes at the end of its
  // statement, so the file is complete before the path is returned.
  std::string write_file(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A file that cannot be opened reads as no bytes and gives an empty vector, so a caller that
  // must tell a missing file from an empty one has to check for the file itself.
  static std::vector<book_record> read_book(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is a plain run of 16-byte records without a header, so a remainder means a record
    // was cut.
    EXPECT_EQ(bytes.size() % 16, 0u);
    std::vector<book_record> records;
    // The condition tests the end of the record, not its start, so a cut tail is reported above
    // but never decoded.
    for (std::size_t i = 0; i + 16 <= bytes.size(); i += 16)
      records.push_back(r200::decode_book_record(reinterpret_cast<const unsigned char*>(bytes.data() + i)));
    return records;
  }

  // Book keys of each move of a line of coordinate moves from the start,
  // found among the generated moves by their text (not by the SAN reader).
  static std::vector<u64> keys_of_line(const std::vector<std::string>& line) {
    // The moves are really played on a board, because each key depends on the position in which
    // the move is made, not on the move alone.
    r200::position p;
    EXPECT_TRUE(p.set_board(vesk::core::start_fen));
    std::vector<u64> keys;
    for (const std::string& text : line) {
      r200::move_list list;
      r200::gen_all(&p, &list);
      // Zero stands for "not found". A text that is no generated move fails the test and ends the
      // line, so the result can be shorter than the input and callers that need the last key
      // compare the sizes.
      r200::move_word m = 0;
      for (int i = 0; i < list.count; ++i)
        if (r200::move_text(list.move[i]) == text) m = list.move[i];
      EXPECT_NE(m, 0u) << text;
      if (m == 0) break;
      // The key has to be taken before make_move, while hash_key still belongs to the position the
      // move starts from. After the call it would pair the move with the position it leads to.
      keys.push_back(r200::book_key(r200::move_from(m), r200::move_to(m), p.hash_key));
      // make_move asks for an undo record, but the line is only played forward, so it is never
      // used to take a move back.
      r200::undo_record u;
      EXPECT_TRUE(p.make_move(m, &u)) << text;
    }
    return keys;
  }

  struct game {
    std::vector<std::string> moves;
    // With '-' a game raises only the games counter, so the three result counters may add up to
    // less than games.
    char result;  // 'W', 'B', 'D' or '-'
  };

  // The table a build of these games must give: every move of the first
  // move_deep full moves, merged by key in the order first met.
  static std::vector<book_record> expected_table(const std::vector<game>& games, int move_deep) {
    // This repeats the builder's rules in the plainest way, with a linear search and no index, so
    // that an error in the builder's own lookup is not copied into the expectation.
    std::vector<book_record> table;
    for (const game& g : games) {
      const std::vector<u64> keys = keys_of_line(g.moves);
      // Two plies share one full move: with move_deep 2, plies 0 to 3 give 0, 0, 1, 1 and are
      // taken, while ply 4 gives 2 and stops. Zero or a negative depth takes nothing.
      for (std::size_t ply = 0; ply < keys.size() && static_cast<int>(ply / 2) < move_deep; ++ply) {
        book_record* r = nullptr;
        for (book_record& e : table)
          if (e.key == keys[ply]) r = &e;
        // The pointer is taken after push_back, since growing the vector may move its records. It
        // is used only within this pass.
        if (r == nullptr) {
          table.push_back(book_record{});
          r = &table.back();
          r->key = keys[ply];
        }
        ++r->games;
        // The comparison adds 1 or 0, so at most one of the three counters moves for a game.
        r->white_wins += g.result == 'W';
        r->black_wins += g.result == 'B';
        r->draws += g.result == 'D';
      }
    }
    return table;
  }

  static void expect_same_table(const std::vector<book_record>& got,
                                const std::vector<book_record>& want, const std::string& what) {
    // A different size leaves this helper at once, which keeps the loop from reading past the
    // shorter table. The caller goes on with its own checks.
    ASSERT_EQ(got.size(), want.size()) << what;
    // Records are compared by place, so the order first met is part of what is checked and not
    // just the set of keys.
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, want[i].key) << what << ", record " << i;
      EXPECT_EQ(got[i].games, want[i].games) << what << ", record " << i;
      EXPECT_EQ(got[i].white_wins, want[i].white_wins) << what << ", record " << i;
      EXPECT_EQ(got[i].black_wins, want[i].black_wins) << what << ", record " << i;
      EXPECT_EQ(got[i].draws, want[i].draws) << what << ", record " << i;
    }
  }

  // Builds from a PGN text with the given settings; the records written.
  long build(const std::string& pgn_text, int move_deep, int minimum_elo, bool draws,
             std::string* output = nullptr, u32 capacity = 1u << 16) {
    // Each call starts with a fresh book and carries its settings in that object. The capture has
    // to exist before build_book runs, and its text is copied out before it ends. With the default
    // capacity of 65,536 the fixture never fills the table.
    r200::opening_book book;
    book.move_deep = move_deep;
    book.minimum_elo = minimum_elo;
    book.include_draws = draws ? 1 : 0;
    text_file file(pgn_text);
    vp::output_capture capture;
    const long n = r200::build_book(book, file.f, capacity);
    if (output) *output = capture.out;
    return n;
  }

  std::unique_ptr<r200::chess> engine;
  vesk::testing::temp_dir tmp_{"vesk-builder"};
  // Members are initialised in the order declared, so tmp_ must stay above dir, which takes its
  // path from it.
  std::string dir = tmp_.path();
  std::string out_path;
};

// Games in the wild: glued move numbers, comments, variations, glyphs,
// CR LF, blank lines, a FEN game, results and ratings in the tags.
const std::string fixture =
    "[Event \"Wild one\"]\r\n"
    "[White \"A\"]\r\n"
    "[Black \"B\"]\r\n"
    "[Result \"1-0\"]\r\n"
    "[WhiteElo \"2400\"]\r\n"
    "[BlackElo \"2300\"]\r\n"
    "\r\n"
    "1.e4 {best by test (really)} e5 (1...c5 2.Nf3 (2.c3 d5) d6) 2.Nf3 $1 Nc6!? ; main\r\n"
    "3.Bb5 a6 1-0\r\n"
    "\r\n\r\n\r\n"
    "[Event \"Second\"]\n"
    "[Result \"0-1\"]\n"
    "\n"
    "1. Nf3 Nf6 2. Nc3 d5 3. d4 0-1\n"
    "\n"
    "[Event \"Draw by transposition\"]\n"
    "[Result \"1/2-1/2\"]\n"
    "\n"
    "1. Nc3 Nf6 2. Nf3 {same position} 2... d5 1/2-1/2\n"
    "\n"
    "[Event \"Set up\"]\n"
    "[SetUp \"1\"]\n"
    "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 e5 1-0\n"
    "\n"
    "[Event \"Weak black\"]\n"
    "[Result \"1-0\"]\n"
    "[WhiteElo \"2500\"]\n"
    "[BlackElo \"1999\"]\n"
    "\n"
    "1. e4 c5 1-0\n"
    "\n"
    "[Event \"No result\"]\n"
    "\n"
    "1. a3 a6 2. h3\n"
    "[Event \"Next without a blank line\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. a3 h6 1-0\n";

TEST_F(BookBuilder, TableFromWildPgn) {
  // The games are spelled by hand as coordinate moves, main line only: the c5 and c3 of the
  // variations in the first game must not show up. The game with a FEN tag has no entry here
  // because it is accepted in none of the cases.
  const game g1{{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}, 'W'};
  const game g2{{"g1f3", "g8f6", "b1c3", "d7d5", "d2d4"}, 'B'};
  const game g3{{"b1c3", "g8f6", "g1f3", "d7d5"}, 'D'};
  // Black's 1999 misses a minimum of 2000 by one, so this game enters only when the minimum is
  // lowered to 1000.
  const game weak{{"e2e4", "c7c5"}, 'W'};
  const game no_result{{"a2a3", "a7a6", "h2h3"}, '-'};
  const game g7{{"a2a3", "h7h6"}, 'W'};
  struct Case {
    const char* name;
    int move_deep;
    int minimum_elo;
    bool draws;
    std::vector<game> accepted;
  };
  // The accepted games are listed in file order, since that order fixes the order of the records.
  // At a minimum of 2400 the first game falls out through Black's 2300 although White has 2400,
  // while games without rating tags still pass.
  const Case cases[] = {
      {"two moves", 2, 2000, true, {g1, g2, g3, no_result, g7}},
      {"draws left out", 2, 2000, false, {g1, g2, no_result, g7}},
      {"one move", 1, 2000, true, {g1, g2, g3, no_result, g7}},
      {"three moves", 3, 2000, true, {g1, g2, g3, no_result, g7}},
      {"no moves", 0, 2000, true, {}},
      {"negative depth", -5, 2000, true, {}},
      {"low minimum takes the weak game", 2, 1000, true, {g1, g2, g3, weak, no_result, g7}},
      {"high minimum drops the rated games", 2, 2400, true, {g2, g3, no_result, g7}},
  };
  // This lives outside the loop because the cases share one file: "no moves" and "negative depth"
  // are expected to find the table that "three moves" wrote.
  std::vector<book_record> on_disk;
  for (const Case& c : cases) {
    std::string output;
    const long n = build(fixture, c.move_deep, c.minimum_elo, c.draws, &output);
    const std::vector<book_record> want = expected_table(c.accepted, c.move_deep);
    EXPECT_EQ(n, static_cast<long>(want.size())) << c.name;
    // A build that met no move leaves the file of the build before.
    if (!want.empty()) on_disk = want;
    expect_same_table(read_book(out_path), on_disk, c.name);
    // Both sides are truth values, so the message is required when the table is empty and
    // forbidden when it is not.
    EXPECT_EQ(output.find("no move recorded: \"" + out_path + "\" is left as it was\n") !=
                  std::string::npos,
              want.empty())
        << c.name << ": " << output;
    // The closing report is expected in both situations, with "moves = 0" when nothing was
    // recorded.
    EXPECT_NE(output.find("\n\"" + out_path + "\"\nmoves = " + std::to_string(want.size()) + "\n"),
              std::string::npos)
        << c.name << ": " << output;
  }

  // Spot checks of the oracle itself on the first case: the d5 reached by
  // two move orders is one record with both games.
  build(fixture, 2, 2000, true);
  const std::vector<book_record> got = read_book(out_path);
  // The first game gives records 0 to 3 and the second 4 to 7. The third adds 8 to 10, as its d5
  // merges into record 7. The game without a result adds 11 to 13, and the last shares a2a3 and
  // adds only h7h6 as 14.
  ASSERT_EQ(got.size(), 15u);
  // The top twelve bits of a key hold the move: target square times 64 plus origin square.
  // Counting from a8 as 0, e4 is 36 and e2 is 52, which makes 2356.
  EXPECT_EQ(got[0].key >> 52, 36u * 64 + 52);  // e2e4 first
  EXPECT_EQ(got[7].games, 2);
  EXPECT_EQ(got[7].black_wins, 1);
  EXPECT_EQ(got[7].draws, 1);
  EXPECT_EQ(got[11].games, 2);  // a2a3: one game without a result, one won
  EXPECT_EQ(got[11].white_wins, 1);
}

TEST_F(BookBuilder, BuiltFileProbesBack) {
  // The rest of the test reads this file, so it stops here if the build did not give the expected
  // table.
  ASSERT_EQ(build(fixture, 2, 2000, true), 15);
  struct Case {
    std::vector<std::string> line;
    bool found;
    u16 games, white_wins, black_wins, draws;
  };
  // The second and third lines reach d7d5 by different move orders and must find one and the same
  // record, with one Black win and one draw.
  const Case cases[] = {
      {{"e2e4"}, true, 1, 1, 0, 0},
      {{"g1f3", "g8f6", "b1c3", "d7d5"}, true, 2, 0, 1, 1},
      {{"b1c3", "g8f6", "g1f3", "d7d5"}, true, 2, 0, 1, 1},
      {{"a2a3"}, true, 2, 1, 0, 0},
      {{"e2e4", "c7c5"}, false, 0, 0, 0, 0},          // rated below the minimum
      {{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}, false, 0, 0, 0, 0},  // move 3
      {{"d2d4"}, false, 0, 0, 0, 0},
  };
  // This is a new book without the builder's table, so the answers have to come from the file. The
  // capture starts after it, and book_open is never called here, so the message checked at the end
  // is printed in the course of probing.
  r200::opening_book book;
  vp::output_capture capture;
  for (const Case& c : cases) {
    const std::vector<u64> keys = keys_of_line(c.line);
    // A shortened line would make keys.back() the key of an earlier move, and the probe would then
    // test the wrong record.
    ASSERT_EQ(keys.size(), c.line.size());
    book_record r;
    // Only the key is given; a successful probe fills in the counters.
    r.key = keys.back();
    EXPECT_EQ(book.book_probe(&r), c.found) << c.line.back();
    // The counters are checked only after a hit; for a miss the test asks nothing about what the
    // record holds.
    if (!c.found) continue;
    EXPECT_EQ(r.games, c.games) << c.line.back();
    EXPECT_EQ(r.white_wins, c.white_wins) << c.line.back();
    EXPECT_EQ(r.black_wins, c.black_wins) << c.line.back();
    EXPECT_EQ(r.draws, c.draws) << c.line.back();
  }
  EXPECT_NE(capture.out.find("Opening database: 15 moves\n"), std::string::npos);
}

TEST_F(BookBuilder, ReplayFollowsWholeGamesAndStopsAtAnUnreadableMove) {
  // Castling both ways (written with zeros), en passant with its mark, check.
  const std::string whole =
      "[Result \"1-0\"]\n\n"
      "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0 Nf6 5. d4 exd4 6. e5 d5 7. exd6 e.p. Qxd6\n"
      "8. Re1+ Be6 9. Ng5 0-0-0!? 1-0\n";
  // Castling is written as the king's own move, e1g1 and e8c8, and en passant as the pawn's move
  // to d6, which is how the generated moves are named.
  const game full{{"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "g8f6", "d2d4",
                   "e5d4", "e4e5", "d7d5", "e5d6", "d8d6", "f1e1", "c8e6", "f3g5", "e8c8"},
                  'W'};
  // Nine full moves give 18 plies and no pair repeats, so there are 18 records. A depth of 99 is
  // beyond the end of the game and cuts nothing.
  EXPECT_EQ(build(whole, 99, 1000, true), 18);
  expect_same_table(read_book(out_path), expected_table({full}, 99), "whole game");

  // "Bx4" names no move: the game is not followed past it, so Black's Nf6
  // and White's Bc4 after it are not counted against a position they were
  // never played in.
  const std::string broken =
      "[Result \"1-0\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bx4 Nf6 4. Bc4 1-0\n\n"
      "[Result \"0-1\"]\n\n1. d4 d5 0-1\n";
  const game played{{"e2e4", "e7e5", "d1h5", "b8c6"}, 'W'};
  const game next{{"d2d4", "d7d5"}, 'B'};
  // Four plies come from the first game before the unreadable move and two from the next one. The
  // second game shows that giving up on a game still leaves the reader able to find the following
  // one.
  EXPECT_EQ(build(broken, 10, 1000, true), 6);
  expect_same_table(read_book(out_path), expected_table({played, next}, 10), "broken game");
}

TEST_F(BookBuilder, TagFilters) {
  struct Case {
    const char* tags;
    bool draws;
    bool white_won, black_won, drawn, accept;
  };
  // A rating equal to the minimum passes, as "2000" does here. A quoted value without digits is
  // refused, whether "?" or empty, but a line without a rating tag is not. When draws are left
  // out, a drawn game clears accept and its drawn flag stays false as well.
  const Case cases[] = {
      {"[Result \"1-0\"]", true, true, false, false, true},
      {"[Result \"0-1\"]", true, false, true, false, true},
      {"[Result \"1/2-1/2\"]", true, false, false, true, true},
      {"[Result \"1/2-1/2\"]", false, false, false, false, false},
      {"[Result \"*\"]", true, false, false, false, true},
      {"[Event \"Cup\"]\n[Site \"Here\"]", true, false, false, false, true},
      {"[WhiteElo \"2000\"]\n[BlackElo \"2150\"]", true, false, false, false, true},
      {"[WhiteElo \"1999\"]", true, false, false, false, false},
      {"[BlackElo \"950\"]\n[Result \"1-0\"]", true, true, false, false, false},
      {"[WhiteElo \"?\"]", true, false, false, false, false},
      {"[WhiteElo 2500]", true, false, false, false, true},  // no quote: no rating read
      {"[WhiteElo \"\"]", true, false, false, false, false},
      {"[FEN \"8/8/8/8/8/8/8/K1k5 w - - 0 1\"]", true, false, false, false, false},
      // A line is tested as a whole: the first text found in it decides.
      {"[Event \"Final 1-0 replay\"]\n[Result \"0-1\"]", true, true, true, false, true},
      {"[Event \"Elo 1/2-1/2\"]", false, false, false, false, false},
  };
  // The book's settings are changed after the builder is made, so these cases hold only if the
  // builder looks at the book itself when it reads a header.
  r200::opening_book book;
  book.minimum_elo = 2000;
  r200::book_builder builder(book);
  for (const Case& c : cases) {
    book.include_draws = c.draws ? 1 : 0;
    text_file file(std::string(c.tags) + "\n\n1. e4 *\n");
    vs::pgn_reader reader(file.f);
    r200::pgn_game_flags flags;
    // The flags start as the opposite of a fresh game, so a value left over from the game before
    // would show: the wins must be cleared and accept must be set by read_pgn_header itself.
    flags.white_won = flags.black_won = flags.drawn = true;
    flags.accept = false;
    r200::read_pgn_header(builder, reader, &flags);
    EXPECT_EQ(flags.white_won, c.white_won) << c.tags;
    EXPECT_EQ(flags.black_won, c.black_won) << c.tags;
    EXPECT_EQ(flags.drawn, c.drawn) << c.tags;
    EXPECT_EQ(flags.accept, c.accept) << c.tags;
    // The header stops in front of the first move number and leaves it in the reader, so that the
    // replay starts with the first move. peek looks at it without taking it.
    EXPECT_EQ(reader.peek().kind, vs::pgn_item_kind::move_number) << c.tags;
  }
}

TEST_F(BookBuilder, TableMergesSaturatesAndFillsUp) {
  r200::opening_book book;
  vp::output_capture capture;
  // The capacity comes before book_alloc, which makes the table. Three records are enough to reach
  // the full state with a handful of keys.
  book.book_set_capacity(3);
  ASSERT_TRUE(book.book_alloc());
  r200::book_builder builder(book);
  // One record stands for one game, but the result counters are free: the loop below passes a
  // White win together with a draw on odd rounds, just to count two of them at different speeds.
  auto record = [](u64 key, u16 w, u16 b, u16 d) {
    book_record r;
    r.key = key;
    r.games = 1;
    r.white_wins = w;
    r.black_wins = b;
    r.draws = d;
    return r;
  };
  // 70,000 games of one pair: the 16-bit counters stop at their top.
  for (int i = 0; i < 70000; ++i) r200::book_insert(builder, record(11, 1, 0, i & 1));
  // A 16-bit counter that wrapped would show 70,000 - 65,536 = 4,464 here. The draws reach 35,000,
  // one for each odd i, and stay below the top, so a counter stops by itself and not because
  // another one has.
  EXPECT_EQ(book.records[0].games, 65535);
  EXPECT_EQ(book.records[0].white_wins, 65535);
  EXPECT_EQ(book.records[0].black_wins, 0);
  EXPECT_EQ(book.records[0].draws, 35000);
  r200::book_insert(builder, record(22, 0, 1, 0));
  r200::book_insert(builder, record(33, 0, 0, 1));
  // The table is full: a new pair is dropped, known ones still merge.
  r200::book_insert(builder, record(44, 1, 0, 0));
  r200::book_insert(builder, record(33, 0, 0, 1));
  // used counts distinct pairs, so neither the 70,000 repeats nor the dropped key 44 raise it, and
  // book_write reports the same number.
  EXPECT_EQ(builder.used, 3u);
  EXPECT_EQ(r200::book_write(book), 3u);
  const std::vector<book_record> got = read_book(out_path);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, 11u);
  EXPECT_EQ(got[1].key, 22u);
  EXPECT_EQ(got[1].black_wins, 1);
  EXPECT_EQ(got[2].key, 33u);
  // The second game of key 33 was inserted after the table had filled up, so this 2 proves that
  // merging goes on when no room is left for new pairs.
  EXPECT_EQ(got[2].games, 2);
  EXPECT_EQ(got[2].draws, 2);

  // Many pairs, among them keys that differ only in the move bits: each
  // stays one record in the order first met, however the index grows.
  {
    r200::opening_book big;
    // The two groups below hold 4,095 and 5,999 keys, 10,094 together, so the capacity is never
    // the limit and each key must get its own record.
    big.book_set_capacity(20000);
    ASSERT_TRUE(big.book_alloc());
    r200::book_builder b(big);
    std::vector<u64> keys;
    // The shift puts i into the top twelve bits and leaves the low bits equal, so an index that
    // looked only at low bits would send all of these to one place. Starting at 1 keeps the move
    // bits from being zero.
    for (u64 i = 1; i < 4096; ++i) keys.push_back((i << 52) | 0x5a5a5);
    // The factor is odd, so multiplying modulo 2^64 maps different i to different keys, spread
    // over all the bits.
    for (u64 i = 1; i < 6000; ++i) keys.push_back(i * 0x9E3779B97F4A7C15ULL);
    // Each round gives every key one game with another result. The first round creates the records
    // and the next two must find them again, so games ends at 3 and the results add up to 3.
    for (int round = 0; round < 3; ++round)
      for (u64 k : keys) r200::book_insert(b, record(k, round == 0, round == 1, round == 2));
    ASSERT_EQ(b.used, keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ASSERT_EQ(big.records[i].key, keys[i]) << i;
      EXPECT_EQ(big.records[i].games, 3) << i;
      EXPECT_EQ(big.records[i].white_wins + big.records[i].black_wins + big.records[i].draws, 3)
          << i;
    }
    // The slot right behind the last used record is still zero, so nothing was written past the
    // end of the filled part.
    EXPECT_EQ(big.records[keys.size()].key, 0u);
  }

  // A full table through the whole build: the pairs met first are kept.
  std::string output;
  // With room for three records, e4, e5 and Nf3 take them all. Nc6 and the d4 of the second game
  // are new pairs and are dropped, yet the build still ends normally and writes its file.
  EXPECT_EQ(build("1. e4 e5 2. Nf3 Nc6 *\n1. d4 *\n", 10, 1000, true, &output, 3), 3);
  expect_same_table(read_book(out_path), expected_table({{{"e2e4", "e7e5", "g1f3"}, '-'}}, 10),
                    "full table");
}

TEST_F(BookBuilder, WritingFailsWithAMessage) {
  // The output cannot be created.
  r200::book_path = dir + "/no/such/dir/book.bin";
  std::string output;
  // A failed write is reported as 0 records, not as a negative number, and the report with "moves
  // = 0" still follows the error text.
  EXPECT_EQ(build(fixture, 2, 2000, true, &output), 0);
  EXPECT_NE(output.find("error opening file \"" + r200::book_path + "\"for writing.\n\n\"" +
                        r200::book_path + "\"\nmoves = 0\n"),
            std::string::npos)
      << output;

  // A database already open for probing is not written over.
  r200::book_path = write_file("old.bin", std::string(32, '\1'));
  // The same book object is open for reading and then asked to write; it is this open state that
  // makes book_write refuse.
  r200::opening_book book;
  vp::output_capture capture;
  ASSERT_TRUE(book.book_open());
  book.book_set_capacity(4);
  ASSERT_TRUE(book.book_alloc());
  r200::book_builder builder(book);
  // One record is put in so that the 0 below cannot be explained by an empty table.
  book_record r;
  r.key = 5;
  r200::book_insert(builder, r);
  EXPECT_EQ(r200::book_write(book), 0u);
  // The old file held two records' worth of bytes, and writing the single new record would have
  // left 16.
  EXPECT_EQ(fs::file_size(r200::book_path), 32u);
}

const std::string dialogue_head =
    "book creation.\n\nGive filename with full path.\n"
    "Give number of moves deep, not plies,\nto records for each games in the PGN file.\n\n"
    "1) PGN file name with full path: ";

TEST_F(BookBuilder, DialogueAnswers) {
  const std::string pgn = write_file("games.pgn", fixture);
  struct Case {
    const char* deep;
    const char* elo;
    const char* draws;
    int move_deep;
    int minimum_elo;
    bool include_draws;
  };
  // Text without a number reads as depth 0, and a number too large stops at 2147483647. A minimum
  // below 1000 is raised to 1000, and trailing letters are ignored. For draws only the answers
  // starting with 0 turn them off here; an empty line and "no" both leave them on.
  const Case cases[] = {
      {"2", "2000", "1", 2, 2000, true},
      {"abc", "500", "0", 0, 1000, false},
      {"", "", "", 0, 1000, true},
      {"99999999999", " 3000", "no", 2147483647, 3000, true},
      {"-3", "1000x", "0 please", -3, 1000, false},
  };
  // As in the table test, the cases share one output file. Depths 0 and -3 write nothing, so those
  // cases must find the size left by the build before.
  std::size_t on_disk = 0;
  for (const Case& c : cases) {
    // The depth is ended with CR LF and the other answers with LF alone, so a carriage return must
    // not disturb the number.
    vp::set_input_string(pgn + "\n" + c.deep + "\r\n" + c.elo + "\n" + c.draws + "\n");
    r200::opening_book book;
    // The start value is the one create_book gives on failure, so the check below passes only if
    // the call really returned a count.
    long written = -1;
    std::string out;
    {
      vp::output_capture capture;
      written = r200::create_book(book);
      // The text is copied before the capture ends, so the checks run outside it with the normal
      // output in place.
      out = capture.out;
    }
    EXPECT_GE(written, 0) << c.deep;
    EXPECT_EQ(book.move_deep, c.move_deep) << c.deep;
    EXPECT_EQ(book.minimum_elo, c.minimum_elo) << c.elo;
    EXPECT_EQ(book.include_draws != 0, c.include_draws) << c.draws;
    // The dialogue repeats the values it understood, not the text typed: "500" for the minimum
    // comes back as 1000. The two points numbered 3 are what the program prints.
    const std::string head =
        dialogue_head + pgn + "\n2) Number of moves to consider:  move_deep: " +
        std::to_string(c.move_deep) + "\n3) Minimum Elo for both players:  minimum elo: " +
        std::to_string(c.minimum_elo) + "\n3) Include draw games ( 1 = yes, 0 = no):  Draw games " +
        (c.include_draws ? "are" : "are not") +
        " included.\nNew opening datafile.\nProcessing PGN file...\n";
    ASSERT_EQ(out.substr(0, head.size()), head);
    // Between the head and the report only the spinner turns; a build that
    // met no move says it leaves the file as it was.
    const std::string kept = "no move recorded: \"" + out_path + "\" is left as it was\n";
    // The report is searched for and not computed, because the number of spinner characters before
    // it depends on the work done.
    std::size_t report = out.find("\n\"" + out_path + "\"\nmoves = ");
    ASSERT_NE(report, std::string::npos) << out;
    // The message about the kept file stands directly before the report. It is checked and then
    // cut out, and report is moved back by its length, so that the loop below sees only the
    // spinner.
    if (written == 0) {
      ASSERT_EQ(out.substr(report - kept.size(), kept.size()), kept);
      out.erase(report - kept.size(), kept.size());
      report -= kept.size();
    }
    for (std::size_t i = head.size(); i < report; ++i)
      EXPECT_NE(std::string("| /-\\\r").find(out[i]), std::string::npos) << "at " << i;
    EXPECT_EQ(out.substr(report), "\n\"" + out_path + "\"\nmoves = " + std::to_string(written) + "\n");
    // The file holds what was written, or what the build before wrote.
    if (written > 0) on_disk = static_cast<std::size_t>(written);
    // The first case leaves 15 records. The fourth, at 3000 and full depth, keeps only the unrated
    // games and leaves 12: five, three, three and one.
    EXPECT_EQ(read_book(out_path).size(), on_disk);
  }
  // The first answer's build is the two-move table above.
  vp::set_input_string(pgn + "\n2\n2000\n1\n");
  r200::opening_book book;
  {
    vp::output_capture capture;
    ASSERT_EQ(r200::create_book(book), 15);
  }
  EXPECT_EQ(read_book(out_path).size(), 15u);
}

TEST_F(BookBuilder, DialogueEndsWhenThePgnFileCannotBeOpened) {
  const std::string missing = dir + "/missing.pgn";
  // A directory is tried as well because on Linux opening one for reading can succeed and only the
  // reading fails, so it needs a refusal of its own. The empty string covers a bare Enter.
  for (const std::string& name : {missing, dir, std::string()}) {
    vp::set_input_string(name + "\n10\n2000\n1\n");
    r200::opening_book book;
    vp::output_capture capture;
    // The -1 keeps "no PGN file" apart from 0, which create_book returns for a dialogue that went
    // through but recorded nothing.
    EXPECT_EQ(r200::create_book(book), -1) << name;
    // The whole output is compared, which shows that the dialogue stops after the first answer:
    // the three answers still waiting are never asked for.
    EXPECT_EQ(capture.out, dialogue_head + name + "\ncannot open file: " + name + "\n");
    EXPECT_FALSE(fs::exists(out_path));
  }
  // End of input during the dialogue ends the process with code 0.
  const std::string pgn = write_file("games.pgn", fixture);
  // In this style the child starts the test program afresh instead of continuing from a fork.
  // GoogleTest restores its flags after the test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The input ends after the second answer. If create_book returned instead of ending the process,
  // the code would be 4 and the check would fail.
  EXPECT_EXIT(
      {
        vp::set_input_string(pgn + "\n10\n");
        r200::opening_book book;
        vp::output_capture capture;
        r200::create_book(book);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

// The real engine started in dir with input on its standard input: what it
// printed and its exit code (-1 when it did not exit by itself).
struct engine_run {
  std::string out;
  // A failed pipe or fork and an engine killed by a signal all leave this at -1, so none of them
  // can pass for a normal exit.
  int code = -1;
};
// All the input is written before any output is read, so both the input and what the engine prints
// meanwhile have to stay small enough for the pipes to hold.
engine_run run_vesk200(const std::string& dir, const std::string& input) {
  engine_run r;
  const std::string binary = VESK_BINARY_DIR "/vesk200";
  // In each pair index 0 is the reading end and index 1 the writing end.
  int to_child[2], from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return r;
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  // The child puts the pipes on its standard input and output and then closes all four originals.
  // If it kept its copy of the writing end of its own input, it would never see that input end.
  if (pid == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::close(to_child[0]);
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::close(from_child[1]);
    // The directory is changed before the engine starts, so Vesk200.ini and relative paths are
    // looked up in the test's directory. Codes 126 and 127 mark a failed chdir and a failed start,
    // and _exit leaves the parent's buffered output alone.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // The engine may exit before it reads everything: a closed pipe is no error.
  ::signal(SIGPIPE, SIG_IGN);
  if (::write(to_child[1], input.data(), input.size()) < 0) r.out = "(write failed)";
  ::close(to_child[1]);
  char buf[4096];
  // Reading ends when no process holds the writing end any more, which is why the parent closed
  // its own copy above. The engine's exit closes the last one.
  for (ssize_t n; (n = ::read(from_child[0], buf, sizeof buf)) > 0;)
    r.out.append(buf, static_cast<std::size_t>(n));
  ::close(from_child[0]);
  int status = 0;
  // Waiting comes after the output is drained, since an engine blocked on a full pipe could not
  // exit. It also collects the child, so no finished process is left behind.
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

// The real engine: "create" as the first command, the dialogue over a pipe.
TEST_F(BookBuilder, CreateCommandOfTheEngine) {
  // The engine is a separate program that may not have been built, so its absence skips the test
  // and does not fail it.
  if (::access(VESK_BINARY_DIR "/vesk200", X_OK) != 0) GTEST_SKIP() << "no vesk200";
  const std::string pgn = write_file("games.pgn", fixture);
  write_file("Vesk200.ini", "# settings\nbook_path " + out_path + "\n");
  // The line "xyz" before the command and the word after "create" must not keep the dialogue from
  // starting. The answers are those of the 15-record build, and "quit" follows for the engine
  // itself.
  const engine_run r = run_vesk200(dir, "xyz\ncreate now\n" + pgn + "\n2\n2000\n1\nquit\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(dialogue_head + pgn + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n\"" + out_path + "\"\nmoves = 15\n"), std::string::npos) << r.out;
  EXPECT_EQ(read_book(out_path).size(), 15u);
}

// Where no database can be written "create" says so before it asks
// anything; whenever no database was written it exits with code 1, and a
// database already there is left as it was.
TEST_F(BookBuilder, CreateWithoutADatabaseWrittenFails) {
  if (::access(VESK_BINARY_DIR "/vesk200", X_OK) != 0) GTEST_SKIP() << "no vesk200";
  const std::string pgn = write_file("games.pgn", fixture);
  // The depth answered for this file below is 0, so its moves are passed over and the build ends
  // without a record although the file is readable.
  const std::string star = write_file("star.pgn", "[Result \"*\"]\n\n1. e4 e5 *\n");
  // A directory bearing the name of the database gives a path that exists but cannot be opened for
  // writing.
  fs::create_directory(dir + "/folder.bin");
  write_file("old.bin", std::string(32, '\1'));
  struct Case {
    const char* name;
    std::string ini;      // Vesk200.ini, none when empty
    std::string answers;  // after "create"
    std::string said;     // a line of the answer
    bool dialogue;        // the dialogue was started
  };
  // The database names are relative and resolve in the test's directory, where the engine is
  // started. The first four cases fail before the dialogue although their answers are waiting in
  // the input; the last two get through to the PGN file.
  const Case cases[] = {
      {"no Vesk200.ini", "", pgn + "\n2\n2000\n1\n",
       "no book_path in Vesk200.ini: there is no file to write the opening database to.\n", false},
      {"no book_path", "hash_size 8\n", pgn + "\n2\n2000\n1\n",
       "no book_path in Vesk200.ini: there is no file to write the opening database to.\n", false},
      {"a directory", "book_path folder.bin\n", pgn + "\n2\n2000\n1\n",
       "error opening file \"folder.bin\"for writing.\n", false},
      {"a folder that is not there", "book_path no/such/book.bin\n", pgn + "\n2\n2000\n1\n",
       "error opening file \"no/such/book.bin\"for writing.\n", false},
      {"no PGN file", "book_path old.bin\n", dir + "/none.pgn\n",
       "cannot open file: " + dir + "/none.pgn\n", true},
      {"no move recorded", "book_path old.bin\n", star + "\n0\n2000\n1\n",
       "no move recorded: \"old.bin\" is left as it was\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings of the case before must go, or the case without a Vesk200.ini would run with
    // them. Removing a file that is not there is no error, so the first round needs no check.
    fs::remove(dir + "/Vesk200.ini");
    if (!c.ini.empty()) write_file("Vesk200.ini", c.ini);
    const engine_run r = run_vesk200(dir, "create\n" + c.answers);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    // The dialogue must appear exactly in the cases that say so; a prompt shown before the path is
    // refused would fail here.
    EXPECT_EQ(r.out.find(dialogue_head) != std::string::npos, c.dialogue) << r.out;
    // These three are checked after each case, whatever its path was: the old database keeps its
    // size, the directory stays a directory, and no missing folder is created on the way.
    EXPECT_EQ(fs::file_size(dir + "/old.bin"), 32u);
    EXPECT_TRUE(fs::is_directory(dir + "/folder.bin"));
    EXPECT_FALSE(fs::exists(dir + "/no"));
  }
}

}  // namespace
