// Release 1.94a: hash tables, material table, evaluation, search, book file
// and search driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "releases/r200/position.h"
#include "core/fen.h"
#include "protocol/line_io.h"
#include "core/polling.h"
#include "core/tables.h"
#include "platform/input.h"
#include "platform/output.h"
#include "releases/r194a/book.h"
#include "releases/r194a/chess.h"
#include "releases/r194a/eval.h"
#include "releases/r194a/hash_table.h"
#include "releases/r194a/material.h"
#include "releases/r194a/ordering.h"
#include "releases/r194a/search.h"
#include "releases/r200/eval.h"
#include "core/hash_table.h"
#include "core/material.h"
#include "core/search_state.h"
#include "release_search.h"
#include "temp_dir.h"

namespace {

namespace r = vesk::r194a;
namespace fs = std::filesystem;
using vesk::core::i32;
using vesk::core::u32;
using vesk::core::u8;
using vesk::core::u64;
using vesk::core::win_verdict;

// A middlegame with many captures and both sides' castling rights intact, White to move. Tests use
// it when they need a tree big enough to be interrupted or a position from phases 0 and 1.
const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Everything of release 1.94a a search touches, fresh: small tables, no
// book, quiet output under UCI.
class R194aSearch : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE leaves by a plain return. The streamed FEN tells which
  // position was refused.
  void set(const char* fen) { ASSERT_TRUE(r::set_position(*engine, fen)) << fen; }
  r::move_word search_depth(int depth) { return rel.search_depth(depth); }
  r::position& pos() { return *engine->pos; }
  // The generated move with this coordinate text, or 0.
  r::move_word find_move(const std::string& text) {
    // A fresh stack generated at ply 0, so the lookup leaves the engine's own move lists alone.
    r::move_stack st(r::max_moves);
    r::gen_all(&st, engine->pos, static_cast<int>(pos().side), 0);
    for (int i = 0; i < st.last(0); ++i)
      if (r::move_text(st.moves[i].move) == text) return st.moves[i].move;
    // The value 0 stands for no move, so callers must check for it before playing the result.
    return 0;
  }
  // The book key of the position after the move.
  u64 key_after(const std::string& text) {
    // The move is played on the engine's real position and taken back, so later calls start from
    // the same place. Key and side are both read between the two steps, because book_key depends
    // on the side to move.
    const r::move_word m = find_move(text);
    EXPECT_NE(m, 0u) << text;
    EXPECT_TRUE(pos().make_move(m));
    const u64 k = r::book_key(pos().hash_key, pos().side);
    pos().unmake_move();
    return k;
  }

  // Declared ahead of the references below, which bind to its members, because members are
  // initialised in declaration order.
  vesk::testing::release_194a rel;
  std::unique_ptr<r::chess>& engine = rel.engine;
  std::string& out = rel.out;
  std::string& err = rel.err;
};

using vesk::testing::temp_dir;

// Writes the records back to back, 24 bytes each, with no header. A nonzero extra_bytes adds
// filler, so that the file can end in the middle of a record. The stream closes on return, which
// means the file is complete before a test loads it.
void write_book(const std::string& path, const std::vector<vesk::r161_194a::book_move_record>& recs,
                size_t extra_bytes = 0) {
  std::ofstream f(path, std::ios::binary);
  for (const auto& rec : recs) {
    unsigned char b[24];
    r::encode_book_record(rec, b);
    f.write(reinterpret_cast<const char*>(b), 24);
  }
  for (size_t i = 0; i < extra_bytes; ++i) f.put('\x55');
}

// ==================================================================== hash tables

TEST(R194aHash, EntryWordPacksBoundDepthScoreSignAndAge) {
  // The expected word is the sum of 4 for the bound, 1 << 4 for the depth, 1234 << 11 for the size
  // of the score, bit 27 for its minus sign and 3 << 28 for the age. The score is kept as sign and
  // magnitude, not as two's complement.
  EXPECT_EQ(r::pack_hash_word(4, 1, -1234, 3), 0x38269014u);
  const r::hash_entry e{0, 0, 0, r::pack_hash_word(4, 1, -1234, 3)};
  EXPECT_EQ(e.bound(), 4u);
  EXPECT_EQ(e.depth(), 1u);
  EXPECT_EQ(e.score(), -1234);
  EXPECT_EQ(e.age(), 3u);
  // Depth 63 fills its six bits and age 7 its three, with a score near the mate limit between
  // them, so a field that spilled into its neighbour would show here.
  const r::hash_entry mate{0, 0, 0, r::pack_hash_word(8, 63, 29990, 7)};
  EXPECT_EQ(mate.score(), 29990);
  EXPECT_EQ(mate.depth(), 63u);
  EXPECT_EQ(mate.age(), 7u);
}

// The rows fit the search number divided by 3, cut to three bits, with 0 raised to 1. Search 8
// gives 2 and search 21 gives 7. Search 24 gives 8, which wraps to 0 and becomes 1, while search
// 27 gives 9 and wraps to 1 directly.
TEST(R194aHash, AgeChangesEveryThirdSearch) {
  struct row {
    int search;
    u32 age;
  } rows[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2},  {7, 2},
              {8, 2}, {9, 3}, {21, 7}, {22, 7}, {23, 7}, {24, 1}, {27, 1}};
  r::hash_table t;
  int done = 0;
  for (const auto& rw : rows) {
    // The table can only be advanced, so the rows must stay in ascending order of search number.
    while (done < rw.search) {
      t.next_search();
      ++done;
    }
    EXPECT_EQ(t.hash_age, rw.age) << "search " << rw.search;
  }
  // The 16-bit counter wraps to 1, never 0.
  t.search_counter = 0xFFFF;
  t.next_search();
  EXPECT_EQ(t.search_counter, 1);
  EXPECT_EQ(t.hash_age, 1u);
}

class R194aHashTable : public ::testing::Test {
 protected:
  // One search is started so that stores carry age 1, which the replacement tests compare against.
  // Age 1 lasts through search 5, so a test has to advance several searches to make an entry old.
  void SetUp() override {
    ASSERT_TRUE(t.set_hash_size(8));
    t.next_search();  // age 1
  }
  // These two look straight into the slot a key maps to, without a probe, so a test can tell which
  // tier holds an entry and leave the counters untouched. Masking works as a modulo because the
  // tier sizes are powers of two.
  r::hash_entry& tier1(u64 key, u32 side) { return t.tier1[r::table_key(key, side) & t.tier1_mask]; }
  r::hash_entry& tier2(u64 key, u32 side) { return t.tier2[r::table_key(key, side) & t.tier2_mask]; }
  r::hash_table t;
};

TEST_F(R194aHashTable, SizesAndPawnTables) {
  EXPECT_EQ(t.tier1_size, 262144u);
  EXPECT_EQ(t.tier2_size, 131072u);
  EXPECT_EQ(t.pawn_size, 2048u);
  // The pawn table does not grow with the requested size: 64 gives the same 2048 entries as 8.
  EXPECT_EQ(r::hash_table::layout_for(64).pawn_size, 2048u);
}

TEST_F(R194aHashTable, KeyIsTheLowWordComplementedForBlack) {
  const u64 key = 0x123456789ABCDEF0ULL;
  // The arguments are key, side (1 is White), ply, depth in 256ths of a ply, bound, score and
  // move. Depth 512 is therefore two plies.
  t.store_hash(key, 1, 0, 512, r::hash_exact, 40, 77);
  EXPECT_EQ(tier1(key, 1).key, 0x9ABCDEF0u);
  EXPECT_EQ(tier1(key, 1).zero, 0u);
  i32 score = 0;
  // Starts at a value that is not 0, so the checks below show the probe writing it.
  u32 move = 1;
  EXPECT_EQ(t.probe_hash(key, 1, 0, 512, -100, 100, &score, &move), r::hash_exact);
  EXPECT_EQ(score, 40);
  EXPECT_EQ(move, 77u);
  // Black to move: the complemented word, another entry.
  score = 5;
  // The two sides of one position land in different slots. With 18 mask bits White's word
  // 0x9ABCDEF0 goes to 0x0DEF0, and Black's complement 0x6543210F goes to 0x3210F. The probe
  // clears the move when the slot holds another key.
  EXPECT_EQ(t.probe_hash(key, 0, 0, 512, -100, 100, &score, &move), r::hash_miss);
  EXPECT_EQ(move, 0u);
  EXPECT_EQ(score, 5);  // written only with an answer
  t.store_hash(key, 0, 0, 512, r::hash_exact, -40, 88);
  EXPECT_EQ(tier1(key, 0).key, ~0x9ABCDEF0u);
  EXPECT_EQ(t.probe_hash(key, 0, 0, 512, -100, 100, &score, &move), r::hash_exact);
  EXPECT_EQ(score, -40);
  EXPECT_EQ(move, 88u);
  // Only 32 bits are compared: a key with other high bits is the same entry.
  EXPECT_EQ(t.probe_hash(key ^ 0xFFFF000000000000ULL, 1, 0, 512, -100, 100, &score, &move),
            r::hash_exact);
  EXPECT_EQ(move, 77u);
}

TEST_F(R194aHashTable, DepthInWholePliesAndBoundTests) {
  const u64 key = 0x42;
  // Depth is cut to whole plies on storing: 383 / 256 leaves 1.
  t.store_hash(key, 1, 0, 383, r::hash_upper, -30, 5);
  EXPECT_EQ(tier1(key, 1).depth(), 1u);
  i32 score = 0;
  u32 move = 0;
  // 300 is 1 ply too: deep enough.  An upper bound answers when alpha >= score.
  EXPECT_EQ(t.probe_hash(key, 1, 0, 300, -30, 100, &score, &move), r::hash_upper);
  EXPECT_EQ(score, -30);
  // Alpha is now below the stored upper bound of -30, so the true score could still lie inside the
  // window and the entry cannot answer. Its move is still handed back for ordering.
  EXPECT_EQ(t.probe_hash(key, 1, 0, 300, -31, 100, &score, &move), r::hash_miss);
  EXPECT_EQ(move, 5u);
  // Two plies asked: too shallow, the move still comes back.
  move = 0;
  EXPECT_EQ(t.probe_hash(key, 1, 0, 512, -100, 100, &score, &move), r::hash_miss);
  EXPECT_EQ(move, 5u);
  // Same key and same age, so this overwrites the upper bound stored above. A lower bound answers
  // when it reaches beta: 60 does for beta 60 but not for beta 61.
  t.store_hash(key, 1, 0, 768, r::hash_lower, 60, 6);
  EXPECT_EQ(t.probe_hash(key, 1, 0, 768, -100, 60, &score, &move), r::hash_lower);
  EXPECT_EQ(t.probe_hash(key, 1, 0, 768, -100, 61, &score, &move), r::hash_miss);
}

TEST_F(R194aHashTable, MateScoresAreStoredFromTheNode) {
  const u64 key = 0x777;
  // A mate score counts plies from the root, which differ between paths to the same position.
  // Storing at ply 5 turns 29991 into 29996, four plies from this node. Probing at ply 3 takes 3
  // off again and gives 29993. Negative mate scores are shifted the opposite way.
  t.store_hash(key, 1, 5, 512, r::hash_exact, 30000 - 9, 1);
  EXPECT_EQ(tier1(key, 1).score(), 30000 - 4);
  i32 score = 0;
  u32 move = 0;
  EXPECT_EQ(t.probe_hash(key, 1, 3, 512, -100, 100, &score, &move), r::hash_exact);
  EXPECT_EQ(score, 30000 - 7);
  t.store_hash(key, 1, 5, 512, r::hash_exact, -(30000 - 9), 1);
  EXPECT_EQ(t.probe_hash(key, 1, 3, 512, -100, 100, &score, &move), r::hash_exact);
  EXPECT_EQ(score, -(30000 - 7));
}

// The age test runs the other way round from 2.00: an entry of the current
// search always gives way, an older one only to a store at least as deep.
TEST_F(R194aHashTable, StoreReplacesCurrentAgeAndDemotesOtherKeys) {
  // The keys differ by 0x40000, which lies above the tier-1 mask and therefore also above the
  // smaller tier-2 mask. Both keys compete for slot 0x10 in either tier, so each demotion below
  // overwrites whatever tier 2 held there.
  const u64 a = 0x10, b = a + t.tier1_size;  // same tier-1 slot, different keys
  ASSERT_EQ(r::table_key(a, 1) & t.tier1_mask, r::table_key(b, 1) & t.tier1_mask);
  t.store_hash(a, 1, 0, 2560, r::hash_exact, 11, 1);  // 10 plies
  // A copy by value, so the checks below measure the change and do not depend on earlier stores.
  const auto before = t.counters;
  t.store_hash(b, 1, 0, 256, r::hash_exact, 22, 2);  // same age, 1 ply: replaces
  EXPECT_EQ(tier1(b, 1).key, r::table_key(b, 1));
  EXPECT_EQ(tier2(a, 1).key, r::table_key(a, 1));  // demoted
  EXPECT_EQ(tier2(a, 1).move, 1u);
  EXPECT_EQ(t.counters.replacements, before.replacements + 1);
  EXPECT_EQ(t.counters.demotions, before.demotions + 1);
  // The same key again: no demotion.
  t.store_hash(b, 1, 0, 512, r::hash_exact, 23, 3);
  // Overwriting an entry with the same key loses no other position, so nothing moves down to tier
  // 2 and the count stays where it was.
  EXPECT_EQ(t.counters.demotions, before.demotions + 1);

  // A later age: a shallower store goes to tier 2, a deeper one to tier 1.
  t.store_hash(a, 1, 0, 2560, r::hash_exact, 11, 1);  // tier 1 holds a at 10 plies
  while (t.hash_age == 1) t.next_search();
  // Tier 1 holds an entry of age 1 at 10 plies, and the table has moved on to age 2. This store
  // has 2 plies, so it goes to tier 2 and the deep entry stays.
  t.store_hash(b, 1, 0, 512, r::hash_exact, 33, 4);
  EXPECT_EQ(tier1(a, 1).key, r::table_key(a, 1));
  EXPECT_EQ(tier2(b, 1).move, 4u);
  // Equal depth is enough to replace the older entry: 10 plies against 10. The displaced entry
  // drops to the shared tier-2 slot, over the move stored there a moment ago.
  t.store_hash(b, 1, 0, 2560, r::hash_exact, 44, 5);
  EXPECT_EQ(tier1(b, 1).move, 5u);
  EXPECT_EQ(tier2(a, 1).move, 1u);
}

TEST_F(R194aHashTable, CountersAndClearing) {
  t.store_hash(1, 1, 0, 512, r::hash_exact, 0, 1);
  i32 score;
  u32 move;
  t.probe_hash(1, 1, 0, 512, -1, 1, &score, &move);
  // Key 2 was not stored, so this counts as a probe but not as a hit.
  t.probe_hash(2, 1, 0, 512, -1, 1, &score, &move);
  EXPECT_EQ(t.counters.stores, 1u);
  EXPECT_EQ(t.counters.probes, 2u);
  EXPECT_EQ(t.counters.hits, 1u);
  // Clearing empties the entries and counters but keeps the age, so the search numbering runs on.
  const u8 age = t.hash_age;
  t.clear_hash();
  EXPECT_EQ(t.counters.probes, 0u);
  EXPECT_EQ(t.counters.stores, 0u);
  EXPECT_EQ(t.hash_age, age);
  // Depth 0 is asked and the stored bound was exact, so an entry that had survived the clearing
  // would have answered. A miss proves that it is gone.
  EXPECT_EQ(t.probe_hash(1, 1, 0, 0, -1, 1, &score, &move), r::hash_miss);
}

// ==================================================================== material table

struct verdict_row {
  // Class 0 is a dead draw, 1 means White's side can win, 2 means Black's side can, and 3 is
  // unknown. The draw flag is separate: 2.00 gives many drawish balances class 3 with the flag
  // set, where 1.94a gives class 0.
  const char* fen;
  int r194a_class;
  bool r194a_flag;
  int r200_class;
  bool r200_flag;
};

// Each row is run through both classifiers, so it pins the 1.94a verdict and at the same time
// records whether 2.00 agrees. Changing one release's rule without the other shows up in its own
// pair of columns.
TEST(R194aMaterial, VerdictsAndWhereTheyDifferFrom200) {
  vesk::core::init_masks();
  const verdict_row rows[] = {
      // Drawish balances are dead draws.
      {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", 0, true, 3, true},
      {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 0, true, 3, true},
      {"4k3/8/8/8/8/8/3P4/2n1K3 w - - 0 1", 0, true, 3, true},          // pawn v minor
      {"4k3/8/1n6/8/8/8/3P4/2N1K3 w - - 0 1", 0, true, 3, true},        // minor+pawn v minor
      {"4k3/8/1r6/8/8/8/3P4/2N1K3 w - - 0 1", 0, true, 3, true},        // minor+pawn v rook
      {"2n1k3/8/8/8/8/8/3P4/3RK3 w - - 0 1", 0, true, 3, true},         // rook+pawn v minor
      {"3rk3/8/8/8/8/8/8/2NRK3 w - - 0 1", 0, true, 3, true},           // R+N v R
      {"3rk1n1/8/8/8/8/8/8/2BRK3 w - - 0 1", 0, true, 3, true},         // R+B v R+N
      // A lone Black pawn with a rook about: no longer recognised.
      {"2r1k3/8/8/8/8/8/3p4/2N1K3 w - - 0 1", 3, false, 3, true},       // black R+P v N
      {"2n1k3/8/8/8/8/8/3p4/3RK3 w - - 0 1", 3, false, 3, true},        // R v black N+P
      {"2q1k3/8/8/8/8/8/3p4/2N1K3 w - - 0 1", 3, false, 3, false},      // black Q+P v N
      // ... but still in minor-piece endings.
      {"4k3/8/8/8/8/8/3p4/2N1K3 w - - 0 1", 0, true, 3, true},          // minor v pawn
      {"2n1k3/8/8/8/8/8/3p4/2N1K3 w - - 0 1", 0, true, 3, true},        // minor v minor+pawn
      {"2n1k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 2, false, 2, false},        // minor+pawn v bare king
      {"4k3/8/8/8/8/8/3P4/2N1K3 w - - 0 1", 1, false, 1, false},
      // Rook and bishop against rook: the bishop's side can win.
      {"3rk3/8/8/8/8/8/8/2BRK3 w - - 0 1", 1, false, 3, false},
      {"2brk3/8/8/8/8/8/8/3RK3 w - - 0 1", 2, false, 2, false},
      // Unchanged rules without pawns and majors.
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 1, false, 1, false},
      {"4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1", 0, true, 0, true},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, true, 0, true},
      {"3qk3/8/8/8/8/8/8/3RK3 w - - 0 1", 3, false, 3, false},
      // Phases 0 and 1: always unknown.
      {vesk::core::start_fen, 3, false, 3, false},
  };
  for (const auto& row : rows) {
    // Each release has its own position type, so the same FEN is set up twice.
    r::position p;
    ASSERT_TRUE(p.set_board(row.fen)) << row.fen;
    vesk::r200::position q;
    ASSERT_TRUE(q.set_board(row.fen)) << row.fen;
    const win_verdict v = r::classify_material(p);
    const win_verdict w = vesk::r200::classify_material(q);
    // The four checks do not stop the loop, so a single run lists every row that disagrees.
    EXPECT_EQ(v.win_class, row.r194a_class) << row.fen;
    EXPECT_EQ(v.draw_flag, row.r194a_flag) << row.fen;
    EXPECT_EQ(w.win_class, row.r200_class) << row.fen;
    EXPECT_EQ(w.draw_flag, row.r200_flag) << row.fen;
  }
}

class R194aMaterialTable : public ::testing::Test {
 protected:
  // The material table and win_stats are shared by the whole namespace, not owned by a position.
  // Each test builds a new table of 512 entries here, and TearDown resets it so that no counts
  // pass to the next test.
  void SetUp() override {
    vesk::core::init_masks();
    r::init_win_table();
    r::alloc_win_table(512);
  }
  void TearDown() override { r::reset_win_table(); }
};

TEST_F(R194aMaterialTable, StatisticsLine) {
  // With no probes yet the rates have nothing to divide by, and they must print as 0.0.
  EXPECT_EQ(r::win_table_statistics_text(), "win table full = 0.0 hit = 0.0 collision = 0.0\n");
  // The counters are set by hand to get known percentages: 100 filled of 512 entries is 19.53,
  // printed as 19.5, and 900 hits in 1000 probes is 90.0.
  r::win_stats.win_probes = 1000;
  r::win_stats.win_hits = 900;
  r::win_stats.win_stores = 100;
  r::win_stats.win_filled = 100;
  std::string out;
  vesk::platform::set_output_capture(&out, &out);
  r::print_win_table_statistics();
  // The capture holds a pointer to the local string, so it must be ended before that string goes
  // out of scope.
  vesk::platform::set_output_capture(nullptr, nullptr);
  EXPECT_EQ(out, "win table full = 19.5 hit = 90.0 collision = 0.0\n");
  r::clear_win_table();
  EXPECT_EQ(r::win_stats.win_probes, 0u);
  EXPECT_EQ(r::win_table_statistics_text(), "win table full = 0.0 hit = 0.0 collision = 0.0\n");
}

TEST_F(R194aMaterialTable, ProbesCountHitsStoresAndCollisions) {
  r::position a, b;
  ASSERT_TRUE(a.set_board("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1"));
  ASSERT_TRUE(b.set_board(vesk::core::start_fen));
  // The first probe misses, classifies the position and stores the verdict. The second finds it,
  // which gives two probes, one hit and one store.
  EXPECT_EQ(r::probe_win_table(a).win_class, 0);
  EXPECT_EQ(r::probe_win_table(a).win_class, 0);
  EXPECT_EQ(r::win_stats.win_probes, 2u);
  EXPECT_EQ(r::win_stats.win_hits, 1u);
  EXPECT_EQ(r::win_stats.win_stores, 1u);
  EXPECT_EQ(r::win_stats.win_filled, 1u);
  // Another signature on the same slot with another check word: a collision.
  b.material_key = (a.material_key & 0xFFFFFFFFULL) | (~a.material_key & 0xFFFFFFFF00000000ULL);
  // The forged key keeps the low word of the first position, which picks the slot, and inverts the
  // high word, which is the check. Class 3 shows that the probe classified the position afresh and
  // did not return the stored 0. The slot was already in use, so win_filled stays at 1.
  EXPECT_EQ(r::probe_win_table(b).win_class, 3);
  EXPECT_EQ(r::win_stats.win_collisions, 1u);
  // An empty entry whose check word happens to equal the key's high word is a miss.
  r::position c;
  ASSERT_TRUE(c.set_board("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1"));
  c.material_key = (a.material_key + 1) & 0xFFFFFFFFULL;  // high word 0, like an empty entry
  const auto stores = r::win_stats.win_stores;
  // The verdict alone could not show whether this was a miss, because class 0 may come from either
  // path. The extra store and the second filled slot do.
  EXPECT_EQ(r::probe_win_table(c).win_class, 0);
  EXPECT_EQ(r::win_stats.win_stores, stores + 1);
  EXPECT_EQ(r::win_stats.win_filled, 2u);
}

// ==================================================================== evaluation

TEST_F(R194aSearch, EvaluationOfDeadDrawsAndWinnableEndings) {
  set("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1");
  // The window is wider than any score here, so no early return can stand in for the recognised
  // draw.
  EXPECT_EQ(r::evaluate(pos(), -50000, 50000), 0);
  set("3rk3/8/8/8/8/8/8/2NRK3 b - - 0 1");
  EXPECT_EQ(r::evaluate(pos(), -50000, 50000), 0);
  // A winnable ending (class 1) is the plain sum of the terms, with no pull.
  for (const char* fen : {"4k3/8/8/8/8/8/3P4/2N1K3 w - - 0 1", "4k3/8/8/8/8/8/3P4/2N1K3 b - - 0 1"}) {
    set(fen);
    // Index 1 is White and index 0 is Black, so the terms add up from White's point of view.
    const i32 material = pos().material_evaluation[1] - pos().material_evaluation[0];
    // Evaluated in a statement of its own because C++ leaves the order of calls inside one sum
    // open. This way the pawn term is computed ahead of the others.
    const i32 pawns = r::eval_pawns(pos());
    const i32 sum = material + pawns + r::eval_king_safety(pos()) + r::eval_pieces(pos()) +
                    r::eval_passers_endgame(pos());
    // evaluate answers for the side to move, so White's sum is negated when Black is to move.
    EXPECT_EQ(r::evaluate(pos(), -50000, 50000), pos().side == 1 ? sum : -sum) << fen;
  }
}

// In phases 0 and 1 both releases recognise nothing, so their evaluations
// agree term for term, early return included.
TEST(R194aEval, EqualsRelease200InPhasesZeroAndOne) {
  vesk::core::init_masks();
  vesk::core::build_attack_tables();
  const char* fens[] = {
      vesk::core::start_fen,
      kiwipete,
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4",
      "rnbqkbnr/ppp2ppp/8/3pp3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3",
      "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 w - - 0 10",
      "2r2rk1/1bqnbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 13",
      "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 7",
      "3r1rk1/p4ppp/1qn1p3/2bpP3/8/2PB1N2/P1Q2PPP/R4RK1 b - - 0 16",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
  };
  // One window too wide to cut anything, one around zero, and two narrow ones far above and far
  // below a balanced score. The last two exercise the early return on either side, where both
  // releases must give the same early value and not just the same full sum.
  const struct {
    i32 alpha, beta;
  } windows[] = {{-50000, 50000}, {-20, 20}, {600, 601}, {-900, -899}};
  // Each release keeps its own evaluation state, pawn hash and material table, so both sets are
  // reset and allocated. The two material tables differ in size, which must not affect the scores.
  vesk::r200::reset_eval_state();
  vesk::r200::set_hash_size(8);
  vesk::r200::init_win_table();
  vesk::r200::alloc_win_table(1024);
  r::reset_eval_state();
  r::set_hash_size(8);
  r::init_win_table();
  r::alloc_win_table(512);
  for (int round = 0; round < 2; ++round) {  // the second round reads the caches
    for (const char* fen : fens) {
      r::position p;
      vesk::r200::position q;
      ASSERT_TRUE(p.set_board(fen)) << fen;
      ASSERT_TRUE(q.set_board(fen)) << fen;
      // Phase 2 is where the material verdicts differ, so a position in that phase would break the
      // equality this test relies on.
      ASSERT_NE(p.phase, 2u) << fen;
      for (const auto& w : windows)
        EXPECT_EQ(r::evaluate(p, w.alpha, w.beta), vesk::r200::evaluate(q, w.alpha, w.beta))
            << fen << " window " << w.alpha << " " << w.beta;
    }
  }
  // Both releases' state is global, so it is reset for the tests that follow.
  vesk::r200::reset_eval_state();
  r::reset_eval_state();
}

// ==================================================================== ordering

TEST(R194aOrdering, SelectionSortAndQuiescenceOrder) {
  r::scored_move m[3] = {{1, 5}, {2, 7}, {3, 7}};
  // Brings the best move of the range 0 to 3 to the front. The later move 3 has the same score of
  // 7 but does not displace move 2, so only a strictly higher score wins.
  r::pick_next_move(m, 0, 3);
  EXPECT_EQ(m[0].move, 2u);  // the first of the equal best
  r::scored_move s[5] = {{1, 1}, {2, 3}, {3, 1}, {4, 3}, {5, 2}};
  r::sort_moves(s, 5);
  // Scores 3, 3, 2, 1, 1: the moves with equal scores come out in their original order.
  const u32 order[5] = {2, 4, 5, 1, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i].move, order[i]) << i;
  // A history count of 0 maps to the bottom of the range. The largest 32-bit count must still map
  // below 3, so that no quiet move overtakes a killer through history.
  EXPECT_EQ(r::history_score(0), -24000);
  EXPECT_LT(r::history_score(0xFFFFFFFFu), 3);  // never past the killers
}

TEST_F(R194aSearch, TacticalScoresAndExchanges) {
  // Pawn takes a pawn defended by a pawn; a rook takes it.
  set("4k3/8/3p4/4p3/3P4/8/8/4KR2 w - - 0 1");
  // The pawn wins a pawn and is retaken by the one on d6, so the exchange is even.
  EXPECT_EQ(r::static_exchange(*engine, vesk::core::square_from_text('d', '4'),
                               vesk::core::square_from_text('e', '5')),
            0);
  set("4k3/8/3p4/4p3/8/8/8/4RK2 w - - 0 1");
  // The rook wins a pawn and is then lost to the d6 pawn, a net of -400.
  EXPECT_EQ(r::static_exchange(*engine, vesk::core::square_from_text('e', '1'),
                               vesk::core::square_from_text('e', '5')),
            -400);
  // Under-promotion without capture: unsafe.
  set("8/P3k3/8/8/8/8/8/4K3 w - - 0 1");
  const r::move_word knight_promo = find_move("a7a8n");
  ASSERT_NE(knight_promo, 0u);
  // The last argument is the ply, which selects the hash move to compare with. No hash move has
  // been set for ply 3 yet, so the promotion gets its small base score of 2 less the 28000
  // penalty.
  EXPECT_EQ(r::score_move(*engine, knight_promo, 3), 2 - 28000);
  // Nothing else changes before the second call, so the jump from -27998 to 32766 comes from the
  // hash move test. That test must come before the penalty.
  engine->hash_moves[3] = knight_promo;
  EXPECT_EQ(r::score_move(*engine, knight_promo, 3), 32766);
}

// ==================================================================== search

TEST_F(R194aSearch, IterationsAndTheirReports) {
  set(vesk::core::start_fen);
  search_depth(3);
  EXPECT_EQ(engine->iteration_count, 3);
  // Iteration n searches n * 256 - 128, so the three depths are 128, 384 and 640, and whole plies
  // give 0, 1 and 2.
  EXPECT_EQ(r::search_vars.result.depth, 2);  // 640 / 256
  // The first iteration reports depth 0, the third 2; thinking lines print one more.
  EXPECT_NE(out.find("info depth 0 seldepth"), std::string::npos) << out;
  EXPECT_NE(out.find("info depth 2 seldepth"), std::string::npos) << out;
  EXPECT_EQ(out.find("info depth 3 seldepth 3 time"), std::string::npos) << out;
  EXPECT_NE(out.find("info depth 3 seldepth 3 score cp"), std::string::npos) << out;
  // The move to ponder on is the second of the principal variation, so at least two must be there
  // before it is read.
  ASSERT_GE(engine->pv_length[0], 2);
  EXPECT_EQ(r::ponder_move(*engine), engine->pv[0][1]);
  // One legal move: extended by half a ply and four iterations only.
  set("7k/8/8/8/8/8/6r1/7K w - - 0 1");
  r::reset_search_state(*engine);
  // The king's one legal move is to take the rook. iterate is called directly, without a depth, so
  // the stop after four iterations comes from the single reply.
  EXPECT_EQ(r::move_text(r::iterate(*engine)), "h1g2");
  EXPECT_EQ(engine->iteration_count, 4);
  EXPECT_EQ(r::search_vars.single_reply, 1);
  set(vesk::core::start_fen);
  search_depth(1);
  // The flag must be worked out again for each position. Left over from the rook ending, it would
  // also cut this search short.
  EXPECT_EQ(r::search_vars.single_reply, 0);
}

TEST_F(R194aSearch, AspirationWindowFollowsTheScore) {
  set(vesk::core::start_fen);
  search_depth(2);
  // The window is centred on the score only if that score is exact, so this is a precondition for
  // the two checks below.
  ASSERT_EQ(r::search_vars.result.bound, r::result_exact);
  const i32 score = r::search_vars.result.score;
  EXPECT_EQ(r::search_vars.next_alpha, score - 200);
  EXPECT_EQ(r::search_vars.next_beta, score + 200);
  // Phase 2 keeps the full window.
  set("8/8/4k3/8/2pK4/8/1P6/8 w - - 0 1");
  search_depth(3);
  // Kings and pawns only, so this is phase 2. A narrow window could keep failing when a promotion
  // changes the score sharply.
  EXPECT_EQ(r::search_vars.next_alpha, -30000);
  EXPECT_EQ(r::search_vars.next_beta, 30000);
}

TEST_F(R194aSearch, ExactEntryEndsAPrincipalVariationNode) {
  set(kiwipete);
  // Key, side, ply and depth are the ones the search below will ask for. The score 123 is
  // arbitrary, so getting it back means that it came from the table.
  r::hash_tables.store_hash(pos().hash_key, pos().side, 1, 1024, r::hash_exact, 123, 0);
  r::search_vars.nodes = 0;
  EXPECT_EQ(r::search(*engine, 1024, 1, -30000, 30000, 0), 123);
  // The full window makes this a principal variation node. A count of 1 shows that it returned
  // before searching any move.
  EXPECT_EQ(r::search_vars.nodes, 1u);
}

TEST_F(R194aSearch, QuiescenceStandsPatInCheck) {
  set("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // Black is mated
  const i32 stand = r::evaluate(pos(), -50000, 50000);
  // Quiescence does not test for mate or check evasions here: it returns the static evaluation,
  // which the last check keeps apart from a mate score.
  EXPECT_EQ(r::qsearch(*engine, -50000, 50000, 1), stand);
  EXPECT_GT(stand, -29000);
}

TEST_F(R194aSearch, StoppedSearchKeepsTheCompletedResult) {
  set(kiwipete);
  search_depth(2);
  auto& s = r::search_vars;
  // Result, variation and store count are copied by value, because the interrupted iteration works
  // on the same globals and the same engine arrays.
  const r::search_result done = s.result;
  const std::vector<r::move_word> pv(engine->pv[0], engine->pv[0] + engine->pv_length[0]);
  const auto stores = r::hash_tables.counters.stores;
  // A stop arrives 30 nodes into the next iteration.
  s.iteration_done = 1;
  s.stop_requested = 1;
  s.poll_countdown = 30;
  // -77777 lies outside the score range of -30000 to 30000, so an abandoned search cannot be
  // mistaken for a real score.
  EXPECT_EQ(r::search_root(*engine, 3 * 256 + 128, -30000, 30000, false), -77777);
  EXPECT_EQ(s.search_stopped, 1);
  EXPECT_EQ(s.result.best_move, done.best_move);
  EXPECT_EQ(s.result.score, done.score);
  EXPECT_EQ(std::vector<r::move_word>(engine->pv[0], engine->pv[0] + engine->pv_length[0]), pv);
  EXPECT_EQ(r::hash_tables.counters.stores, stores);  // nothing stored on the way back
  // Every move on the interrupted path has to be taken back. The key updated move by move must
  // also match one computed afresh from the board.
  EXPECT_EQ(pos().ply, 0);
  EXPECT_EQ(pos().hash_key, pos().compute_hash_key());

  // Through the driver: a limit reached during the first iteration ends the
  // search once that iteration is complete.
  r::reset_search_state(*engine);
  // The hard limit is already passed when the search begins, and polling every 50 nodes makes sure
  // it is noticed during the first iteration. That iteration must still run to its end, so that
  // there is a legal move to return.
  s.limits.time_limited = 1;
  s.limits.soft_limit = 1e9;
  s.limits.hard_limit = 0;
  s.poll_interval = s.poll_countdown = 50;
  const r::move_word m = r::iterate(*engine);
  EXPECT_EQ(engine->iteration_count, 1);
  EXPECT_EQ(s.iteration_done, 1);
  ASSERT_NE(m, 0u);
  EXPECT_NE(find_move(r::move_text(m)), 0u);
  EXPECT_EQ(m, s.result.best_move);
}

// ==================================================================== polling and thinking

TEST_F(R194aSearch, SoftLimitStopsAtAnyMomentIn194a) {
  // One lambda fills both releases' search state, so the different answers below come from the
  // rules and not from the data. The soft limit is over at once and the hard limit far off, while
  // failing_low and a later root move are set as well.
  auto setup = [](vesk::r200::search_state& s) {
    s.limits.time_limited = 1;
    s.limits.soft_limit = 0;
    s.limits.hard_limit = 1e9;
    s.iteration_done = 1;
    s.failing_low = 1;
    s.currmove_index = 3;
  };
  setup(r::search_vars);
  EXPECT_TRUE(r::check_input(*engine));
  EXPECT_EQ(r::search_vars.stop_requested, 1);
  // The 2.00 rules on the same state do not stop.
  vesk::r200::search_state s200;
  setup(s200);
  EXPECT_FALSE(vesk::core::check_input(s200, {}));
  // Until the first iteration is done nothing stops.
  r::reset_search_state(*engine);
  setup(r::search_vars);
  r::search_vars.iteration_done = 0;
  // Even with the soft limit over, the first iteration is protected, since stopping earlier could
  // leave no move to play.
  EXPECT_FALSE(r::check_input(*engine));
}

TEST_F(R194aSearch, ThinkingLinesForBothProtocols) {
  auto& s = r::search_vars;
  // Squares count from a8 as 0, row by row: e2 is 6 * 8 + 4 = 52 and e4 is 36. Depth 4 is printed
  // as 5, because the thinking lines show one more.
  s.result = {r::encode_move(52, 36, 0, 0, 1, 9), -35, 4, r::result_exact};
  s.seldepth = 9;
  // More than 32 bits can hold, so a node count narrowed on its way to the text would print
  // wrongly.
  s.nodes = 5000000000ULL;
  engine->pv[0][0] = s.result.best_move;
  engine->pv[0][1] = r::encode_move(12, 28, 0, 0, 1, 8);
  engine->pv[0][2] = r::encode_move(62, 45, 0, 0, 2, 1);  // beyond pv_length: not printed
  engine->pv_length[0] = 2;
  out.clear();
  r::print_pv(*engine);
  EXPECT_EQ(out, "info depth 5 seldepth 9 score cp -35 time 0 nodes 5000000000 pv e2e4 e7e5\n");
  out.clear();
  r::search_vars.report = vesk::core::report_mode::plain;
  r::print_pv(*engine);
  EXPECT_EQ(out, " 5   -35      0 5000000000 e2e4 e7e5\n");
  // A hundred bytes is more than either line printed above needs, and it is still refused. Callers
  // must offer a larger buffer even for a short variation.
  char small[100];
  EXPECT_FALSE(r::pv_to_string(*engine, small, sizeof small));
}

// ==================================================================== book

TEST(R194aBookRecord, LittleEndianBytes) {
  // Each key byte is different, so a swapped order shows at once. The weight -2 is 0xFFFE in 16
  // bits and is stored as FE, FF at offsets 16 and 17.
  vesk::r161_194a::book_move_record rec{0x0102030405060708ULL, 0xF1F2F3F4F5F6F7F8ULL, -2, {}};
  unsigned char b[24];
  r::encode_book_record(rec, b);
  EXPECT_EQ(b[0], 0x08);
  EXPECT_EQ(b[7], 0x01);
  EXPECT_EQ(b[8], 0xF8);
  EXPECT_EQ(b[16], 0xFE);
  EXPECT_EQ(b[17], 0xFF);
  const auto back = r::decode_book_record(b);
  EXPECT_EQ(back.key_before, rec.key_before);
  EXPECT_EQ(back.key_after, rec.key_after);
  EXPECT_EQ(back.weight, -2);
}

TEST_F(R194aSearch, BookMovePlaysAtOnce) {
  temp_dir dir;
  ASSERT_FALSE(dir.path().empty());
  set(vesk::core::start_fen);
  const u64 before = r::book_key(pos().hash_key, pos().side);
  // With White to move the book key is the complement of the hash key. The main hash table does
  // the reverse and complements for Black, so the two keys cannot be exchanged.
  EXPECT_EQ(before, ~pos().hash_key);
  write_book(dir.file("Vesk194.bok"), {{before, key_after("e2e4"), 10, {}}});
  EXPECT_EQ(r::load_book(*engine, dir.file("Vesk194.bok").c_str()), 1);
  // The miss count is global and three misses switch the book off, so it is cleared before any
  // test that expects a book move.
  r::book_misses = 0;
  r::reset_search_state(*engine);
  out.clear();
  const r::move_word m = r::iterate(*engine);
  EXPECT_EQ(r::move_text(m), "e2e4");
  EXPECT_EQ(out, "");  // no thinking line
  // The variation holds just the book move, which is why there is nothing to ponder on.
  EXPECT_EQ(engine->pv_length[0], 1);
  EXPECT_EQ(r::ponder_move(*engine), 0u);
  EXPECT_EQ(r::search_vars.iteration_done, 1);
  EXPECT_EQ(r::search_vars.result.best_move, m);
  // Analysis does not skip the book.
  r::reset_search_state(*engine);
  r::search_vars.limits.analyse = 1;
  EXPECT_EQ(r::move_text(r::iterate(*engine)), "e2e4");
  // After White's move the book knows nothing: three misses switch it off.
  ASSERT_NE(engine->play("e2e4"), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r::choose_book_move(*engine), 0u);
  EXPECT_EQ(r::book_misses, 3);
  // Cleared again so that the exhausted count does not disable the book for later tests.
  r::book_misses = 0;
  engine->pos->unmake_move();
}

TEST_F(R194aSearch, BookChoiceByWeight) {
  set(vesk::core::start_fen);
  // All six records share this starting key and differ in the key after the move, which is how one
  // position offers several choices.
  const u64 before = r::book_key(pos().hash_key, pos().side);
  const std::vector<std::pair<const char*, int>> moves = {
      {"e2e4", 5}, {"d2d4", 1}, {"g1f3", 4}, {"c2c4", 3}, {"b2b3", 0}, {"g2g3", -7}};
  std::vector<vesk::r161_194a::book_move_record> recs;
  for (const auto& [text, w] : moves)
    recs.push_back({before, key_after(text), static_cast<std::int16_t>(w), {}});
  temp_dir dir;
  write_book(dir.file("Vesk194.bok"), recs);
  ASSERT_EQ(r::load_book(*engine, dir.file("Vesk194.bok").c_str()), 6);
  r::book_misses = 0;
  std::set<std::string> chosen;
  // The last two draws check that a negative or very large random number still leads to a valid
  // candidate.
  for (int draw : {0, 1, 2, 3, 4, 5, -1, 1000001}) {
    r::set_book_random([draw] { return draw; });
    chosen.insert(r::move_text(r::choose_book_move(*engine)));
  }
  // Weights 5, 4 and 3 are eligible. Weight 1 is left out although it is positive, as are 0 and
  // -7.
  EXPECT_EQ(chosen, (std::set<std::string>{"e2e4", "g1f3", "c2c4"}));
  r::set_book_random([] { return 1; });
  // Candidates are ranked by weight, not by file order: draw 1 gives the second heaviest, although
  // it is the third record.
  EXPECT_EQ(r::move_text(r::choose_book_move(*engine)), "g1f3");

  // From the third half-move on the heaviest is always played.
  ASSERT_NE(engine->play("g1f3"), 0u);
  ASSERT_NE(engine->play("g8f6"), 0u);
  ASSERT_EQ(pos().ply, 2);
  // The keys depend on the position, so the records for this test are built after both moves have
  // been played.
  const u64 later = r::book_key(pos().hash_key, pos().side);
  recs.clear();
  const std::vector<std::pair<const char*, int>> later_moves = {
      {"d2d4", 1}, {"e2e4", 5}, {"b1c3", 4}, {"c2c4", 3}};
  for (const auto& [text, w] : later_moves)
    recs.push_back({later, key_after(text), static_cast<std::int16_t>(w), {}});
  write_book(dir.file("later.bok"), recs);
  out.clear();
  ASSERT_EQ(r::load_book(*engine, dir.file("later.bok").c_str()), 4);
  EXPECT_EQ(out, "deleting old book\n");
  for (int draw : {0, 1, 2}) {
    r::set_book_random([draw] { return draw; });
    // Three draws that chose different moves at the start now give the same one. The heaviest
    // record is second in the file, so being first is not what selects it.
    EXPECT_EQ(r::move_text(r::choose_book_move(*engine)), "e2e4");
  }
  EXPECT_EQ(r::book_misses, 0);
}

TEST_F(R194aSearch, BookFileEdges) {
  temp_dir dir;
  // 50 bytes: two whole records, the tail is ignored without a message.
  write_book(dir.file("a.bok"), {{1, 2, 3, {}}, {4, 5, 6, {}}}, 2);
  out.clear();
  EXPECT_EQ(r::load_book(*engine, dir.file("a.bok").c_str()), 2);
  EXPECT_EQ(out, "");
  // A record matches on both keys together. The next probe pairs the key before from one record
  // with the key after from the other and finds nothing, which reads as weight 0.
  EXPECT_EQ(r::probe_book(*engine, 4, 5), 6);
  EXPECT_EQ(r::probe_book(*engine, 4, 2), 0);
  // A missing file: the message, and the loaded book stays.
  err.clear();
  const std::string missing = dir.file("none.bok");
  EXPECT_EQ(r::load_book(*engine, missing.c_str()), 0);
  EXPECT_EQ(err, "\"" + missing + "\" not found.\n");
  // Loading returns 0 for a missing file and for an empty one, so the return value cannot tell
  // them apart. The record count can: a missing file leaves the old book in place.
  EXPECT_EQ(engine->book_record_count, 2);
  // An empty file replaces the book with none.
  write_book(dir.file("empty.bok"), {});
  EXPECT_EQ(r::load_book(*engine, dir.file("empty.bok").c_str()), 0);
  EXPECT_EQ(r::probe_book(*engine, 4, 5), 0);
  // Before any load nothing is found.
  r::chess fresh;
  EXPECT_EQ(r::probe_book(fresh, 4, 5), 0);
  // The other releases' message.
  vesk::r161_194a::book_move_record* recs = nullptr;
  i32 n = 0;
  err.clear();
  EXPECT_EQ(r::load_book_file(missing.c_str(), r::book_messages::r173_to_r185, recs, n), 0);
  EXPECT_EQ(err, "Opening binary file \"" + missing + "\" not found\n");
}

TEST_F(R194aSearch, CreateDialogueBuildsNothing) {
  temp_dir dir;
  write_book(dir.file("Vesk194.bok"), {{1, 2, 3, {}}});
  ASSERT_EQ(r::load_book(*engine, dir.file("Vesk194.bok").c_str()), 1);
  const std::string missing = dir.file("none.pgn");
  // The answers are queued before the call. Depth 3 is raised to 5 moves, which is 10 plies, and 9
  // games is lowered to 5. The blank lines are skipped before "no" is read.
  vesk::platform::set_input_string("3\n9\n\n\nno\n");
  out.clear();
  EXPECT_EQ(r::create_book(*engine, missing.c_str()), -1);
  EXPECT_EQ(out,
            "How many moves deep (min = 5, max = 40)? Max depth = 10 plies\n"
            "Minimum games per move: Minimum games permove = 5\n"
            "Include draw games?(y/n) Draw games are not countered\n"
            "Error opening file: " + missing + "\n");
  // The book that was loaded is gone even though the PGN file could not be opened.
  EXPECT_EQ(engine->book_record_count, 0);

  const std::string pgn = dir.file("games.pgn");
  { std::ofstream(pgn) << "[Event \"x\"]\n\n1. e4 e5 1-0\n"; }
  const auto size_before = fs::file_size(dir.file("Vesk194.bok"));
  // Out of range the other way: 50 is lowered to 40 moves, or 80 plies, with the word after it
  // ignored, and -3 is raised to 1 game.
  vesk::platform::set_input_string("50 apples\n-3\ny\n");
  out.clear();
  // The PGN holds a game, yet the call returns 0 with all counts at zero, and the book file keeps
  // its size.
  EXPECT_EQ(r::create_book(*engine, pgn.c_str()), 0);
  EXPECT_EQ(out,
            "How many moves deep (min = 5, max = 40)? Max depth = 80 plies\n"
            "Minimum games per move: Minimum games permove = 1\n"
            "Include draw games?(y/n) Draw games are countered\n"
            "2) max record reached\ncnt1= 0\ncnt2= 0\ncnt3= 0\ncnt4= 0\n"
            "all_moves = 0\ngood_moves = 0\nbook_moves = 0\n");
  EXPECT_EQ(fs::file_size(dir.file("Vesk194.bok")), size_before);
}

}  // namespace
