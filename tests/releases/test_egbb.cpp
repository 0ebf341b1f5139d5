// The bitbase binding, against stand-in libraries built with the tests
// (tests/support/stub_egbb.cpp): one whole, one without its probe entry points.
// Release 2.00 binds the five-men interface, release 1.85 the two-piece
// interface of 1.73 to 1.85.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/bits.h"
#include "core/fen.h"
#include "core/tables.h"
#include "platform/library.h"
#include "platform/output.h"
#include "releases/r185/config.h"
#include "releases/r185/egbb.h"
#include "releases/r185/position.h"
#include "releases/r200/egbb.h"
#include "releases/r200/chess.h"
#include "temp_dir.h"

namespace vp = vesk::platform;
namespace r200 = vesk::r200;
namespace r185 = vesk::r185;

namespace {

const std::string stub_dir = VESK_EGBB_STUB_DIR;       // ends with "/"
const std::string noprobe_dir = VESK_EGBB_NOPROBE_DIR;  // ends with "/"

// The stand-in's hooks, found in the library a binding holds (2.00's
// unless another is named).
template <class F>
F hook(const char* name, const vesk::core::egbb_binding& b = r200::egbb.binding) {
  void* sym = vp::find_symbol(b.library, name);
  EXPECT_NE(sym, nullptr) << name;
  return reinterpret_cast<F>(sym);
}

// Positions need the masks and attack tables.
class WithTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
};

class Egbb : public WithTables {
 protected:
  void SetUp() override { r200::reset_egbb_state(); }
  void TearDown() override { r200::reset_egbb_state(); }

  bool load(const std::string& dir, std::string* out) {
    vp::output_capture cap;
    const bool ok = r200::load_egbb_library(dir, vesk::core::egbb_cache_bytes);
    *out = cap.out;
    return ok;
  }
  void set(const char* fen) { ASSERT_TRUE(pos.set_board(fen)) << fen; }

  r200::position pos;
};

TEST_F(Egbb, LoadHandsTheDirectoryCacheAndOptionToTheLibrary) {
  std::string out;
  ASSERT_TRUE(load(stub_dir, &out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(r200::egbb.binding.loaded());
  EXPECT_EQ(std::string(hook<const char* (*)()>("stub_last_load")()), "load_egbb_5men");
  EXPECT_EQ(std::string(hook<const char* (*)()>("stub_directory")()), stub_dir);
  EXPECT_EQ(hook<int (*)()>("stub_cache_bytes")(), 16777216);
  EXPECT_EQ(hook<int (*)()>("stub_load_option")(), 1);
  EXPECT_EQ(hook<int (*)()>("stub_load_calls")(), 1);
  // Loading again first lets the old library go, then loads afresh.
  ASSERT_TRUE(load(stub_dir, &out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(std::string(hook<const char* (*)()>("stub_directory")()), stub_dir);
}

// A Windows directory from the configuration file is read as a local one:
// the drive stands for the working directory.
TEST_F(Egbb, WindowsDirectoryIsTakenFromTheWorkingDirectory) {
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::path stub(stub_dir);
  std::filesystem::current_path(stub.parent_path().parent_path());
  const std::string name = stub.parent_path().filename().string();
  std::string out;
  const bool ok = load("c:" + name + "\\", &out);
  std::filesystem::current_path(old_dir);
  ASSERT_TRUE(ok);
  EXPECT_EQ(out, "");
  EXPECT_EQ(std::string(hook<const char* (*)()>("stub_directory")()), "./" + name + "/");
}

TEST_F(Egbb, FailuresLeaveNothingLoaded) {
  const std::string no_slash = "egbb_stub";
  std::string unclosed = stub_dir;
  unclosed.pop_back();  // the file name runs into the directory's
  for (const std::string& dir : {no_slash, std::string(38, ' '), std::string(), unclosed,
                                 stub_dir + "missing/", noprobe_dir}) {
    std::string out;
    EXPECT_FALSE(load(dir, &out)) << dir;
    EXPECT_EQ(out, "EgbbProbe not Loaded!\n") << dir;
    EXPECT_EQ(r200::egbb.binding.library, nullptr) << dir;
    EXPECT_FALSE(r200::egbb.binding.loaded()) << dir;
  }
  // A failed load also lets go of the library loaded before.
  std::string out;
  ASSERT_TRUE(load(stub_dir, &out));
  EXPECT_FALSE(load(noprobe_dir, &out));
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  int score = 0;
  EXPECT_FALSE(r200::probe_bitbases(&pos, &score));
}

// A bitbase directory whose egbbdll.dll is a FIFO, a directory or a device
// is one without the library: the message, and no wait on the FIFO (the
// alarm ends the test binary if the loader blocks).
TEST_F(Egbb, LibraryThatIsNoRegularFileIsNotLoaded) {
  vesk::testing::temp_dir tmp("vesk-egbb");
  const std::string root = tmp.path() + "/";
  for (const char* kind : {"fifo", "directory", "dev-zero", "dev-null"}) {
    const std::string dir = root + kind + "/";
    std::filesystem::create_directory(dir);
    const std::string lib = dir + "egbbdll.dll";
    if (std::string(kind) == "fifo") { ASSERT_EQ(::mkfifo(lib.c_str(), 0600), 0); }
    if (std::string(kind) == "directory") std::filesystem::create_directory(lib);
    if (std::string(kind) == "dev-zero") std::filesystem::create_symlink("/dev/zero", lib);
    if (std::string(kind) == "dev-null") std::filesystem::create_symlink("/dev/null", lib);
    ::alarm(10);
    std::string out;
    EXPECT_FALSE(load(dir, &out)) << kind;
    ::alarm(0);
    EXPECT_EQ(out, "EgbbProbe not Loaded!\n") << kind;
    EXPECT_EQ(r200::egbb.binding.library, nullptr) << kind;
  }
  // A link to the real library is a regular file and loads.
  std::filesystem::create_directory(root + "link");
  std::filesystem::create_symlink(stub_dir + "egbbdll.dll", root + "link/egbbdll.dll");
  std::string out;
  EXPECT_TRUE(load(root + "link/", &out));
  r200::reset_egbb_state();
}

TEST_F(Egbb, ProbeArguments) {
  std::string out;
  ASSERT_TRUE(load(stub_dir, &out));
  auto set_answer = hook<void (*)(int)>("stub_set_answer");
  auto args = hook<const int* (*)()>("stub_probe_args");
  auto calls = hook<int (*)()>("stub_probe_calls");
  struct Case {
    const char* fen;
    int expected[9];  // side, white king, black king, three (code, square) pairs
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {0, 4, 60, 3, 0, 0, 0, 0, 0}},
      // Board order from a8: the black pawn a7 comes before the white rook a1.
      {"4k3/p7/8/8/8/8/8/R3K3 b - - 0 1", {1, 4, 60, 12, 48, 3, 0, 0, 0}},
      {"Q3k3/1q6/8/8/8/8/8/4K2n w - - 0 1", {0, 4, 60, 2, 56, 8, 49, 11, 7}},
      {"4k3/8/8/8/8/2b5/1N6/B3K3 b - - 0 1", {1, 4, 60, 10, 18, 5, 9, 4, 0}},
      {"8/8/8/8/8/8/6P1/k6K w - - 0 1", {0, 7, 0, 6, 14, 0, 0, 0, 0}},
      {"8/8/8/8/8/8/8/k3r2K w - - 0 1", {0, 7, 0, 9, 4, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    set(c.fen);
    set_answer(-123);
    int score = 0;
    EXPECT_TRUE(r200::probe_bitbases(&pos, &score)) << c.fen;
    EXPECT_EQ(score, -123);
    EXPECT_EQ(hook<int (*)()>("stub_probe_arity")(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(args()[i], c.expected[i]) << c.fen << " argument " << i;
  }
  // 99999: not in the bitbases.
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  set_answer(99999);
  int score = 7;
  EXPECT_FALSE(r200::probe_bitbases(&pos, &score));
  EXPECT_EQ(score, 7);
  set_answer(0);
  EXPECT_TRUE(r200::probe_bitbases(&pos, &score));
  EXPECT_EQ(score, 0);
  // More than three men besides the kings: the library is not asked.
  set("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1");
  const int before = calls();
  EXPECT_FALSE(r200::probe_bitbases(&pos, &score));
  EXPECT_EQ(calls(), before);
}

TEST_F(Egbb, NothingLoadedNothingProbed) {
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  int score = 5;
  EXPECT_FALSE(r200::probe_bitbases(&pos, &score));
  EXPECT_EQ(score, 5);
  EXPECT_EQ(r200::egbb.egbb_loaded, 0);
}

// ------------------------------------------------ 1.73 to 1.85: two pieces

class Egbb185 : public WithTables {
 protected:
  void SetUp() override {
    r185::set_ini_defaults();
    r185::egbb.reset();
  }
  void TearDown() override { r185::egbb.reset(); }

  // What the loader writes.
  std::string load(const std::string& dir) {
    vp::output_capture cap;
    r185::egbb.load_two_pieces(dir);
    return cap.out;
  }
  template <class F>
  F hook185(const char* name) {
    return hook<F>(name, r185::egbb.binding);
  }
  void set(const char* fen) { ASSERT_TRUE(pos.set_board(fen)) << fen; }

  r185::position pos;
};

TEST_F(Egbb185, LoadBindsLoadEgbbAndProbeEgbb) {
  EXPECT_EQ(load(stub_dir), "egbb loaded\n");
  EXPECT_EQ(r185::egbb.egbb_loaded, 1);
  EXPECT_EQ(std::string(hook185<const char* (*)()>("stub_last_load")()), "load_egbb");
  EXPECT_EQ(std::string(hook185<const char* (*)()>("stub_directory")()), stub_dir);
  EXPECT_EQ(hook185<int (*)()>("stub_load_calls")(), 1);
  // 2.00's state is another one: nothing loaded there.
  EXPECT_FALSE(r200::egbb.binding.loaded());
}

// The default directory and the directories of the configuration file are
// Windows paths: the drive stands for the working directory.
TEST_F(Egbb185, WindowsDirectoryIsTakenFromTheWorkingDirectory) {
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::path stub(stub_dir);
  std::filesystem::current_path(stub.parent_path().parent_path());
  const std::string name = stub.parent_path().filename().string();
  const std::string out = load("c:" + name + "\\");
  std::filesystem::current_path(old_dir);
  EXPECT_EQ(out, "egbb loaded\n");
  EXPECT_EQ(std::string(hook185<const char* (*)()>("stub_directory")()), "./" + name + "/");
}

TEST_F(Egbb185, FailuresSayEgbbNotLoaded) {
  std::string unclosed = stub_dir;
  unclosed.pop_back();  // the file name runs into the directory's
  for (const std::string& dir :
       {std::string("egbb_stub"), std::string(38, ' '), std::string(), unclosed,
        stub_dir + "missing/", noprobe_dir, r185::weights.egbb_directory}) {
    ASSERT_EQ(load(stub_dir), "egbb loaded\n");
    EXPECT_EQ(load(dir), "egbb not loaded\n") << dir;
    EXPECT_EQ(r185::egbb.egbb_loaded, 0) << dir;
    EXPECT_EQ(r185::egbb.binding.library, nullptr) << dir;
    set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    int score = 5;
    EXPECT_FALSE(r185::probe_bitbases(pos, &score)) << dir;
    EXPECT_EQ(score, 5);
  }
}

// The two-piece probe: side to move (0 White), white king, black king, then
// up to two (code, square) pairs in board order from a8, squares a1 = 0.
TEST_F(Egbb185, ProbeArgumentsOfTheTwoPieceForm) {
  ASSERT_EQ(load(stub_dir), "egbb loaded\n");
  auto set_answer = hook185<void (*)(int)>("stub_set_answer");
  auto args = hook185<const int* (*)()>("stub_probe_args");
  auto arity = hook185<int (*)()>("stub_probe_arity");
  auto calls = hook185<int (*)()>("stub_probe_calls");
  struct Case {
    const char* fen;
    int expected[7];
  };
  const Case cases[] = {
      // King and rook against king: White king e1, rook a1, Black king e8.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {0, 4, 60, 3, 0, 0, 0}},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", {1, 4, 60, 3, 0, 0, 0}},
      {"8/8/8/8/8/8/8/k3r2K w - - 0 1", {0, 7, 0, 9, 4, 0, 0}},
      // Board order from a8: the black pawn a7 comes before the white rook a1.
      {"4k3/p7/8/8/8/8/8/R3K3 b - - 0 1", {1, 4, 60, 12, 48, 3, 0}},
      {"Q3k3/8/8/8/8/8/8/4K2n w - - 0 1", {0, 4, 60, 2, 56, 11, 7}},
  };
  for (const Case& c : cases) {
    set(c.fen);
    set_answer(250);
    int score = 0;
    EXPECT_TRUE(r185::probe_bitbases(pos, &score)) << c.fen;
    EXPECT_EQ(score, 250);
    EXPECT_EQ(arity(), 7) << c.fen;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(args()[i], c.expected[i]) << c.fen << " argument " << i;
  }
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  set_answer(99999);
  int score = 7;
  EXPECT_FALSE(r185::probe_bitbases(pos, &score));
  EXPECT_EQ(score, 7);
  // Three men besides the kings: the two-piece interface is not asked.
  set("4k3/8/8/8/8/8/8/RN2K2B w - - 0 1");
  const int before = calls();
  set_answer(0);
  EXPECT_FALSE(r185::probe_bitbases(pos, &score));
  EXPECT_EQ(calls(), before);
}

}  // namespace
