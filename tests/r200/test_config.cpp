// The configuration file Vesk200.ini and the reusable line reader behind it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/library.h"
#include "platform/output.h"
#include "releases/r194a/config.h"
#include "releases/r200/config.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
namespace vp = vesk::platform;
namespace r200 = vesk::r200;

namespace {

// Runs each test in a fresh temporary directory with program-start settings.
class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.enter();
    r200::reset_ini_settings();
  }
  void TearDown() override {
    r200::reset_ini_settings();
  }
  static void write_file(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // Reads an ini file holding text; returns what went to standard output.
  static std::string read_ini_of(const std::string& text) {
    write_file("Vesk200.ini", text);
    vp::output_capture cap;
    EXPECT_TRUE(r200::read_ini());
    EXPECT_EQ(cap.err, "");
    return cap.out;
  }
  vesk::testing::temp_dir tmp_{"vesk-config"};
  fs::path dir_ = tmp_.path();
};

TEST_F(Config, HashSizeLines) {
  struct Case {
    std::string text;
    int hash;
  };
  const Case cases[] = {
      {"hash_size=128\n", 128},
      {"hash_size 128\n", 128},
      {"hash_size=128\r\n", 128},
      {"hash_size=128", 128},          // no newline at the end
      {"hash_size:  256 MB\n", 256},   // blanks before the number are skipped
      {"hash_size=8\n", 8},
      {"hash_size=512\n", 512},
      {"hash_size=7\n", 64},
      {"hash_size=600\n", 64},
      {"hash_size=-128\n", 64},
      {"hash_size=99999999999999999999999\n", 64},
      {"hash_size=\n", 64},
      {"hash_size\n", 64},             // shorter than the value column
      {"hash_size=abc\n", 64},
      {"hash_sizes 32\n", 32},         // only nine characters are compared
      {"hash_siz=128\n", 64},
      {"#hash_size=128\n", 64},
      {" hash_size=128\n", 64},
      {"Hash_size=128\n", 64},
      {"hash_size=100\nhash_size=7\nhash_size=200\n", 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_ini_of(c.text), "") << c.text;
    EXPECT_EQ(r200::hash_size, c.hash) << c.text;
  }
}

TEST_F(Config, EachReadStartsFromTheDefaultHashSize) {
  read_ini_of("hash_size=256\n");
  EXPECT_EQ(r200::hash_size, 256);
  read_ini_of("# nothing here\n");
  EXPECT_EQ(r200::hash_size, 64);
}

TEST_F(Config, PathsAreTheFirstWordAndAreAnnounced) {
  std::string out = read_ini_of(
      "# bitbases and book\n"
      "egbb_path=/opt/egbb/ trailing words\r\n"
      "book_path  books/main.bin\n"
      "hash_size=32\n");
  EXPECT_EQ(out, "egbb: /opt/egbb/\nopening database: books/main.bin\n");
  EXPECT_EQ(r200::egbb_path, "/opt/egbb/");
  EXPECT_EQ(r200::book_path, "books/main.bin");
  EXPECT_EQ(r200::hash_size, 32);

  // A key without a value, a comment and an indented key change nothing.
  out = read_ini_of("egbb_path=\nbook_path\n#book_path=x.bin\n book_path=y.bin\n");
  EXPECT_EQ(out, "");
  EXPECT_EQ(r200::egbb_path, "/opt/egbb/");
  EXPECT_EQ(r200::book_path, "books/main.bin");
}

TEST_F(Config, MissingFileKeepsTheSettings) {
  {
    vp::output_capture cap;
    EXPECT_FALSE(r200::read_ini());
    EXPECT_EQ(cap.err, "\"Vesk200.ini\" not found.\n\n");
    EXPECT_EQ(cap.out, "");
  }
  EXPECT_EQ(r200::hash_size, 64);
  EXPECT_EQ(r200::egbb_path, std::string(38, ' '));
  EXPECT_EQ(r200::book_path, std::string(38, ' '));
  EXPECT_TRUE(r200::path_is_blank(r200::egbb_path));
  EXPECT_TRUE(r200::path_is_blank(r200::book_path));
  // The bitbase library name built from the unset directory names nothing.
  EXPECT_EQ(vp::load_library(vp::native_path(r200::egbb_path + "egbbdll.dll")), nullptr);

  // Values from an earlier file stay when the file has gone; hash_size not.
  read_ini_of("hash_size=256\nbook_path=a.bin\n");
  fs::remove("Vesk200.ini");
  vp::output_capture cap;
  EXPECT_FALSE(r200::read_ini());
  EXPECT_EQ(cap.err, "\"Vesk200.ini\" not found.\n\n");
  EXPECT_EQ(r200::hash_size, 64);
  EXPECT_EQ(r200::book_path, "a.bin");
}

TEST_F(Config, LongLinesAreRefusedWhole) {
  // At most 127 characters a line: a longer line is skipped whole, with a
  // note; no piece of it is read as a line of its own.
  const std::string long_path(300, 'p');
  write_file("Vesk200.ini", "egbb_path=" + long_path + "\nhash_size=16\n" +
                                std::string(127, '#') + "hash_size=128\n");
  vp::output_capture cap;
  EXPECT_TRUE(r200::read_ini());
  EXPECT_EQ(r200::egbb_path, std::string(38, ' '));
  EXPECT_EQ(r200::hash_size, 16);
  EXPECT_EQ(cap.err,
            "line of 310 characters ignored: longer than 127\n"
            "line of 140 characters ignored: longer than 127\n");
  // 127 characters and a "\r\n" still fit.
  read_ini_of("hash_size=" + std::string(114, '0') + "128\r\n");
  EXPECT_EQ(r200::hash_size, 128);
}

TEST_F(Config, LineReaderServesOtherFilesAndKeys) {
  write_file("Vesk194.ini", "# comment\nhash_size=32\r\negbb_path c:\\egbb\\\n\n");
  std::vector<std::string> lines;
  vp::output_capture cap;
  EXPECT_TRUE(vesk::core::read_ini_lines(
      "Vesk194.ini", [&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_EQ(lines, (std::vector<std::string>{"hash_size=32", "egbb_path c:\\egbb\\", ""}));
  EXPECT_TRUE(vesk::core::ini_key_is(lines[0], "hash_size"));
  EXPECT_EQ(vesk::core::ini_number(lines[0]), 32);
  EXPECT_EQ(vesk::core::ini_word(lines[1]), "c:\\egbb\\");
  EXPECT_EQ(vesk::core::ini_word(lines[2]), "");

  EXPECT_FALSE(vesk::core::read_ini_lines("Vesk.ini", [](std::string_view) {}));
  EXPECT_EQ(cap.err, "\"Vesk.ini\" not found.\n\n");
}

// A configuration name that stands for a FIFO, a device or a directory is
// a missing file: its message, the settings kept, and no wait on it (the
// alarm ends the test binary if a read blocks).
TEST_F(Config, NameThatIsNoRegularFileCountsAsMissing) {
  struct Reader {
    const char* file;
    bool (*read)();
  };
  const Reader readers[] = {{"Vesk200.ini", &r200::read_ini}, {"Vesk194.ini", &vesk::r194a::read_ini}};
  const std::vector<std::string> kinds = {"fifo", "dev-zero", "dev-urandom", "directory", "dangling-link"};
  ::alarm(20);
  for (const Reader& r : readers) {
    for (const std::string& kind : kinds) {
      std::error_code ec;
      fs::remove_all(r.file, ec);
      if (kind == "fifo") { ASSERT_EQ(::mkfifo(r.file, 0600), 0); }
      if (kind == "dev-zero") fs::create_symlink("/dev/zero", r.file);
      if (kind == "dev-urandom") fs::create_symlink("/dev/urandom", r.file);
      if (kind == "directory") fs::create_directory(r.file);
      if (kind == "dangling-link") fs::create_symlink("no-such-file", r.file);
      r200::reset_ini_settings();
      vesk::r194a::reset_ini_settings();
      r200::hash_size = 16;
      vesk::r194a::hash_size = 16;
      vp::output_capture cap;
      EXPECT_FALSE(r.read()) << r.file << " as " << kind;
      const std::string missing = vesk::platform::format("\"%s\" not found.\n\n", r.file);
      EXPECT_EQ(cap.err, missing) << r.file << " as " << kind;
      EXPECT_EQ(cap.out, "") << r.file << " as " << kind;
      EXPECT_EQ(std::string(r.file) == "Vesk200.ini" ? r200::hash_size : vesk::r194a::hash_size, 64);
      EXPECT_EQ(r200::egbb_path, std::string(38, ' '));
      EXPECT_EQ(vesk::r194a::egbb_path, std::string(38, ' '));
    }
  }
  ::alarm(0);
}

}  // namespace
