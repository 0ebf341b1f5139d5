// Vesk.ini of releases 1.73 and 1.77: 1.85's keys without the scale
// factors, a lower bound of 1 for piece values and weights, own defaults.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/output.h"
#include "releases/r177/config.h"
#include "releases/r185/config.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace r = vesk::r177;

namespace {

// Runs each test in a temporary directory of its own, where Vesk.ini is written by relative name,
// and puts 1.77's settings back to their defaults before and after. The reset matters because
// r::weights and r::piece_value are globals that outlive a test. Most tests write a file, read it
// and compare those globals.
class R177Ini : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.enter();
    r::set_ini_defaults();
  }
  void TearDown() override {
    r::set_ini_defaults();
  }
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before a reader opens it. An earlier Vesk.ini is overwritten whole.
  static void write_file(const std::string& text) { std::ofstream("Vesk.ini", std::ios::binary) << text; }
  // Reads a Vesk.ini holding text into 1.77's settings; what went to standard output.
  static std::string read_ini_of(const std::string& text) {
    // The caller gets the text printed to standard output. A return value other than 1, or
    // anything on standard error, fails the test here, so callers check only the text and the
    // settings.
    write_file(text);
    vp::output_capture cap;
    EXPECT_EQ(r::read_ini(), 1);
    EXPECT_EQ(cap.err, "");
    return cap.out;
  }
  vesk::testing::temp_dir tmp_{"vesk-r177-ini"};
  fs::path dir_ = tmp_.path();
};

using getter = std::function<double(const r::ini_weights&)>;
// Converting to double lets fields of different arithmetic types share one getter type. The values
// wanted in this file are whole numbers that double holds exactly, so EXPECT_EQ needs no
// tolerance.
#define FIELD(name) getter([](const r::ini_weights& w) { return static_cast<double>(w.name); })

TEST_F(R177Ini, DefaultsOfTheseReleases) {
  struct Case {
    const char* key;
    getter get;
    double want;
  };
  // No file is read in this test: the values are those that SetUp stored through set_ini_defaults.
  const Case cases[] = {
      // Their own.
      {"pawn_duo_seven_rank", FIELD(pawn_duo_seven_rank), 100},
      {"pawn_passer", FIELD(pawn_passer), 11},
      {"pawn_connected", FIELD(pawn_connected), 7},
      {"pawn_blocked", FIELD(pawn_blocked), 3},
      {"bishop_trapped", FIELD(bishop_trapped), 100},
      {"king_castled", FIELD(king_castled), 10},
      {"midgame_first_rank_safe", FIELD(midgame_first_rank_safe), 50},
      {"midgame_king_attack", FIELD(midgame_king_attack), 15},
      {"hash_size", FIELD(hash_size), 32},
      // 1.85's.
      {"pawn_value", FIELD(pawn_value), 100},
      {"knight_value", FIELD(knight_value), 325},
      {"king_value", FIELD(king_value), 10000},
      {"pawn_doubled", FIELD(pawn_doubled), 13},
      {"rook_boxed", FIELD(rook_boxed), 50},
      {"opening_castled", FIELD(opening_castled), 30},
      {"resign_val", FIELD(resign_val), 1500},
      {"permanent_brain", FIELD(permanent_brain), 1},
      {"book_on", FIELD(book_on), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(r::weights), c.want) << c.key;
  EXPECT_EQ(r::weights.egbb_directory, "c:\\chess\\tmp_egbb\\egbb\\");
  // Indexed by piece: 1 is the pawn, 2 the knight, 4 the rook and 6 the king, with 0 for no piece.
  // The table must agree with the *_value keys.
  const std::int32_t values[7] = {0, 100, 325, 325, 500, 975, 10000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r::piece_value[i], values[i]) << i;
}

TEST_F(R177Ini, ZeroIsRefusedWhere185TakesIt) {
  struct Case {
    std::string text;
    getter get;
    double want;
  };
  // A refused value gives the default and is not clamped: pawn_passer 501 ends as 11, not 500.
  // Order matters too: the 501 line follows one that stored 1, so getting 11 shows that read_ini
  // starts from the defaults each time. Upper bounds differ by key, since pawn_duo_seven_rank
  // takes 5000.
  const Case cases[] = {
      {"pawn_passer 0\n", FIELD(pawn_passer), 11},
      {"pawn_passer 40\n", FIELD(pawn_passer), 40},
      {"pawn_passer 1\n", FIELD(pawn_passer), 1},
      {"pawn_passer 501\n", FIELD(pawn_passer), 11},
      {"pawn_passer none\n", FIELD(pawn_passer), 11},
      {"pawn_value 0\n", FIELD(pawn_value), 100},
      {"pawn_value 90\n", FIELD(pawn_value), 90},
      {"king_value 20000\n", FIELD(king_value), 20000},
      {"pawn_duo_seven_rank 0\n", FIELD(pawn_duo_seven_rank), 100},
      {"pawn_duo_seven_rank 5000\n", FIELD(pawn_duo_seven_rank), 5000},
      {"pawn_duo 0\n", FIELD(pawn_duo), 3},
      {"rook_seven_rank 0\n", FIELD(rook_seven_rank), 50},
      {"rook_seven_rank 70\n", FIELD(rook_seven_rank), 70},
      {"bishop_attacks_center -77\n", FIELD(bishop_attacks_center), -77},  // no range
      {"bishop_attacks_center 0\n", FIELD(bishop_attacks_center), 0},
      // The switches and sizes keep 1.85's ranges.
      {"permanent_brain 0\n", FIELD(permanent_brain), 0},
      {"book_on 0\n", FIELD(book_on), 0},
      {"hash_size 8\n", FIELD(hash_size), 8},
      {"hash_size 4\n", FIELD(hash_size), 32},
      {"hash_size 513\n", FIELD(hash_size), 32},
      {"resign_val 500\n", FIELD(resign_val), 1500},
      {"resign_val 501\n", FIELD(resign_val), 501},
      // No scale factors here: the line is no key.
      {"material_scaler 2.0\n", FIELD(material_scaler), 1.0},
  };
  for (const Case& c : cases) {
    // Refused values and unknown keys are passed over silently, so the output is empty for them as
    // well.
    EXPECT_EQ(read_ini_of(c.text), "") << c.text;
    EXPECT_EQ(c.get(r::weights), c.want) << c.text;
  }
  // 1.85 reads the same zero.
  write_file("pawn_passer 0\n");
  vp::output_capture cap;
  ASSERT_EQ(vesk::r185::read_ini(), 1);
  EXPECT_EQ(vesk::r185::weights.pawn_passer, 0);
  // TearDown resets only 1.77's settings, so the 1.85 globals changed here have to be put back by
  // this test.
  vesk::r185::set_ini_defaults();
}

TEST_F(R177Ini, PieceValuesAndEgbbPath) {
  // The refused queen_value does not stop the reading, since the line after it still takes effect.
  // The path ends at the blank, so the trailing x is dropped from both the message and the
  // setting.
  EXPECT_EQ(read_ini_of("knight_value 300\nqueen_value 0\negbb_path /opt/egbb/ x\n"),
            "egbb path: /opt/egbb/\n");
  EXPECT_EQ(r::weights.egbb_directory, "/opt/egbb/");
  // Only index 2 moves, from 325 to 300; the queen keeps 975 because her 0 was refused.
  const std::int32_t values[7] = {0, 100, 300, 325, 500, 975, 10000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r::piece_value[i], values[i]) << i;
  // 1.85's settings are its own.
  EXPECT_EQ(vesk::r185::piece_value[2], 325);
}

TEST_F(R177Ini, MissingFileGivesTheDefaults) {
  // Both settings are first moved off their defaults, so that finding 32 and 11 afterwards proves
  // a reset and not merely untouched values.
  read_ini_of("hash_size 256\npawn_passer 40\n");
  fs::remove("Vesk.ini");
  vp::output_capture cap;
  EXPECT_EQ(r::read_ini(), 0);
  EXPECT_EQ(cap.err, "Vesk.ini not found\nNo Configuration file. Use default\n\n");
  EXPECT_EQ(r::weights.hash_size, 32);
  EXPECT_EQ(r::weights.pawn_passer, 11);
}

// The table is 1.85's, key for key and in its order, less the four scale factors.
TEST(R177IniTable, KeysAre185sWithoutTheScaleFactors) {
  // Views compare by their text, so the two lists match on spelling and order even though the
  // names come from separate tables.
  std::vector<std::string_view> want;
  for (const auto& k : vesk::r161_185::ini_table_185()) {
    const std::string_view name = k.name;
    if (name.find("_scaler") == std::string_view::npos) want.push_back(name);
  }
  std::vector<std::string_view> have;
  for (const auto& k : r::ini_table()) have.push_back(k.name);
  // The fixed count catches a key lost from both tables at once, which the comparison of the lists
  // would let through.
  EXPECT_EQ(have.size(), 72u);
  EXPECT_EQ(have, want);
}

// Release 1.73's form: its own hash size and bitbase directory, and no
// "egbb path" line.
TEST_F(R177Ini, TheFormOf173) {
  const std::vector<r::ini_key> table = vesk::r161_177::make_ini_table({128, "c:\\chess\\egbb\\", false});
  // Settings and piece values are local here and passed in explicitly, which is why 1.77's globals
  // can be checked as unchanged at the end. store_defaults has to come first, as values starts out
  // uninitialized.
  r::ini_weights w;
  std::int32_t values[7];
  vesk::r161_177::store_defaults(table, w, values);
  EXPECT_EQ(w.hash_size, 128);
  EXPECT_EQ(w.pawn_passer, 11);
  EXPECT_EQ(w.egbb_directory, "c:\\chess\\egbb\\");

  write_file("egbb_path /opt/egbb/\npawn_value 0\nrook_value 450\n");
  vp::output_capture cap;
  EXPECT_EQ(vesk::r161_177::load_settings(table, w, values), 1);
  // The path is stored as in 1.77, but the false given to make_ini_table suppresses the message
  // that 1.77 prints for it.
  EXPECT_EQ(cap.out, "");
  EXPECT_EQ(w.egbb_directory, "/opt/egbb/");
  EXPECT_EQ(values[1], 100);
  EXPECT_EQ(values[4], 450);
  // 1.77's settings are untouched.
  EXPECT_EQ(r::weights.hash_size, 32);
  EXPECT_EQ(r::piece_value[4], 500);
}

}  // namespace
