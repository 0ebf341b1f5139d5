// Bit scans, sliding-table builders and attack queries of releases 1.61 to 1.77.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "core/bits.h"
#include "core/tables.h"
#include "releases/r161_177/attack_tables.h"
#include "releases/r161_177/attacks.h"
#include "releases/r161_177/bitscan.h"
#include "releases/r177/position.h"

namespace {

namespace r = vesk::r177;
using vesk::core::u64;

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

u64 squares(std::initializer_list<const char*> names) {
  u64 b = 0;
  for (const char* n : names) b |= 1ULL << sq(n);
  return b;
}

TEST(R177BitScan, EmptySingleAndSpreadSets) {
  struct Case {
    u64 set;
    int first, last;
  };
  const Case cases[] = {
      {0, -1, -1},
      {1ULL << 63, 63, 63},
      {1ULL, 0, 0},
      {(1ULL << 5) | (1ULL << 40), 5, 40},
      {0xFFFFFFFFFFFFFFFFULL, 0, 63},
      {0x0000000100000000ULL, 32, 32},
      {0x0000000000008000ULL | 0x0001000000000000ULL, 15, 48},  // chunk edges
      {0x0000000000010000ULL | 0x0000800000000000ULL, 16, 47},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r::first_bit(c.set), c.first) << std::hex << c.set;
    EXPECT_EQ(r::last_bit(c.set), c.last) << std::hex << c.set;
  }
  static_assert(std::is_same_v<decltype(r::first_bit(u64{})), std::int16_t>);
  static_assert(std::is_same_v<decltype(r::last_bit(u64{})), std::int16_t>);
}

TEST(R177BitScan, TablesAndScansAgreeWithTheProcessorsBitCounts) {
  EXPECT_EQ(r::first_bit_table[0], -49);
  EXPECT_EQ(r::last_bit_table[0], -1);
  EXPECT_EQ(r::first_bit_table[0x8001], 0);
  EXPECT_EQ(r::last_bit_table[0x8001], 15);
  for (unsigned v = 1; v < 65536; ++v) {
    ASSERT_EQ(r::first_bit_table[v], __builtin_ctz(v)) << v;
    ASSERT_EQ(r::last_bit_table[v], 31 - __builtin_clz(v)) << v;
  }
  // The scans answer what the tables give chunk by chunk (an empty set -1).
  const auto by_table_first = [](u64 b) {
    for (int c = 0; c < 4; ++c)
      if (const unsigned v = (b >> (16 * c)) & 0xFFFF) return r::first_bit_table[v] + 16 * c;
    return r::first_bit_table[0] + 48;
  };
  const auto by_table_last = [](u64 b) {
    for (int c = 3; c >= 0; --c)
      if (const unsigned v = (b >> (16 * c)) & 0xFFFF) return r::last_bit_table[v] + 16 * c;
    return static_cast<int>(r::last_bit_table[0]);
  };
  EXPECT_EQ(r::first_bit(u64{0}), by_table_first(0));
  EXPECT_EQ(r::last_bit(u64{0}), by_table_last(0));
  std::mt19937_64 rng(177);
  for (int i = 0; i < 100000; ++i) {
    // Sparse and dense sets, so every chunk is the deciding one now and then.
    u64 b = rng();
    for (int k = rng() % 4; k > 0; --k) b &= rng();
    ASSERT_EQ(r::first_bit(b), by_table_first(b)) << std::hex << b;
    ASSERT_EQ(r::last_bit(b), by_table_last(b)) << std::hex << b;
  }
}

// The newer releases' scan takes a pointer and answers 99 for an empty set.
// With both namespaces in view, a call by value reaches the older scan and a
// call with a pointer does not compile: it cannot quietly become either.
namespace both_in_view {
using namespace vesk::core;
using namespace vesk::r177;
template <class T>
concept unqualified_scan = requires(T b) { first_bit(b); };
inline int scan_by_value(u64 b) { return first_bit(b); }
}  // namespace both_in_view

template <class T>
concept older_scan_takes = requires(T b) { vesk::r161_177::first_bit(b); vesk::r161_177::last_bit(b); };

TEST(R177BitScan, TheNewerScanStaysApart) {
  static_assert(older_scan_takes<u64>);
  static_assert(!older_scan_takes<const u64*>);
  static_assert(!older_scan_takes<u64*>);
  static_assert(both_in_view::unqualified_scan<u64>);
  static_assert(!both_in_view::unqualified_scan<const u64*>);
  EXPECT_EQ(both_in_view::scan_by_value(0), -1);
  EXPECT_EQ(both_in_view::scan_by_value(1ULL << 63), 63);

  const u64 empty = 0, h1 = 1ULL << 63;
  EXPECT_EQ(vesk::core::first_bit(&empty), 99);
  EXPECT_EQ(vesk::core::first_bit(&h1), 63);
  EXPECT_EQ(vesk::r161_177::first_bit(empty), -1);
}

class R177Tables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
};

// The builders of these releases make exactly the tables every release shares.
TEST_F(R177Tables, BuildersProduceTheSharedTables) {
  struct Case {
    const char* name;
    void (*build)(r::sliding_table&);
    const r::sliding_table& shared;
  };
  const Case cases[] = {
      {"rank", r::init_rank_attacks, vesk::core::rank_attacks},
      {"file", r::init_file_attacks, vesk::core::file_attacks},
      {"a8-h1 diagonals", r::init_diag_a8h1_attacks, vesk::core::diag_a8h1_attacks},
      {"a1-h8 diagonals", r::init_diag_a1h8_attacks, vesk::core::diag_a1h8_attacks},
  };
  struct holder {
    r::sliding_table entries;
  };
  const auto storage = std::make_unique<holder>();
  r::sliding_table* const table = &storage->entries;
  for (const Case& c : cases) {
    std::memset(table, 0xAB, sizeof(r::sliding_table));  // every entry must be written
    c.build(*table);
    int differ = 0;
    for (int s = 0; s < 64; ++s)
      for (int v = 0; v < 256; ++v) differ += (*table)[s][v] != c.shared[s][v];
    EXPECT_EQ(differ, 0) << c.name;
  }
  // A few entries written out, so the comparison is not of two empty tables.
  r::init_rank_attacks(*table);
  const int d4 = sq("d4");
  const int byte = (1 << 3) | (1 << 5);  // d4 and f4 occupied
  EXPECT_EQ((*table)[d4][byte], squares({"a4", "b4", "c4", "e4", "f4"}));
  EXPECT_EQ((*table)[sq("a8")][0], 0u);
}

class R177Attacks : public R177Tables {
 protected:
  r::position& set(const char* fen) {
    EXPECT_TRUE(pos_->set_board(fen)) << fen;
    return *pos_;
  }
  std::vector<int> of_type(int piece, int side, const char* target) {
    std::int32_t out[32];
    const int n = pos_->attackers_of_type(piece, side, sq(target), out);
    return std::vector<int>(out, out + n);
  }
  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
};

TEST_F(R177Attacks, AttackersOfTypeWhiteDescendingBlackAscending) {
  set("1n2k3/8/5n2/8/8/5N2/8/1N2K3 w - - 0 1");
  EXPECT_EQ(of_type(2, 1, "d2"), (std::vector<int>{57, 45}));  // b1, then f3
  EXPECT_EQ(of_type(2, 0, "d7"), (std::vector<int>{1, 21}));   // b8, then f6
  EXPECT_EQ(of_type(2, 7, "d7"), (std::vector<int>{1, 21}));   // any other colour is Black
  EXPECT_EQ(of_type(1, 1, "d2"), (std::vector<int>{}));        // pawns are not listed
  EXPECT_EQ(of_type(6, 1, "d2"), (std::vector<int>{60}));
  EXPECT_EQ(of_type(6, 0, "d2"), (std::vector<int>{}));

  // The order can be asked for explicitly.
  std::int32_t out[8];
  ASSERT_EQ(r::attackers_of_type(*pos_, 2, 1, sq("d2"), out, r::square_order::ascending), 2);
  EXPECT_EQ(out[0], 45);
  EXPECT_EQ(out[1], 57);

  // Three White queens on one target: highest square first.
  set("4k3/8/3Q4/8/Q7/8/8/3QK1Q1 w - - 0 1");
  EXPECT_EQ(of_type(5, 1, "d4"), (std::vector<int>{sq("g1"), sq("d1"), sq("a4"), sq("d6")}));
}

TEST_F(R177Attacks, QueriesOnTheCombinedSetPosition) {
  // Two pawns attacking one square count once; attackers_to names one of them.
  set("4k3/8/8/8/2P1P3/8/8/4K3 w - - 0 1");
  EXPECT_EQ(pos_->count_attackers(sq("d5"), 1), 1);
  EXPECT_EQ(pos_->attackers_to(sq("d5")), squares({"c4"}));
  EXPECT_TRUE(pos_->attacked(sq("d5"), 1));
  EXPECT_FALSE(pos_->attacked(sq("d5"), 2));

  // A queen found through the rook and bishop lines, and in check after the set-up.
  set("4k3/8/8/8/8/8/3q4/4K3 w - - 0 1");
  EXPECT_EQ(pos_->in_check, 1u);
  EXPECT_EQ(pos_->count_attackers(sq("e1"), 0), 1);
  EXPECT_EQ(pos_->attackers_to(sq("d1")), squares({"d2", "e1"}));
  EXPECT_TRUE(pos_->attacked(sq("a5"), 0));
  EXPECT_FALSE(pos_->attacked(sq("a4"), 0));
}

}  // namespace
