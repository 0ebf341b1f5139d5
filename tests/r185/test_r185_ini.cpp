// Vesk.ini of release 1.85 and the table-driven settings reader behind it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/ini_table.h"
#include "platform/output.h"
#include "releases/r185/config.h"
#include "temp_dir.h"

namespace r161_185 = vesk::r161_185;

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace r185 = vesk::r185;
namespace sh = vesk::core;

namespace {

// Each test runs in a fresh temporary directory, with program-start settings.
class R185Ini : public ::testing::Test {
 protected:
  // Entering the directory comes first because the tests name their files by relative path,
  // "Vesk.ini" or "old.ini". The defaults are then set because r185::weights and r185::piece_value
  // live outside the fixture and would otherwise carry values from one test to the next.
  void SetUp() override {
    tmp_.enter();
    r185::set_ini_defaults();
  }
  void TearDown() override {
    // The settings are process-wide, so what the last read left in them must not reach the suites
    // that run afterwards.
    r185::set_ini_defaults();
  }
  static void write_file(const std::string& name, const std::string& text) {
    // Binary mode keeps "\r\n" and "\n" exactly as the cases spell them. The temporary stream is
    // destroyed at the end of the statement, so the text is flushed and the file closed before
    // anything reads it; an earlier file of the same name is truncated.
    std::ofstream(name, std::ios::binary) << text;
  }
  // Reads a Vesk.ini holding text; returns what went to standard output.
  static std::string read_ini_of(const std::string& text) {
    write_file("Vesk.ini", text);
    vp::output_capture cap;
    EXPECT_EQ(r185::read_ini(), 1);
    // Any message on standard error fails the caller, so a test that expects one, such as the
    // overlong line, has to run read_ini under a capture of its own.
    EXPECT_EQ(cap.err, "");
    return cap.out;
  }
  // Must stay declared ahead of dir_, whose initialiser calls path() on it: members are
  // initialised in declaration order.
  vesk::testing::temp_dir tmp_{"vesk-r185-ini"};
  fs::path dir_ = tmp_.path();
};

using getter = std::function<double(const r161_185::ini_weights&)>;
// Widening every member to double lets one table hold integer and float settings. The comparison
// is exact, so a float setting needs a float literal as its expected value: 9.99f widens to the
// same double as the stored float, while 9.99 would not.
#define FIELD(name) getter([](const r161_185::ini_weights& w) { return static_cast<double>(w.name); })

TEST_F(R185Ini, ValuesInRangeAreTakenTheRestIgnored) {
  struct Case {
    std::string text;
    getter get;
    double want;
  };
  // Several rows sit on the two sides of a limit: resign_val refuses 500 and takes 501,
  // material_scaler takes 0.1 and refuses 0.09 and 10.0. A refused value shows up as the key's
  // default, for example 64 for hash_size. The pawn_duo and pawn_backward rows come in pairs, to
  // show that a long key sets its own field and leaves the shorter key's field at its default.
  const Case cases[] = {
      {"hash_size 256\n", FIELD(hash_size), 256},
      {"hash_size 4\n", FIELD(hash_size), 64},
      {"hash_size 1024\n", FIELD(hash_size), 64},
      {"hash_size=8\n", FIELD(hash_size), 8},
      {"hash_size=512\r\n", FIELD(hash_size), 512},
      {"hash_size 99999999999999999999999\n", FIELD(hash_size), 64},
      {"hash_size 256\nhash_size 4\n", FIELD(hash_size), 256},  // a refused value keeps the earlier one
      {"Hash_size 256\n", FIELD(hash_size), 64},
      {"#hash_size 256\n", FIELD(hash_size), 64},
      {"# hash_size 256\nhash_size 128\n", FIELD(hash_size), 128},
      {" hash_size 256\n", FIELD(hash_size), 64},  // a blank before the key matches no key
      {"rook_seven_rank 70\n", FIELD(rook_seven_rank), 70},
      {"rook_seven_rank=70\n", FIELD(rook_seven_rank), 70},
      {"rook_seven_rank   70\n", FIELD(rook_seven_rank), 70},
      {"pawn_duo_seven_rank 40\n", FIELD(pawn_duo_seven_rank), 40},
      {"pawn_duo_seven_rank 40\n", FIELD(pawn_duo), 3},
      {"pawn_duo 40\n", FIELD(pawn_duo), 40},
      {"pawn_duo 40\n", FIELD(pawn_duo_seven_rank), 0},
      {"pawn_backward_on_opened_file 7\n", FIELD(pawn_backward_on_opened_file), 7},
      {"pawn_backward_on_opened_file 7\n", FIELD(pawn_backward), 5},
      {"resign_val 500\n", FIELD(resign_val), 1500},
      {"resign_val 501\n", FIELD(resign_val), 501},
      {"resign_val 50001\n", FIELD(resign_val), 1500},
      {"material_scaler 9.99\n", FIELD(material_scaler), 9.99f},
      {"material_scaler 0.1\n", FIELD(material_scaler), 0.1f},
      {"material_scaler 10.0\n", FIELD(material_scaler), 1.0},
      {"material_scaler 10\n", FIELD(material_scaler), 1.0},
      {"material_scaler 0.09\n", FIELD(material_scaler), 1.0},
      {"material_scaler nan\n", FIELD(material_scaler), 1.0},
      {"material_scaler inf\n", FIELD(material_scaler), 1.0},
      {"material_scaler fast\n", FIELD(material_scaler), 1.0},
      {"positional_scaler=2.5\n", FIELD(positional_scaler), 2.5},
      {"pawn_value100\n", FIELD(pawn_value), 0},  // no separator: the value starts at "00"
      {"pawn_value 0\n", FIELD(pawn_value), 0},
      {"pawn_value 501\n", FIELD(pawn_value), 100},
      {"pawn_value -1\n", FIELD(pawn_value), 100},
      {"pawn_doubled many\n", FIELD(pawn_doubled), 13},  // not a number
      {"pawn_doubled\n", FIELD(pawn_doubled), 13},
      {"bishop_attacks_center -77\n", FIELD(bishop_attacks_center), -77},
      {"permanent_brain 2\n", FIELD(permanent_brain), 1},
      {"permanent_brain 0\n", FIELD(permanent_brain), 0},
      {"book_on 0\n", FIELD(book_on), 0},
      {"queen_value 2000\n", FIELD(queen_value), 2000},
      {"no_such_key 5\nking_value 20000\n", FIELD(king_value), 20000},
  };
  for (const Case& c : cases) {
    // Refused values and unknown keys are passed over silently; only the egbb_path line prints.
    EXPECT_EQ(read_ini_of(c.text), "") << c.text;
    EXPECT_EQ(c.get(r185::weights), c.want) << c.text;
  }
}

TEST_F(R185Ini, EachReadStartsFromTheDefaults) {
  read_ini_of("hash_size 256\nknight_value 300\n");
  EXPECT_EQ(r185::weights.hash_size, 256);
  // This file names neither key, so both values can only come from the defaults being applied
  // again at the start of the read.
  read_ini_of("# nothing\n");
  EXPECT_EQ(r185::weights.hash_size, 64);
  EXPECT_EQ(r185::weights.knight_value, 325);
}

TEST_F(R185Ini, PieceValuesReplaceThePieceValueTable) {
  read_ini_of("pawn_value 90\nknight_value 300\nbishop_value 350\nrook_value 520\n"
              "queen_value 1000\nking_value 15000\n");
  // Indexed by piece, pawn 1 to king 6; entry 0 stands for no piece and stays 0. Both read_ini and
  // set_ini_defaults have to refresh this table along with weights.
  const std::int32_t want[7] = {0, 90, 300, 350, 520, 1000, 15000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r185::piece_value[i], want[i]) << i;
  r185::set_ini_defaults();
  const std::int32_t defaults[7] = {0, 100, 325, 325, 500, 975, 10000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r185::piece_value[i], defaults[i]) << i;
}

TEST_F(R185Ini, EgbbPathLine) {
  const std::string default_dir = "c:\\chess\\tmp_egbb\\egbb\\";
  EXPECT_EQ(r185::weights.egbb_directory, default_dir);

  // The path ends at the first blank, so " and more" is dropped, and a directory name containing a
  // blank would be cut there. The "\r" does not disturb the hash_size line that follows.
  EXPECT_EQ(read_ini_of("egbb_path c:\\engines\\egbb\\ and more\r\nhash_size 32\n"),
            "egbb path: c:\\engines\\egbb\\\n");
  EXPECT_EQ(r185::weights.egbb_directory, "c:\\engines\\egbb\\");
  EXPECT_EQ(r185::weights.hash_size, 32);

  // No word after the key: the directory stays, and is still announced.
  EXPECT_EQ(read_ini_of("egbb_path\n"), "egbb path: " + default_dir + "\n");
  // A separator followed only by blanks counts as no word too.
  EXPECT_EQ(read_ini_of("egbb_path=   \n"), "egbb path: " + default_dir + "\n");
  EXPECT_EQ(r185::weights.egbb_directory, default_dir);

  // A line longer than 127 characters is refused whole: the directory
  // stays, and the next line is read as usual.
  write_file("Vesk.ini", "egbb_path=" + std::string(300, 'p') + "\nhash_size 16\n");
  {
    vp::output_capture cap;
    EXPECT_EQ(r185::read_ini(), 1);
    // 310 is the 10 characters of "egbb_path=" plus 300 of 'p'; the newline is not counted.
    EXPECT_EQ(cap.err, "line of 310 characters ignored: longer than 127\n");
  }
  EXPECT_EQ(r185::weights.egbb_directory, default_dir);
  EXPECT_EQ(r185::weights.hash_size, 16);
}

TEST_F(R185Ini, MissingFileGivesTheDefaults) {
  // Moves both settings off their defaults first, so the checks below prove that a failed read
  // resets them rather than leaving the previous values.
  read_ini_of("hash_size 256\negbb_path /opt/egbb/\n");
  fs::remove("Vesk.ini");
  vp::output_capture cap;
  EXPECT_EQ(r185::read_ini(), 0);
  EXPECT_EQ(cap.err, "Vesk.ini not found\nNo Configuration file. Use default\n\n");
  EXPECT_EQ(cap.out, "");
  EXPECT_EQ(r185::weights.hash_size, 64);
  EXPECT_EQ(r185::weights.egbb_directory, "c:\\chess\\tmp_egbb\\egbb\\");
}

// Keys are matched in table order on their whole name; a key that begins
// another key must come after it, or the longer key could never be read.
TEST(R185IniTable, LongerKeysComeFirstAndNamesAreUnique) {
  const auto table = r161_185::ini_table_185();
  EXPECT_EQ(table.size(), 76u);
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      const std::string_view earlier = table[i].name, later = table[j].name;
      // substr clamps to the length of the later name, so a shorter later name simply compares
      // unequal.
      EXPECT_FALSE(later.substr(0, earlier.size()) == earlier)
          << earlier << " shadows " << later;
    }
  }
}

// The same routine reads tables of other shapes: a lower bound of 1 (so a
// value of 0 or no number is refused), keys matched as prefixes of longer
// words, values that reset a refused setting, and switches set by "= 1".
struct old_settings {
  // These initialisers repeat the defaults given in old_keys.
  std::int32_t pawn = 100, bishop = 330, passer = 11, hash = 16, resign = 1000;
  std::int32_t ponder = 1, opening = 1;
};
// The numbers of int_key are the default, the lowest and the highest value taken. int_key_or adds
// the value stored on refusal, which may differ from the default: "resign 500" is below 600 and
// gives 50000, not 1000. "pawn_passer" stands before "pawn" because the first matching key wins.
const sh::ini_key<old_settings> old_keys[] = {
    sh::int_key("pawn_passer", &old_settings::passer, 11, 1, 500),
    sh::int_key("pawn", &old_settings::pawn, 100, 1, 500),
    sh::int_key("bishop", &old_settings::bishop, 330, 1, 500),
    sh::int_key_or("hash", &old_settings::hash, 16, 8, 64, 16),
    sh::flag_key("ponder", &old_settings::ponder, 1),
    sh::int_key_or("resign", &old_settings::resign, 1000, 600, 50000, 50000),
    sh::flag_key("opening", &old_settings::opening, 1),
};

TEST_F(R185Ini, OneRoutineServesOtherTables) {
  using S = old_settings;
  struct Case {
    std::string text;
    std::int32_t S::*field;
    std::int32_t want;
  };
  // "hash 48" followed by "hash 4" ends at 16: the refusal overwrites the accepted 48, where an
  // int_key setting would have kept it. A flag becomes 0 for anything but 1, a missing number
  // included.
  const Case cases[] = {
      {"pawn_passer 0\n", &S::passer, 11},
      {"pawn_passer\n", &S::passer, 11},
      {"pawn_passer 40\n", &S::passer, 40},
      {"pawn 0\n", &S::pawn, 100},
      {"pawn 90\n", &S::pawn, 90},
      {"bishop_pair_bonus 30\n", &S::bishop, 330},  // "bishop" matches; its value is no number
      {"bishop 300\n", &S::bishop, 300},
      {"hash 32\n", &S::hash, 32},
      {"hash 100\n", &S::hash, 16},
      {"hash 48\nhash 4\n", &S::hash, 16},
      {"hash_size 32\n", &S::hash, 16},
      {"resign 500\n", &S::resign, 50000},
      {"resign 700\n", &S::resign, 700},
      {"ponder 1\n", &S::ponder, 1},
      {"ponder 2\n", &S::ponder, 0},
      {"ponder\n", &S::ponder, 0},
      {"opening 0\n", &S::opening, 0},
  };
  for (const Case& c : cases) {
    write_file("old.ini", c.text);
    // A new object per row, so no row sees values read by the one before.
    S s;
    sh::set_ini_defaults(std::span<const sh::ini_key<S>>(old_keys), s);
    vp::output_capture cap;
    EXPECT_TRUE(sh::read_ini_table("old.ini", std::span<const sh::ini_key<S>>(old_keys), s));
    EXPECT_EQ(s.*c.field, c.want) << c.text;
    EXPECT_EQ(cap.out + cap.err, "") << c.text;
  }
}

}  // namespace
