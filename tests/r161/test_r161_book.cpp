// The book of release 1.61: the file the builder writes from PGN games (16
// bytes a record, the key of the position reached, complemented when White
// is to move in it; the mover's wins and the draws as weight), the reader,
// and the chooser that plays from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/fen.h"
#include "r161_engine.h"
#include "releases/r161/book.h"
#include "temp_dir.h"

namespace {

namespace r = vesk::r161;
using vesk::core::i32;
using vesk::core::u32;
using vesk::core::u64;
using vesk::testing::r161_engine;
using vesk::testing::temp_dir;
using W = vesk::r161_173::flags_word;

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<r::book_key_record> read_book(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<r::book_key_record> out;
  unsigned char bytes[16];
  while (in.read(reinterpret_cast<char*>(bytes), 16)) out.push_back(r::decode_book_record(bytes));
  return out;
}

// The book keys of the positions a game of coordinate moves reaches.
std::vector<u64> keys_of(r161_engine& t, const std::vector<const char*>& moves) {
  std::vector<u64> keys;
  EXPECT_TRUE(t.set(vesk::core::start_fen));
  for (const char* m : moves) {
    EXPECT_NE(t.e->play(m), 0u) << m;
    const auto& p = *t.e->pos;
    keys.push_back(p.side == 1 ? ~p.hash_key : p.hash_key);
  }
  return keys;
}

const char* const games =
    "[Event \"a\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 1-0\n\n"
    "[Event \"b\"]\n[Result \"0-1\"]\n\n1. e4 c5 2. Nf3 d6 0-1\n\n"
    "[Event \"c\"]\n[Result \"1/2-1/2\"]\n\n1. d4 d5 1/2-1/2\n\n"
    "[Event \"d\"]\n[Result \"*\"]\n\n1. c4 e5 *\n\n"
    "[Event \"e\"]\n\n1. g3 g6 *\n";

TEST(R161Book, BuiltFromPgn) {
  temp_dir dir("vesk-r161book");
  dir.enter();
  write_file("games.pgn", games);
  r161_engine t;
  const i32 n = r::build_book(*t.e, *t.e->pos, "games.pgn", 5);
  const std::string out = t.take_out();
  EXPECT_NE(out.find("cnt1= 1\ncnt2= 1\ncnt3= 1\ncnt4= 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("book_moves = " + std::to_string(n) + "\n"), std::string::npos) << out;
  EXPECT_EQ(std::filesystem::file_size("Vesk.bin"), 16u * static_cast<u32>(n));
  const std::vector<r::book_key_record> book = read_book("Vesk.bin");
  ASSERT_EQ(static_cast<i32>(book.size()), n);
  ASSERT_EQ(t.e->book_record_count, n);

  // Game a, won by White: 9 half-moves recorded (5 moves deep), White's
  // positions weigh 1, Black's are not kept.
  r161_engine k;
  const std::vector<u64> a =
      keys_of(k, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7"});
  // Game b, won by Black: Black's positions; game c drawn: both.
  const std::vector<u64> b = keys_of(k, {"e2e4", "c7c5", "g1f3", "d7d6"});
  const std::vector<u64> c = keys_of(k, {"d2d4", "d7d5"});
  std::vector<u64> expected;
  for (size_t i = 0; i < 9; i += 2) expected.push_back(a[i]);
  for (size_t i = 1; i < b.size(); i += 2) expected.push_back(b[i]);
  expected.push_back(c[0]);
  expected.push_back(c[1]);
  std::multiset<u64> got;
  for (const auto& rec : book) {
    got.insert(rec.key);
    for (unsigned char u : rec.unused) EXPECT_EQ(u, 0);
  }
  EXPECT_EQ(got, std::multiset<u64>(expected.begin(), expected.end()));
  // 1.e4 was won by White once (game b was lost by the side that played it).
  for (const auto& rec : book) {
    if (rec.key == a[0]) {
      EXPECT_EQ(rec.weight, 1);
    }
  }
  // The tenth half-move of game a is past the depth.
  for (const auto& rec : book) EXPECT_NE(rec.key, a[9]);
}

TEST(R161Book, TheChooserPlaysFromIt) {
  temp_dir dir("vesk-r161book");
  dir.enter();
  write_file("games.pgn", games);
  r161_engine t;
  r::build_book(*t.e, *t.e->pos, "games.pgn", 5);
  // A fresh engine reads the file.
  r161_engine u;
  EXPECT_EQ(r::load_book(*u.e), t.e->book_record_count);
  // The start position: e2e4 (weight 1) and d2d4 (1): two found, the draw
  // picks the first, the second, or the missing third (no move, a miss).
  ASSERT_TRUE(u.set(vesk::core::start_fen));
  std::vector<std::string> picked;
  for (int draw : {0, 1, 2}) {
    r::search_vars.book_misses = 0;
    r::search_vars.book_random = [draw] { return draw; };
    picked.push_back(W::text(r::choose_book_move(*u.e)));
  }
  EXPECT_EQ(std::set<std::string>(picked.begin(), picked.begin() + 2),
            (std::set<std::string>{"e2e4", "d2d4"}));
  EXPECT_EQ(picked[2], W::text(0));
  EXPECT_EQ(r::search_vars.book_misses, 1);
  // Later in the game the heaviest: after 1.e4 e5, Nf3.
  ASSERT_NE(u.e->play("e2e4"), 0u);
  ASSERT_NE(u.e->play("e7e5"), 0u);
  r::search_vars.book_random = [] { return 2; };
  EXPECT_EQ(W::text(r::choose_book_move(*u.e)), "g1f3");
  // Out of the book: three misses end it for the game.
  ASSERT_TRUE(u.set("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
  r::search_vars.book_misses = 0;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r::choose_book_move(*u.e), 0u);
  EXPECT_EQ(r::search_vars.book_misses, 3);
}

TEST(R161Book, WeightsSaturateAt32767) {
  temp_dir dir("vesk-r161book");
  dir.enter();
  std::string pgn;
  for (int i = 0; i < 33000; ++i) pgn += "[Result \"1-0\"]\n\n1. e4 1-0\n\n";
  write_file("many.pgn", pgn);
  r161_engine t;
  ASSERT_EQ(r::build_book(*t.e, *t.e->pos, "many.pgn", 5), 1);
  const std::vector<r::book_key_record> book = read_book("Vesk.bin");
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].weight, 32767);
}

TEST(R161Book, FilesThatAreNoBook) {
  temp_dir dir("vesk-r161book");
  dir.enter();
  write_file("games.pgn", games);
  r161_engine t;
  ASSERT_GT(r::build_book(*t.e, *t.e->pos, "games.pgn", 5), 0);
  const i32 loaded = t.e->book_record_count;
  // A PGN file that cannot be opened keeps the book that is loaded.
  EXPECT_EQ(r::build_book(*t.e, *t.e->pos, "missing.pgn", 5), -1);
  EXPECT_NE(t.take_out().find("Error opening file: missing.pgn\n"), std::string::npos);
  EXPECT_EQ(t.e->book_record_count, loaded);
  // A missing Vesk.bin keeps it too; an empty one holds nothing.
  std::filesystem::remove("Vesk.bin");
  EXPECT_EQ(r::load_book(*t.e), 0);
  EXPECT_NE(t.err.find("Opening binary file \"Vesk.bin\" not found\n"), std::string::npos) << t.err;
  EXPECT_EQ(t.e->book_record_count, loaded);
  write_file("Vesk.bin", "");
  EXPECT_EQ(r::load_book(*t.e), 0);
  ASSERT_TRUE(t.set(vesk::core::start_fen));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r::choose_book_move(*t.e), 0u);
  EXPECT_EQ(r::search_vars.book_misses, 3);
}

TEST(R161Book, TheDepthQuestion) {
  temp_dir dir("vesk-r161book");
  dir.enter();
  write_file("games.pgn", games);
  r161_engine t;
  vesk::platform::set_input_string("3\n");
  r::book_command(*t.e, "book games.pgn");
  const std::string out = t.take_out();
  EXPECT_EQ(out.rfind("How many moves deep (min = 5, max = 40)? max_depth = 10 plies\n", 0), 0u)
      << out;
}

}  // namespace
