// The book builder of releases 1.73 to 1.85 ("book <pgn>" writes Vesk.bin):
// the dialogue, what a game counts for, the selection of the moves, the
// records and keys of the file, the book reader of 1.94a on what was
// written, the replay walk that 1.61's builder shares, and a real PGN file
// from Debian's packages when it is installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_185/book_replay.h"
#include "releases/r185/binding.h"
#include "releases/r161_185/movegen.h"
#include "releases/r185/position.h"
#include "releases/r194a/book.h"
#include "releases/r161_194a/notation.h"
#include "core/pgn.h"
#include "temp_dir.h"

namespace r161_185 = vesk::r161_185;

namespace {

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace r185 = vesk::r185;
namespace r194a = vesk::r194a;
namespace r161_194a = vesk::r161_194a;
using vesk::core::i32;
using vesk::core::u32;
using vesk::core::u64;
using r161_194a::move_word;

const std::string fixture_pgn = std::string(VESK_SOURCE_DIR) + "/tests/data/r185_book_games.pgn";

// The key a book stores for the position: hash_key, all bits inverted when
// White is to move.
u64 stored_key(const r185::position& p) { return p.side == 1 ? ~p.hash_key : p.hash_key; }

// The generated legal move whose coordinate text is `text`, or 0.
move_word move_by_text(r185::position& p, const std::string& text) {
  r161_194a::move_stack st(r161_194a::max_moves);
  const int n = r161_185::binding<r185::position>::all(&st, &p, static_cast<int>(p.side), 0);
  for (int i = 0; i < n; ++i) {
    const move_word m = st.moves[st.first(0) + i].move;
    if (r161_194a::move_text(m) != text) continue;
    if (!p.make_move(m)) continue;
    p.unmake_move();
    return m;
  }
  return 0;
}

struct expected_record {
  std::string path;  // coordinate moves from the start; the last is the book move
  int weight;
};

struct key_pair {
  u64 before, after;
};

// The keys of the last move of a path of coordinate moves from the start.
key_pair keys_of(const std::string& path) {
  r185::position p;
  EXPECT_TRUE(p.set_board(vesk::core::start_fen));
  std::istringstream words(path);
  std::string w;
  key_pair k{0, 0};
  while (words >> w) {
    const move_word m = move_by_text(p, w);
    EXPECT_NE(m, 0u) << "no move " << w << " in " << path;
    if (m == 0) break;
    k.before = stored_key(p);
    EXPECT_TRUE(p.make_move(m));
    k.after = stored_key(p);
  }
  return k;
}

// Every prefix of a line of coordinate moves, each with the same weight.
std::vector<expected_record> each_move_of(const std::string& line, int weight,
                                          const std::vector<int>& plies) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<expected_record> out;
  for (int ply : plies) {
    std::string path;
    for (int i = 0; i < ply; ++i) path += (i ? " " : "") + words[static_cast<size_t>(i)];
    out.push_back({path, weight});
  }
  return out;
}

// The records of a book file, decoded here from their bytes.
struct file_record {
  u64 before, after;
  int weight;
  bool unused_zero;
};
std::vector<file_record> read_records(const std::string& path, std::uintmax_t* size) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  *size = bytes.size();
  std::vector<file_record> out;
  const auto byte = [&](size_t i) { return static_cast<u64>(static_cast<unsigned char>(bytes[i])); };
  for (size_t at = 0; at + 24 <= bytes.size(); at += 24) {
    file_record r{0, 0, 0, true};
    for (int i = 7; i >= 0; --i) r.before = (r.before << 8) | byte(at + static_cast<size_t>(i));
    for (int i = 7; i >= 0; --i) r.after = (r.after << 8) | byte(at + 8 + static_cast<size_t>(i));
    r.weight = static_cast<std::int16_t>(byte(at + 16) | (byte(at + 17) << 8));
    for (size_t i = 18; i < 24; ++i) r.unused_zero = r.unused_zero && byte(at + i) == 0;
    out.push_back(r);
  }
  return out;
}

class R185Book : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::core::init_masks(); }

  void SetUp() override {
    tmp_.enter();
    engine_ = std::make_unique<r185::chess>();
    ASSERT_TRUE(engine_->pos->set_board(vesk::core::start_fen));
  }
  void TearDown() override {
    vp::reset_input();
  }

  std::string write_pgn(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // "book <file>" with the answers on standard input.
  i32 book(const std::string& answers, const std::string& file) {
    vp::set_input_string(answers);
    vp::output_capture cap;
    const i32 n = r161_185::book_command(*engine_, ("book " + file).c_str());
    out_ = cap.out;
    err_ = cap.err;
    return n;
  }

  // The build without the dialogue.
  i32 build(const std::string& file, int depth, int min_games, bool draws,
            r161_185::book_build_values values = {}) {
    r161_194a::book_dialogue_answers a;
    a.depth = depth;
    a.min_games = min_games;
    a.include_draws = draws;
    r161_185::book_replay_board<r185::position> board(*engine_->pos);
    vp::output_capture cap;
    const i32 n = r161_185::build_book_from_pgn(engine_->book_records, engine_->book_record_count,
                                           board, file.c_str(), a, values);
    out_ = cap.out;
    err_ = cap.err;
    return n;
  }

  // The engine's loaded book equals the expected records, in that order,
  // and Vesk.bin holds the same.
  void expect_book(const std::vector<expected_record>& expected) {
    last_book_ = expected;
    ASSERT_EQ(engine_->book_record_count, static_cast<i32>(expected.size())) << out_;
    std::uintmax_t size = 0;
    const std::vector<file_record> file = read_records((dir_ / "Vesk.bin").string(), &size);
    EXPECT_EQ(size, 24 * expected.size());
    ASSERT_EQ(file.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const key_pair k = keys_of(expected[i].path);
      const r161_194a::book_move_record& r = engine_->book_records[i];
      EXPECT_EQ(r.key_before, k.before) << expected[i].path;
      EXPECT_EQ(r.key_after, k.after) << expected[i].path;
      EXPECT_EQ(r.weight, expected[i].weight) << expected[i].path;
      EXPECT_EQ(file[i].before, k.before) << expected[i].path;
      EXPECT_EQ(file[i].after, k.after) << expected[i].path;
      EXPECT_EQ(file[i].weight, expected[i].weight) << expected[i].path;
      EXPECT_TRUE(file[i].unused_zero) << expected[i].path;
    }
  }

  vesk::testing::temp_dir tmp_{"vesk-r185book"};
  fs::path dir_ = tmp_.path();
  std::unique_ptr<r185::chess> engine_;
  std::string out_, err_;
  std::vector<expected_record> last_book_;  // what expect_book last checked
};

// The fixture's games, first ten plies (coordinate text).
const char* const ruy_lopez = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7";   // 1-0
const char* const najdorf = "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6";      // 1/2-1/2
const char* const nimzo = "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8 f1d3 d7d5";        // 0-1

TEST_F(R185Book, BookCommandWritesVeskBinThatTheBookReaderPlays) {
  const i32 n = book("5\n1\ny\n", fixture_pgn);
  EXPECT_EQ(n, 19);
  EXPECT_EQ(out_,
            "How many moves deep (min = 5, max = 40)? Max depth = 10 plies\n"
            "Minimum games per move: Minimum games permove = 1\n"
            "Include draw games?(y/n) Draw games are countered\n"
            "| /number of moves: 7\n"
            "cnt1= 1\ncnt2= 1\ncnt3= 1\ncnt4= 2\n"
            "all_moves = 29\ngood_moves = 19\nbook_moves = 19\n");
  EXPECT_EQ(err_, "");
  // White's moves of the won game and Black's of the lost one are kept, the
  // loser's are not; 1. e4 was played in a won and a drawn game.  Every
  // move of the drawn game stays.
  std::vector<expected_record> expected;
  for (const auto& r : each_move_of(ruy_lopez, 1, {1, 3, 5, 7, 9}))
    expected.push_back({r.path, r.path == "e2e4" ? 2 : 1});
  for (const auto& r : each_move_of(najdorf, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10})) expected.push_back(r);
  for (const auto& r : each_move_of(nimzo, 1, {2, 4, 6, 8, 10})) expected.push_back(r);
  expect_book(expected);

  // The key of the start position as the book stores it: White to move, so
  // every bit of the key computed from scratch inverted.
  r185::position start;
  ASSERT_TRUE(start.set_board(vesk::core::start_fen));
  EXPECT_EQ(engine_->book_records[0].key_before, ~start.compute_hash_key());

  // The reader of 1.73 to 1.94a finds every move in the file.
  r161_194a::book_move_record* records = nullptr;
  i32 count = 0;
  vp::output_capture cap;
  ASSERT_EQ(r161_194a::load_book_file("Vesk.bin", r161_194a::book_messages::r173_to_r185, records, count),
            19);
  for (const expected_record& e : expected) {
    const key_pair k = keys_of(e.path);
    EXPECT_EQ(r161_194a::probe_book(records, count, k.before, k.after), e.weight) << e.path;
  }
  // ... and plays from it: 1. e4 (1. d4 lost its only game), then 1... c5.
  r185::position p;
  ASSERT_TRUE(p.set_board(vesk::core::start_fen));
  r161_194a::move_stack stack(r161_194a::engine_stack_capacity);
  i32 misses = 0;
  const auto no_random = [] { return 0; };
  const move_word first = r161_194a::choose_book_move(p, stack, records, count, misses, no_random);
  EXPECT_EQ(r161_194a::move_text(first), "e2e4");
  ASSERT_TRUE(p.make_move(first));
  EXPECT_EQ(r161_194a::move_text(r161_194a::choose_book_move(p, stack, records, count, misses, no_random)),
            "c7c5");
  EXPECT_EQ(misses, 0);
  delete[] records;
}

TEST_F(R185Book, DialogueClampsItsAnswers) {
  struct Case {
    const char* input;
    const char* lines;
  };
  const Case cases[] = {
      {"5\n1\ny\n", "Max depth = 10 plies\nMinimum games per move: Minimum games permove = 1\n"
                    "Include draw games?(y/n) Draw games are countered\n"},
      {"3\n100\nn\n", "Max depth = 10 plies\nMinimum games per move: Minimum games permove = 50\n"
                      "Include draw games?(y/n) Draw games are not countered\n"},
      {"100\n-4\n\n\nno\n", "Max depth = 80 plies\nMinimum games per move: Minimum games permove = 1\n"
                            "Include draw games?(y/n) Draw games are not countered\n"},
      // One answer a line: the rest of a line goes with it, and a line
      // without a number is 0, then clamped.
      {"7 0 y\nx\nn\n", "Max depth = 14 plies\nMinimum games per move: Minimum games permove = 0\n"
                        "Include draw games?(y/n) Draw games are not countered\n"},
      {"abc\n12 games\n\ny please\n",
       "Max depth = 10 plies\nMinimum games per move: Minimum games permove = 12\n"
       "Include draw games?(y/n) Draw games are countered\n"},
      {"\n-7\nyes\n", "Max depth = 10 plies\nMinimum games per move: Minimum games permove = 1\n"
                      "Include draw games?(y/n) Draw games are countered\n"},
  };
  for (const Case& c : cases) {
    const std::string missing = (dir_ / "none.pgn").string();
    EXPECT_EQ(book(c.input, missing), -1) << c.input;
    EXPECT_EQ(out_, std::string("How many moves deep (min = 5, max = 40)? ") + c.lines +
                        "Error opening file: " + missing + "\n")
        << c.input;
  }
}

TEST_F(R185Book, MissingPgnDropsTheLoadedBookAndTheEngineCarriesOn) {
  ASSERT_EQ(book("5\n1\ny\n", fixture_pgn), 19);
  ASSERT_EQ(engine_->book_record_count, 19);
  const auto size = fs::file_size(dir_ / "Vesk.bin");
  // A missing file, a directory, a FIFO and no name at all are no PGN file.
  fs::create_directory(dir_ / "folder.pgn");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.pgn").c_str(), 0600), 0);
  for (const std::string& name : {(dir_ / "none.pgn").string(), (dir_ / "folder.pgn").string(),
                                 (dir_ / "fifo.pgn").string(), std::string()}) {
    EXPECT_EQ(book("5\n1\ny\n", name), -1) << name;
    EXPECT_NE(out_.find("Error opening file: " + name + "\n"), std::string::npos) << out_;
    EXPECT_EQ(engine_->book_record_count, 0);
    EXPECT_EQ(engine_->book_records, nullptr);
    EXPECT_EQ(fs::file_size(dir_ / "Vesk.bin"), size);
  }
  // The next build works as the first did.
  EXPECT_EQ(book("5\n1\ny\n", fixture_pgn), 19);
  EXPECT_EQ(engine_->book_record_count, 19);
}

TEST_F(R185Book, WhatAGameCountsForAndWhichMovesAreKept) {
  const auto games = [](const char* result, const char* moves, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += std::string("[Event \"g\"]\n[Result \"") + result + "\"]\n\n" + moves + " " + result + "\n\n";
    return s;
  };
  struct Case {
    const char* name;
    std::string pgn;
    int depth, min_games;
    bool draws;
    std::vector<expected_record> book;
    const char* totals;  // the cnt lines
  };
  const Case cases[] = {
      {"won 3, lost 2: kept with weight 3; Black's reply is not",
       games("1-0", "1. e4 e5", 3) + games("0-1", "1. e4 e5", 2), 5, 5, true,
       {{"e2e4", 3}}, "cnt1= 3\ncnt2= 2\ncnt3= 0\ncnt4= 0\n"},
      {"won 3, lost 3: dropped", games("1-0", "1. e4 e5", 3) + games("0-1", "1. e4 e5", 3), 5, 5,
       true, {}, "cnt1= 3\ncnt2= 3\ncnt3= 0\ncnt4= 0\n"},
      {"draws left out count for nothing",
       games("1/2-1/2", "1. d4 d5", 2) + games("1-0", "1. e4", 1), 5, 1, false,
       {{"e2e4", 1}}, "cnt1= 1\ncnt2= 0\ncnt3= 0\ncnt4= 2\n"},
      {"draws counted are good for both sides",
       games("1/2-1/2", "1. d4 d5", 2) + games("1-0", "1. e4", 1), 5, 1, true,
       {{"d2d4", 2}, {"d2d4 d7d5", 2}, {"e2e4", 1}}, "cnt1= 1\ncnt2= 0\ncnt3= 2\ncnt4= 0\n"},
      {"fewer games than the minimum", games("1-0", "1. e4", 2) + games("1-0", "1. d4", 1), 5, 2,
       true, {{"e2e4", 2}}, "cnt1= 3\ncnt2= 0\ncnt3= 0\ncnt4= 0\n"},
      {"the result is each game's own",
       games("1-0", "1. e4", 1) + "[Event \"no result\"]\n\n1. d4 d5\n\n" +
           "[Event \"unfinished\"]\n[Result \"*\"]\n\n1. c4 *\n\n",
       5, 1, true, {{"e2e4", 1}}, "cnt1= 1\ncnt2= 0\ncnt3= 0\ncnt4= 2\n"},
      {"a set-up position is not the start position",
       "[Result \"1/2-1/2\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 "
       "1/2-1/2\n\n" + games("1/2-1/2", "1. Nf3", 1),
       5, 1, true, {{"g1f3", 1}}, "cnt1= 0\ncnt2= 0\ncnt3= 1\ncnt4= 1\n"},
      {"a word that names no legal move ends the game's replay",
       games("1/2-1/2", "1. e4 e5 2. Qxf7 Nc6 3. Nf3", 1), 5, 1, true,
       {{"e2e4", 1}, {"e2e4 e7e5", 1}}, "cnt1= 0\ncnt2= 0\ncnt3= 1\ncnt4= 0\n"},
      {"five moves deep is ten plies",
       games("1/2-1/2", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5", 1), 5, 1,
       true, each_move_of(ruy_lopez, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
       "cnt1= 0\ncnt2= 0\ncnt3= 1\ncnt4= 0\n"},
      {"the same move from the same position by two move orders is one record",
       games("1/2-1/2", "1. e4 e5 2. Nf3 Nc6 3. Bc4", 1) +
           games("1/2-1/2", "1. Nf3 Nc6 2. e4 e5 3. Bc4", 1),
       5, 1, true,
       {{"e2e4", 1}, {"e2e4 e7e5", 1}, {"e2e4 e7e5 g1f3", 1}, {"e2e4 e7e5 g1f3 b8c6", 1},
        {"e2e4 e7e5 g1f3 b8c6 f1c4", 2}, {"g1f3", 1}, {"g1f3 b8c6", 1}, {"g1f3 b8c6 e2e4", 1},
        {"g1f3 b8c6 e2e4 e7e5", 1}},
       "cnt1= 0\ncnt2= 0\ncnt3= 2\ncnt4= 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pgn = write_pgn("case.pgn", c.pgn);
    const std::vector<expected_record> before = last_book_;
    const i32 n = build(pgn, c.depth, c.min_games, c.draws);
    EXPECT_EQ(n, static_cast<i32>(c.book.size()));
    EXPECT_NE(out_.find(c.totals), std::string::npos) << out_;
    if (c.book.empty()) {
      // No move kept: the book of the case before stays, on disk and loaded.
      EXPECT_NE(out_.find("no move selected: \"Vesk.bin\" is left as it was\n"), std::string::npos)
          << out_;
      expect_book(before);
    } else {
      expect_book(c.book);
    }
  }
}

TEST_F(R185Book, ABuildThatSelectsNoMoveKeepsTheBook) {
  // Games whose results count for nothing, or a PGN without games: the
  // book built before stays, in Vesk.bin and in the engine.
  ASSERT_EQ(book("5\n1\ny\n", fixture_pgn), 19);
  const auto size = fs::file_size(dir_ / "Vesk.bin");
  for (const char* text : {"[Result \"*\"]\n\n1. e4 e5 *\n\n[Result \"*\"]\n\n1. d4 *\n", ""}) {
    const std::string pgn = write_pgn("none.pgn", text);
    EXPECT_EQ(book("5\n1\ny\n", pgn), 0) << text;
    EXPECT_NE(out_.find("good_moves = 0\nbook_moves = 0\n"
                        "no move selected: \"Vesk.bin\" is left as it was\n"),
              std::string::npos)
        << out_;
    EXPECT_EQ(fs::file_size(dir_ / "Vesk.bin"), size);
    EXPECT_EQ(engine_->book_record_count, 19);
  }
  // Without a book before, nothing is written.
  fs::remove(dir_ / "Vesk.bin");
  EXPECT_EQ(book("5\n1\ny\n", write_pgn("none.pgn", "")), 0);
  EXPECT_FALSE(fs::exists(dir_ / "Vesk.bin"));
  EXPECT_EQ(engine_->book_record_count, 0);
}

TEST_F(R185Book, BookCommandLeavesTheEnginesPositionAlone) {
  r185::position& p = *engine_->pos;
  ASSERT_TRUE(p.set_board("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  const std::string fen = p.fen();
  ASSERT_EQ(book("5\n1\ny\n", fixture_pgn), 19);
  EXPECT_EQ(p.fen(), fen);
}

TEST_F(R185Book, ShortGamesByTheirPlyCount) {
  // Order of the tags does not matter; 20 and more are counted.
  const std::string pgn = write_pgn(
      "short.pgn",
      "[Result \"1-0\"]\n[PlyCount \"19\"]\n\n1. e4 1-0\n\n"
      "[PlyCount \"3\"]\n[Result \"1-0\"]\n\n1. d4 1-0\n\n"
      "[Result \"1-0\"]\n[PlyCount \"20\"]\n\n1. c4 1-0\n\n");
  EXPECT_EQ(build(pgn, 5, 1, true), 1);
  EXPECT_EQ(out_, "number of moves: 19\nnumber of moves: 3\n|cnt1= 1\ncnt2= 0\ncnt3= 0\ncnt4= 2\n"
                  "all_moves = 1\ngood_moves = 1\nbook_moves = 1\n");
  expect_book({{"c2c4", 1}});
}

TEST_F(R185Book, PgnAsFoundInTheWild) {
  // Glued move numbers, comments over lines, variations, glyphs, marks,
  // castling with zeros, CR LF line ends, a byte-order mark.
  const std::string pgn = write_pgn(
      "wild.pgn",
      "\xEF\xBB\xBF[Event \"w\"]\r\n[Result \"1/2-1/2\"]\r\n\r\n"
      "1.e4 {a comment\r\nover two lines} e5 2.Nf3!? (2.f4 exf4) Nc6 $5 3.Bc4 Bc5 4.0-0 Nf6\r\n"
      "5.d3 0-0 ; the rest\r\n1/2-1/2\r\n");
  EXPECT_EQ(build(pgn, 5, 1, true), 10);
  expect_book(each_move_of("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 e8g8", 1,
                           {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(R185Book, WeightsCountPastTheFieldAndStopAtItsLargestValue) {
  std::string text;
  for (int i = 0; i < 33000; ++i) text += "[Result \"1-0\"]\n\n1. e4 1-0\n\n";
  const std::string pgn = write_pgn("many.pgn", text);
  EXPECT_EQ(build(pgn, 5, 50, true), 1);
  expect_book({{"e2e4", 32767}});
}

TEST_F(R185Book, AFullWorkTableEndsTheReading) {
  const std::string pgn = write_pgn(
      "full.pgn", "[Result \"1/2-1/2\"]\n\n1. e4 e5 2. Nf3 Nc6 1/2-1/2\n\n"
                  "[Result \"1/2-1/2\"]\n\n1. d4 d5 1/2-1/2\n\n");
  r161_185::book_build_values values;
  values.capacity = 3;
  EXPECT_EQ(build(pgn, 5, 1, true, values), 3);
  EXPECT_EQ(out_, "|1) max record reached\n2) max record reached\n"
                  "cnt1= 0\ncnt2= 0\ncnt3= 1\ncnt4= 0\n"
                  "all_moves = 3\ngood_moves = 3\nbook_moves = 3\n");
  expect_book(each_move_of("e2e4 e7e5 g1f3", 1, {1, 2, 3}));
}

TEST_F(R185Book, ABookFileThatCannotBeCreated) {
  fs::create_directory(dir_ / "Vesk.bin");
  const i32 n = build(fixture_pgn, 5, 1, true);
  EXPECT_EQ(n, 0);
  EXPECT_NE(err_.find("Vesk.bin"), std::string::npos) << err_;
  // The book was built all the same and is the engine's.
  EXPECT_EQ(engine_->book_record_count, 19);
}

TEST(R185BookCommand, FileNameIsTheFirstWord) {
  struct Case {
    const char* line;
    const char* file;
  };
  const Case cases[] = {{"book games.pgn", "games.pgn"},
                        {"book   a.pgn extra words", "a.pgn"},
                        {"book\tc:\\pgn\\x.pgn", "c:\\pgn\\x.pgn"},
                        {"book", ""},
                        {"book ", ""}};
  for (const Case& c : cases) EXPECT_EQ(r161_185::book_command_file(c.line), c.file) << c.line;
}

TEST(PgnTagValue, FindsTheNamedTagOutsideQuotes) {
  struct Case {
    const char* line;
    const char* name;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {"[Result \"1-0\"]", "Result", true, "1-0"},
      {"[Event \"x\"] [Result \"0-1\"]", "Result", true, "0-1"},
      {"  [ Result   \"1/2-1/2\" ]", "Result", true, "1/2-1/2"},
      {"[Event \"[Result \\\"1-0\\\"]\"]", "Result", false, ""},
      {"[Event \"a \\\"b\\\"\"]", "Event", true, "a \"b\""},
      {"[ResultX \"1-0\"]", "Result", false, ""},
      {"[Result \"1-0]", "Result", false, ""},
      {"[Result 1-0]", "Result", false, ""},
      {"[PlyCount \"41\"]", "PlyCount", true, "41"},
  };
  for (const Case& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(vesk::core::pgn_tag_value(c.line, c.name, &value), c.found) << c.line;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

// A board for the replay walk that takes every word but "bad": its key is
// the number of moves made, as a builder keyed by the position after the
// move (1.61) would see it.
struct counting_board {
  u32 side = 1;
  u64 made = 0;
  u32 mover() const { return side; }
  u64 book_key() const { return made; }
  bool play(const std::string& word) {
    if (word == "bad") return false;
    side ^= 1;
    ++made;
    return true;
  }
};

TEST(R185BookReplay, WalksEveryGameToItsDepth) {
  const std::string pgn =
      "[Result \"1-0\"]\n\n1. a b 2. c d 3. e 1-0\n\n"
      "[Result \"0-1\"]\n\n1. a bad c d 0-1\n\n"
      "[Result \"*\"]\n\n1. a b *\n\n"
      "[Result \"1-0\"]\n\n1. a b c 1-0\n";
  std::FILE* f = std::tmpfile();
  std::fwrite(pgn.data(), 1, pgn.size(), f);
  std::rewind(f);
  counting_board board;
  std::string log;
  const bool whole = r161_185::replay_book_games(
      f, board,
      [&](const r161_185::pgn_game_tags& tags) -> long {
        if (tags.result == r161_185::pgn_game_tags::result_kind::other) return 0;
        return 3;
      },
      [&] {
        board = counting_board{};
        log += "|";
      },
      [&](u32 mover, u64 before, u64 after) {
        log += std::to_string(mover) + ":" + std::to_string(before) + ">" + std::to_string(after) + " ";
        return true;
      });
  EXPECT_TRUE(whole);
  // Three plies of the first game, the second up to its bad word, none of
  // the third, three of the fourth.
  EXPECT_EQ(log, "|1:0>1 0:1>2 1:2>3 |1:0>1 |1:0>1 0:1>2 1:2>3 ");

  // A move the caller refuses ends the reading at once.
  std::rewind(f);
  int moves = 0;
  EXPECT_FALSE(r161_185::replay_book_games(
      f, board, [](const r161_185::pgn_game_tags&) -> long { return 10; },
      [&] { board = counting_board{}; }, [&](u32, u64, u64) { return ++moves < 4; }));
  EXPECT_EQ(moves, 4);
  std::fclose(f);
}

// The World Championship games that Debian ships with python3-networkx, when
// they are installed.  Built with 5 / 1 / y; the time goes to the log.
TEST_F(R185Book, RealPgnFromDebian) {
  const char* const candidates[] = {
      "/usr/share/doc/python3-networkx/examples/drawing/chess_masters_WCC.pgn.bz2"};
  std::string source;
  for (const char* c : candidates)
    if (fs::exists(c)) source = c;
  if (source.empty()) GTEST_SKIP() << "no PGN file from Debian's packages installed";
  const std::string pgn = (dir_ / "wcc.pgn").string();
  if (std::system(("bzip2 -dc '" + source + "' > '" + pgn + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot unpack " << source;

  const auto t0 = std::chrono::steady_clock::now();
  const i32 n = book("5\n1\ny\n", pgn);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "[ real PGN ] " << source << ": " << n << " records in " << seconds << " s\n";
  RecordProperty("build_seconds", std::to_string(seconds));

  // Every game is counted once in the totals.
  int games = 0;
  {
    std::ifstream in(pgn);
    for (std::string line; std::getline(in, line);) games += line.starts_with("[Event ");
  }
  int c[4] = {0, 0, 0, 0};
  ASSERT_EQ(std::sscanf(out_.substr(out_.find("cnt1=")).c_str(),
                        "cnt1= %d\ncnt2= %d\ncnt3= %d\ncnt4= %d", &c[0], &c[1], &c[2], &c[3]),
            4);
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], games);
  ASSERT_GT(n, 0);
  EXPECT_EQ(fs::file_size(dir_ / "Vesk.bin"), 24u * static_cast<unsigned>(n));

  // The reader finds every record, and plays a first move from it.
  r161_194a::book_move_record* records = nullptr;
  i32 count = 0;
  vp::output_capture cap;
  ASSERT_EQ(r161_194a::load_book_file("Vesk.bin", r161_194a::book_messages::r173_to_r185, records, count), n);
  for (i32 i = 0; i < count; ++i)
    EXPECT_EQ(r161_194a::probe_book(records, count, engine_->book_records[i].key_before,
                                engine_->book_records[i].key_after),
              engine_->book_records[i].weight);
  r185::position p;
  ASSERT_TRUE(p.set_board(vesk::core::start_fen));
  r161_194a::move_stack stack(r161_194a::engine_stack_capacity);
  i32 misses = 0;
  EXPECT_NE(r161_194a::choose_book_move(p, stack, records, count, misses, [] { return 0; }), 0u);
  delete[] records;

  // Every move word of every game names a legal move where it stands.
  std::FILE* f = std::fopen(pgn.c_str(), "r");
  ASSERT_NE(f, nullptr);
  r185::position q;
  r161_185::book_replay_board<r185::position> board(q);
  long replayed = 0, words = 0;
  r161_185::replay_book_games(
      f, board, [](const r161_185::pgn_game_tags&) -> long { return 100000; }, [&] { board.start(); },
      [&](u32, u64, u64) { return ++replayed > 0; });
  std::rewind(f);
  vesk::core::pgn_reader reader(f);
  for (;;) {
    const vesk::core::pgn_item item = reader.next();
    if (item.kind == vesk::core::pgn_item_kind::end_of_file) break;
    words += item.kind == vesk::core::pgn_item_kind::move;
  }
  std::fclose(f);
  EXPECT_EQ(replayed, words);
}

}  // namespace
