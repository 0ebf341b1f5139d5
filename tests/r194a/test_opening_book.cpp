// The opening database: record layout, opening, probing and the move choice.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "releases/r200/notation.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/opening_book_legal.h"
#include "platform/output.h"
#include "releases/r194a/book.h"
#include "releases/r194a/chess.h"
#include "releases/r161_194a/notation.h"
#include "releases/r194a/search.h"
#include "releases/r200/chess.h"
#include "releases/r200/config.h"
#include "releases/r200/opening_book.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace r200 = vesk::r200;
using r200::book_record;
using r200::move_word;
using vesk::core::u64;

namespace {

TEST(BookRecord, FileFormIsLittleEndianByteForByte) {
  book_record r;
  r.key = 0x0102030405060708ULL;
  r.games = 0x0a0b;
  r.white_wins = 0x0c0d;
  r.black_wins = 0x0e0f;
  r.draws = 0xfffe;
  unsigned char bytes[16];
  r200::encode_book_record(r, bytes);
  const unsigned char expected[16] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                                      0x0b, 0x0a, 0x0d, 0x0c, 0x0f, 0x0e, 0xfe, 0xff};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
  const book_record back = r200::decode_book_record(bytes);
  EXPECT_EQ(back.key, r.key);
  EXPECT_EQ(back.games, r.games);
  EXPECT_EQ(back.white_wins, r.white_wins);
  EXPECT_EQ(back.black_wins, r.black_wins);
  EXPECT_EQ(back.draws, r.draws);
}

TEST(BookRecord, KeyCarriesTheMoveInItsTopTwelveBits) {
  // e2e4: from 52, to 36.
  const u64 k = r200::book_key(52, 36, ~u64{0});
  EXPECT_EQ(k >> 52, 36u * 64 + 52);
  EXPECT_EQ(k >> 52, 2356u);
  EXPECT_EQ(k & ((u64{1} << 52) - 1), (u64{1} << 52) - 1);
  EXPECT_EQ(r200::book_key(0, 0, 0xFFF0000000000001ULL), 1u);
  EXPECT_EQ(r200::book_key(63, 63, 0) >> 52, 63u * 64 + 63);
}

TEST(BookChoice, PercentsAndDraws) {
  struct Case {
    std::vector<int> weights;
    unsigned draw;
    int chosen;
  };
  const Case cases[] = {
      {{60, 40}, 0, 0},    {{60, 40}, 59, 0},  {{60, 40}, 60, 1},  {{60, 40}, 99, 1},
      {{60, 40}, 159, 0},  {{60, 40}, 160, 1},  // the draw is taken modulo the sum
      {{1, 199}, 0, 1},    {{1, 199}, 98, 1},   // percents 0 and 99
      {{0, 0}, 5, -1},     {{0}, 0, -1},        // no weight: no choice
      {{1, 1, 1}, 98, 2},  {{1, 1, 1}, 33, 1},  // 33 each, sum 99
      {{50, 0, 50}, 50, 2},
  };
  for (const Case& c : cases) {
    std::vector<r200::book_candidate> cand;
    for (size_t i = 0; i < c.weights.size(); ++i) cand.push_back({static_cast<unsigned>(i + 1), c.weights[i]});
    EXPECT_EQ(r200::pick_book_candidate(cand.data(), static_cast<int>(cand.size()), c.draw), c.chosen)
        << "draw " << c.draw;
  }
  // A move under 1 % is never chosen, whatever the draw.
  const r200::book_candidate small[] = {{1, 1}, {2, 199}};
  for (unsigned r = 0; r < 500; ++r) EXPECT_EQ(r200::pick_book_candidate(small, 2, r), 1);
}

// Each test runs in a fresh temporary directory with program-start settings.
class Book : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::core::init_masks(); }
  void SetUp() override {
    tmp_.enter();
    r200::reset_ini_settings();
    engine = std::make_unique<r200::chess>();
    ASSERT_TRUE(engine->pos->set_board(vesk::core::start_fen));
  }
  void TearDown() override {
    engine.reset();
    r200::reset_ini_settings();
  }

  static void write_records(const std::string& name, const std::vector<book_record>& records,
                            const std::string& tail = "") {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (const book_record& r : records) ASSERT_TRUE(r200::write_book_record(f, r));
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
  }
  static book_record rec(u64 key, int games, int ww, int bw, int dr) {
    book_record r;
    r.key = key;
    r.games = static_cast<r200::u16>(games);
    r.white_wins = static_cast<r200::u16>(ww);
    r.black_wins = static_cast<r200::u16>(bw);
    r.draws = static_cast<r200::u16>(dr);
    return r;
  }
  // The record key of a move (coordinate text) in the engine's position.
  u64 key_of(const char* text) {
    const int from = vesk::core::square_from_text(text[0], text[1]);
    const int to = vesk::core::square_from_text(text[2], text[3]);
    return r200::book_key(from, to, engine->pos->hash_key);
  }
  // Opens name as the database (through the book_path setting).
  std::string open_book(const std::string& name) {
    r200::book_path = name;
    vp::output_capture cap;
    EXPECT_TRUE(engine->book.book_open());
    return cap.out;
  }
  move_word choose(int draw, bool* ok) {
    move_word m = 0;
    *ok = engine->choose_book_move(engine->pos, &m, [draw] { return draw; });
    return m;
  }

  vesk::testing::temp_dir tmp_{"vesk-book"};
  fs::path dir_ = tmp_.path();
  std::unique_ptr<r200::chess> engine;
};

TEST_F(Book, PartialLastRecordIsNotCounted) {
  write_records("book.bin", {rec(11, 1, 1, 0, 0), rec(22, 2, 0, 2, 0)}, std::string(8, '\x21'));
  ASSERT_EQ(fs::file_size("book.bin"), 40u);
  EXPECT_EQ(open_book("book.bin"), "Opening database: 2 moves\n");
  EXPECT_EQ(engine->book.records_in_file, 2u);
  book_record r;
  r.key = 22;
  EXPECT_TRUE(engine->book.book_probe(&r));
  EXPECT_EQ(r.games, 2);
  EXPECT_EQ(r.black_wins, 2);
  r.key = 0x2121212121212121ULL;  // the stray tail bytes are no record
  EXPECT_FALSE(engine->book.book_probe(&r));
}

// Both ways of probing (the index read at open and the scan of the file
// from its start) find the first record of a key in file order.
TEST_F(Book, ProbeFindsTheFirstRecordOfAKey) {
  write_records("book.bin", {rec(5, 1, 1, 0, 0), rec(7, 3, 1, 1, 1), rec(5, 9, 9, 9, 9),
                             rec(u64{1} << 63, 4, 0, 0, 4)});
  for (u64 limit : {u64{1} << 24, u64{0}}) {
    engine->book.book_close();
    engine->book.index_limit = limit;
    open_book("book.bin");
    struct Case {
      u64 key;
      bool found;
      int games;
    };
    const Case cases[] = {{5, true, 1}, {7, true, 3}, {u64{1} << 63, true, 4}, {6, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
      book_record r;
      r.key = c.key;
      EXPECT_EQ(engine->book.book_probe(&r), c.found) << "key " << c.key << " limit " << limit;
      if (c.found) {
        EXPECT_EQ(r.games, c.games) << "key " << c.key << " limit " << limit;
      }
    }
  }
}

TEST_F(Book, MissingOrBlankDatabaseIsReportedAtEveryProbe) {
  // A file named by blanks exists, but a blank setting names no file.
  write_records(std::string(38, ' '), {rec(5, 1, 1, 0, 0)});
  write_records("   ", {rec(5, 1, 1, 0, 0)});
  // Names that are no regular file count as missing, and none is waited on
  // (the alarm ends the test binary if an open blocks).
  fs::create_directory("adir");
  ASSERT_EQ(::mkfifo("fifo.bin", 0600), 0);
  fs::create_symlink("/dev/zero", "zero.bin");
  fs::create_symlink("/dev/urandom", "urandom.bin");
  ::alarm(20);
  for (const std::string& path : {std::string("missing.bin"), std::string(38, ' '), std::string("   "),
                                  std::string(""), std::string("adir"), std::string("fifo.bin"),
                                  std::string("zero.bin"), std::string("urandom.bin")}) {
    r200::book_path = path;
    vp::output_capture cap;
    EXPECT_FALSE(engine->book.book_open());
    book_record r;
    r.key = 5;
    EXPECT_FALSE(engine->book.book_probe(&r));
    EXPECT_FALSE(engine->book.is_open());
    const std::string line = "error opening database: " + path + "\n";
    EXPECT_EQ(cap.out, line + line) << "path '" << path << "'";
  }
  ::alarm(0);
}

// A file larger than any database the builder writes is refused at once,
// without reading it: a sparse file of 4 GB must not hold the first search.
TEST_F(Book, OversizedDatabaseIsRefusedWithoutReadingIt) {
  ::alarm(20);
  {
    std::FILE* f = std::fopen("huge.bin", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(::ftruncate(fileno(f), 4LL << 30), 0);  // sparse: no blocks written
    std::fclose(f);
  }
  r200::book_path = "huge.bin";
  {
    vp::output_capture cap;
    EXPECT_FALSE(engine->book.book_open());
    EXPECT_EQ(cap.out,
              "opening database too large: 268435456 records, at most 16777216\n"
              "error opening database: huge.bin\n");
  }
  {
    // The choice goes on as without a database: a miss, then the search.
    vp::output_capture cap;
    bool ok = true;
    choose(0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(engine->book_misses, 1);
  }
  ::alarm(0);

  // The limit itself: a file of max_records records is taken, one more is not.
  engine->book.max_records = 3;
  write_records("three.bin", {rec(1, 1, 1, 0, 0), rec(2, 1, 1, 0, 0), rec(3, 1, 1, 0, 0)}, "tail");
  EXPECT_EQ(open_book("three.bin"), "Opening database: 3 moves\n");
  engine->book.book_close();
  write_records("four.bin", {rec(1, 1, 1, 0, 0), rec(2, 1, 1, 0, 0), rec(3, 1, 1, 0, 0), rec(4, 1, 1, 0, 0)});
  r200::book_path = "four.bin";
  vp::output_capture cap;
  EXPECT_FALSE(engine->book.book_open());
  EXPECT_EQ(cap.out, "opening database too large: 4 records, at most 3\nerror opening database: four.bin\n");
}

// A record can name a move that the generator produces but that is not
// legal (a damaged or foreign file, or a key shared by two positions): the
// choice passes it over, whatever its weight, and leaves the position as it
// was.
TEST_F(Book, IllegalCandidatesArePassedOver) {
  struct Case {
    const char* fen;
    std::vector<std::pair<const char*, int>> known;  // move, weight for the side to move
    const char* chosen;                              // nullptr: no move
  };
  const Case cases[] = {
      // 1. e4 d6 2. Bb5+: h7h5 leaves Black in check.
      {"rnbqkbnr/ppp1pppp/3p4/1B6/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 2", {{"h7h5", 100}}, nullptr},
      {"rnbqkbnr/ppp1pppp/3p4/1B6/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 2",
       {{"h7h5", 100}, {"c7c6", 1}},
       "c7c6"},
      // The king has been to e2 and back: no castling right left.
      {"r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w kq - 6 6", {{"e1g1", 100}}, nullptr},
      {"r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w kq - 6 6",
       {{"e1g1", 100}, {"d2d3", 2}},
       "d2d3"},
      // Castling through an attacked square.
      {"4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", {{"e1g1", 100}, {"h1h2", 3}}, "h1h2"},
      // A pinned knight.
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", {{"e2c3", 100}, {"e1d1", 1}}, "e1d1"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->pos->set_board(c.fen)) << c.fen;
    const bool white_to_move = engine->pos->side == r200::white;
    std::vector<book_record> records;
    for (const auto& [text, weight] : c.known)
      records.push_back(white_to_move ? rec(key_of(text), weight, weight, 0, 0)
                                      : rec(key_of(text), weight, 0, weight, 0));
    engine->book.book_close();
    write_records("book.bin", records);
    open_book("book.bin");
    engine->book_misses = 0;
    const u64 key = engine->pos->hash_key;
    const u64 occupied = engine->pos->occupied;
    const auto rights = engine->pos->castle_rights;
    for (int draw : {0, 1, 50, 99, 100, 12345}) {
      bool ok = false;
      const move_word m = choose(draw, &ok);
      EXPECT_EQ(ok, c.chosen != nullptr) << c.fen << " draw " << draw;
      if (c.chosen) {
        EXPECT_EQ(r200::move_text(m), c.chosen) << c.fen << " draw " << draw;
      }
      EXPECT_EQ(engine->pos->hash_key, key) << c.fen;
      EXPECT_EQ(engine->pos->compute_hash_key(), key) << c.fen;
      EXPECT_EQ(engine->pos->occupied, occupied) << c.fen;
      EXPECT_EQ(engine->pos->castle_rights, rights) << c.fen;
    }
    // Only illegal moves known: a miss at every call, as with no move known.
    EXPECT_EQ(engine->book_misses, c.chosen ? 0 : 6) << c.fen;
  }
}

// The legality rule is one routine for both forms of make and unmake: the
// 2.00 position (with an undo record) and that of 1.94a and older.
TEST(BookLegality, BothPositionFormsRunTheLookupForLegalMovesOnly) {
  vesk::core::init_masks();
  const char* const fen = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";  // the knight is pinned
  struct Case {
    const char* move;
    bool legal;
  };
  const Case cases[] = {{"e2c3", false}, {"e2g1", false}, {"e1d1", true}, {"e1f2", true}};

  r200::chess e200;
  ASSERT_TRUE(e200.pos->set_board(fen));
  vesk::r194a::chess e194;
  ASSERT_TRUE(vesk::r194a::set_position(e194, fen));
  vesk::r161_194a::move_stack stack(256);
  vesk::r161_194a::gen_all(&stack, e194.pos, static_cast<int>(e194.pos->side), 0);
  r200::move_list list;
  e200.tables->gen_captures(e200.pos, &list);
  e200.tables->gen_quiets(e200.pos, &list);

  for (const Case& c : cases) {
    // 2.00
    move_word m200 = 0;
    for (int i = 0; i < list.count; ++i)
      if (r200::move_text(list.move[i]) == c.move) m200 = list.move[i];
    ASSERT_NE(m200, 0u) << c.move;
    const u64 key200 = e200.pos->hash_key;
    int runs = 0;
    u64 seen = 0;
    EXPECT_EQ(vesk::core::with_legal_book_move(*e200.pos, m200, [&] {
                ++runs;
                seen = e200.pos->hash_key;
              }),
              c.legal)
        << c.move;
    EXPECT_EQ(runs, c.legal ? 1 : 0) << c.move;
    if (c.legal) {
      EXPECT_NE(seen, key200) << c.move;  // the lookup sees the move made
    }
    EXPECT_EQ(e200.pos->hash_key, key200) << c.move;
    // 1.94a
    vesk::r161_194a::move_word m194 = 0;
    for (int i = 0; i < stack.last(0); ++i)
      if (vesk::r161_194a::move_text(stack.moves[i].move) == c.move) m194 = stack.moves[i].move;
    ASSERT_NE(m194, 0u) << c.move;
    const u64 key194 = e194.pos->hash_key;
    const int ply194 = e194.pos->ply;
    runs = 0;
    EXPECT_EQ(vesk::core::with_legal_book_move(*e194.pos, m194, [&] {
                ++runs;
                seen = e194.pos->hash_key;
              }),
              c.legal)
        << c.move;
    EXPECT_EQ(runs, c.legal ? 1 : 0) << c.move;
    if (c.legal) {
      EXPECT_NE(seen, key194) << c.move;
    }
    EXPECT_EQ(e194.pos->hash_key, key194) << c.move;
    EXPECT_EQ(e194.pos->ply, ply194) << c.move;
  }
}

// The book file of 1.94a (and 1.73 to 1.85): a name that is no regular file,
// or a file larger than any book the builder writes, is a missing book.
TEST(R194aBookFileNames, NoRegularFileOrOversizedIsMissingAndTheLoadedBookStays) {
  vesk::testing::temp_dir tmp("vesk-bok");
  tmp.enter();
  {
    std::FILE* f = std::fopen("good.bok", "wb");
    ASSERT_NE(f, nullptr);
    const unsigned char record[24] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 0};
    std::fwrite(record, 1, sizeof record, f);
    std::fclose(f);
    f = std::fopen("huge.bok", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(::ftruncate(fileno(f), 4LL << 30), 0);  // sparse
    std::fclose(f);
  }
  ASSERT_EQ(::mkfifo("fifo.bok", 0600), 0);
  fs::create_directory("dir.bok");
  fs::create_symlink("/dev/zero", "zero.bok");
  ::alarm(20);
  vesk::r161_194a::book_move_record* records = nullptr;
  vesk::core::i32 count = 0;
  {
    vp::output_capture cap;
    ASSERT_EQ(vesk::r161_194a::load_book_file("good.bok", vesk::r161_194a::book_messages::r194a, records, count), 1);
  }
  for (const std::string name : {"fifo.bok", "dir.bok", "zero.bok", "huge.bok"}) {
    for (const auto messages : {vesk::r161_194a::book_messages::r194a, vesk::r161_194a::book_messages::r173_to_r185}) {
      vp::output_capture cap;
      EXPECT_EQ(vesk::r161_194a::load_book_file(name.c_str(), messages, records, count), 0) << name;
      std::string want = messages == vesk::r161_194a::book_messages::r194a
                             ? "\"" + name + "\" not found.\n"
                             : "Opening binary file \"" + name + "\" not found\n";
      if (name == "huge.bok") want = "book file \"huge.bok\" too large: 178956970 records, at most 5242880\n" + want;
      EXPECT_EQ(cap.err, want) << name;
      EXPECT_EQ(cap.out, "") << name;
      EXPECT_EQ(count, 1) << name;
      EXPECT_EQ(vesk::r161_194a::probe_book(records, count, 1, 2), 7) << name;
    }
  }
  ::alarm(0);
  delete[] records;
}

TEST_F(Book, OpenIsDoneOnceAndCloseForgets) {
  write_records("book.bin", {rec(5, 1, 1, 0, 0)});
  EXPECT_EQ(open_book("book.bin"), "Opening database: 1 moves\n");
  {
    vp::output_capture cap;
    EXPECT_TRUE(engine->book.book_open());
    EXPECT_EQ(cap.out, "");
  }
  engine->book.book_close();
  EXPECT_FALSE(engine->book.is_open());
  // The first probe opens the database itself.
  vp::output_capture cap;
  book_record r;
  r.key = 5;
  EXPECT_TRUE(engine->book.book_probe(&r));
  EXPECT_EQ(cap.out, "Opening database: 1 moves\n");
}

TEST_F(Book, ChoiceFollowsWinsAndDrawsOfTheSideToMove) {
  // Root moves are looked up in generation order: d2d4 comes before e2e4.
  write_records("book.bin", {
                                rec(key_of("e2e4"), 100, 30, 60, 10),  // weight 40 for White
                                rec(key_of("d2d4"), 100, 50, 40, 10),  // weight 60
                                rec(key_of("e2e3"), 100, 0, 100, 0),   // weight 0: never chosen
                                rec(12345, 1, 1, 0, 0),                // another position
                            });
  open_book("book.bin");
  struct Case {
    int draw;
    const char* move;
  };
  const Case cases[] = {{0, "d2d4"}, {59, "d2d4"}, {60, "e2e4"}, {99, "e2e4"}, {100, "d2d4"}, {1059, "d2d4"},
                        {1060, "e2e4"}};
  for (const Case& c : cases) {
    bool ok = false;
    const move_word m = choose(c.draw, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r200::move_text(m), c.move) << "draw " << c.draw;
  }
  EXPECT_EQ(engine->book_misses, 0);
}

TEST_F(Book, BlackToMoveWeighsBlackWins) {
  ASSERT_NE(engine->play("e2e4"), 0u);
  write_records("book.bin", {
                                rec(key_of("e7e5"), 100, 90, 10, 0),  // weight 10
                                rec(key_of("c7c5"), 100, 0, 80, 10),  // weight 90
                            });
  open_book("book.bin");
  // c7c5 comes before e7e5 in generation order: percents 90 and 10.
  for (int draw : {0, 89}) {
    bool ok = false;
    EXPECT_EQ(r200::move_text(choose(draw, &ok)), "c7c5") << draw;
    EXPECT_TRUE(ok);
  }
  bool ok = false;
  EXPECT_EQ(r200::move_text(choose(90, &ok)), "e7e5");
  EXPECT_TRUE(ok);
}

TEST_F(Book, MissesCountOnlyWhenNoMoveIsKnown) {
  write_records("book.bin", {rec(key_of("g1f3"), 10, 0, 10, 0)});  // known, weight 0
  open_book("book.bin");
  bool ok = true;
  choose(0, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(engine->book_misses, 0);
  // After 1. e4 nothing is known.
  ASSERT_NE(engine->play("e2e4"), 0u);
  for (int i = 1; i <= 3; ++i) {
    choose(0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(engine->book_misses, i);
  }
}

TEST_F(Book, MissingDatabaseCountsAMissPerSearch) {
  r200::book_path = "nothing.bin";
  vp::output_capture cap;
  bool ok = true;
  choose(0, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(engine->book_misses, 1);
  EXPECT_NE(cap.out.find("error opening database: nothing.bin\n"), std::string::npos);
}

TEST(BookTable, CapacityAllocationAndClear) {
  r200::opening_book book;
  EXPECT_FALSE(book.book_alloc());  // no capacity
  book.book_set_capacity(4);
  {
    vp::output_capture cap;
    ASSERT_TRUE(book.book_alloc());
    EXPECT_EQ(cap.out, "New opening datafile.\nProcessing PGN file...\n");
  }
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(book.records[i].key, 0u);
  book.records[2].key = 9;
  book.records[2].games = 3;
  book.book_clear();
  EXPECT_EQ(book.records[2].key, 0u);
  EXPECT_EQ(book.records[2].games, 0);
  book.book_set_capacity(8);
  EXPECT_EQ(book.records, nullptr);
  EXPECT_EQ(book.capacity, 8u);
}

}  // namespace
