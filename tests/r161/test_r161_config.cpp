// Vesk.ini of release 1.61: its keys, their ranges and fallbacks, the keys
// read and not used, and a missing file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "r161_engine.h"
#include "releases/r161/config.h"
#include "temp_dir.h"

namespace {

namespace r = vesk::r161;
using vesk::testing::r161_engine;
using vesk::testing::temp_dir;

TEST(R161Ini, KeysRangesAndFallbacks) {
  temp_dir dir("vesk-r161ini");
  dir.enter();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before read_ini opens it. Keys are written both with a space and with an equals sign, and both
  // forms must be accepted.
  std::ofstream("Vesk.ini") << "# a comment: pawn 300\n"
                               "pawn 120\n"
                               "knight=300\n"
                               "bishop_pair_bonus 30\n"
                               "rook 1001\n"
                               "queen 950\n"
                               "rook_seven_rank_bonus 40\n"
                               "passed_pawn_bonus 99\n"
                               "hash 100\n"
                               "ponder 0\n"
                               "diversify 1\n"
                               "resign 500\n"
                               "opening 0\n";
  r161_engine t;
  ASSERT_EQ(r::read_ini(), 1);
  EXPECT_EQ(r::piece_value[1], 120);
  EXPECT_EQ(r::piece_value[2], 300);
  // "bishop_pair_bonus" is read as the key bishop, with no number: kept.
  EXPECT_EQ(r::piece_value[3], 330);
  // Out of range: kept.
  EXPECT_EQ(r::piece_value[4], 550);
  EXPECT_EQ(r::piece_value[5], 950);
  // No line of the file names this entry, so it must come through the read unchanged.
  EXPECT_EQ(r::piece_value[6], 10000);
  // Out of range: the fallbacks.
  EXPECT_EQ(r::settings.hash, 16);
  // The fallback for a refused value is not the default: 500 gives 50000 here, while a missing
  // file leaves 1000.
  EXPECT_EQ(r::settings.resign, 50000);
  EXPECT_EQ(r::settings.ponder, 0);
  EXPECT_EQ(r::settings.diversify, 1);
  // The opening key is checked through the session's book switch, not through settings.opening.
  EXPECT_EQ(r::session.book_in_use, 0);

  // Opening the stream again truncates the file, so only these four keys are left. 600 is now
  // accepted for resign, and ponder and opening go from 0 back to 1.
  std::ofstream("Vesk.ini") << "hash 64\nresign 600\nponder 1\nopening 1\n";
  ASSERT_EQ(r::read_ini(), 1);
  EXPECT_EQ(r::settings.hash, 64);
  EXPECT_EQ(r::settings.resign, 600);
  EXPECT_EQ(r::settings.ponder, 1);
  EXPECT_EQ(r::session.book_in_use, 1);
}

TEST(R161Ini, MissingFileKeepsTheDefaults) {
  temp_dir dir("vesk-r161ini");
  dir.enter();
  r161_engine t;
  EXPECT_EQ(r::read_ini(), 0);
  EXPECT_EQ(t.err, "Vesk.ini not found\nNo Configuration file. Use default\n\n");
  // These values are global, so the 64 and 600 that the test above ends with must not carry over
  // into this one.
  EXPECT_EQ(r::settings.hash, 16);
  EXPECT_EQ(r::settings.resign, 1000);
  EXPECT_EQ(r::settings.ponder, 1);
  EXPECT_EQ(r::settings.opening, 1);
  EXPECT_EQ(r::piece_value[2], 330);
}

}  // namespace
