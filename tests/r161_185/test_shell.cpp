// The console shell of releases 1.73 to 1.85 on releases 1.85 and 1.77: the
// help text, the EPD runner through the "epd" command, the order of the
// interpreter's rows, and the clock commands; then what 1.77 prints of its
// own ("." and "eval").
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bits.h"
#include "platform/output.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "temp_dir.h"

namespace r161_185 = vesk::r161_185;

namespace r177 = vesk::r177;
namespace r185 = vesk::r185;
namespace fs = std::filesystem;

namespace {

// A release as the tests of its shell see it: its engine, its version text,
// the EPD lines it keeps, and its process-wide state set back to the start.
struct shell_185 {
  using engine = r185::chess;
  static constexpr const char* version = "1.85";
  // The most lines the EPD runner takes from one file in this release. EpdKeepsAtMostItsLines
  // feeds it 1100 lines and expects exactly this figure as the total.
  static constexpr int epd_lines = 1024;
  // Handed out by reference because the shell commands work on this one process-wide object; a
  // copy would leave the modes set by one test in place for the next.
  static r161_185::shell_state& session() { return r185::session; }
  static r161_185::think_state& vars() { return r185::search_vars; }
  static void reset() {
    r185::set_ini_defaults();
    r185::reset_eval_state();
    r185::egbb.reset();
    // The help text gives 8 megabytes as the smallest size "hash n" accepts.
    r185::hash_tables.set_hash_size(8);
  }
  // TearDown calls this instead of reset(), so the ini settings, egbb and the hash tables stay as
  // the test left them until the next SetUp.
  static void reset_eval() { r185::reset_eval_state(); }
};

// Must offer the same names as shell_185, since the typed fixture reaches a release only through
// them. Apart from the namespace, the version text and the line limit differ: 1000 here against
// 1024.
struct shell_177 {
  using engine = r177::chess;
  static constexpr const char* version = "1.77";
  static constexpr int epd_lines = 1000;
  static r161_185::shell_state& session() { return r177::session; }
  static r161_185::think_state& vars() { return r177::search_vars; }
  static void reset() {
    r177::set_ini_defaults();
    r177::reset_eval_state();
    r177::egbb.reset();
    r177::hash_tables.set_hash_size(8);
  }
  static void reset_eval() { r177::reset_eval_state(); }
};

struct release_name {
  template <class R>
  static std::string GetName(int) {
    // Takes characters 0, 2 and 3 and so skips the dot: "1.85" becomes "r185". The std::string at
    // the front makes each + append a character. A version text of another shape would need other
    // indexes.
    return std::string("r") + (R::version[0]) + R::version[2] + R::version[3];
  }
};

// Gives each test a fresh engine in the start position, with the release's globals set back and
// console output captured. R is one of the shell_ structs above. Because the base class depends on
// R in the typed tests, they have to reach these members through this->, while the TEST_F tests on
// ConsoleShell177 can name them directly.
template <class R>
class ConsoleShell : public ::testing::Test {
 protected:
  // The globals go back to their start values before the engine is built, so neither the engine
  // nor the new game meets modes left by an earlier test. read_input has to be cleared after
  // vars().reset(), or the reset could overwrite it.
  void SetUp() override {
    vesk::core::init_masks();
    R::session().reset();
    R::vars().reset();
    R::vars().read_input = 0;
    R::reset();
    engine_ = std::make_unique<typename R::engine>();
    // Capturing begins before the new game is set up. HelpTextIsExact compares the whole capture
    // without clearing it first, so it also relies on SetUp printing nothing from here on.
    capture_ = std::make_unique<vesk::platform::output_capture>();
    r161_185::start_new_game(*engine_, vesk::core::start_fen);
  }
  // Releases in the reverse order of SetUp, then clears the process-wide state, which would
  // otherwise outlive the fixture: the "uci" command, for one, leaves uci_mode at 1.
  void TearDown() override {
    capture_.reset();
    engine_.reset();
    R::session().reset();
    R::vars().reset();
    R::reset_eval();
  }

  // Everything printed since SetUp or the last clear. The capture only grows, so a test that
  // compares the full text clears it before the command it examines.
  std::string out() { return capture_->out; }
  void command(const std::string& line) { r161_185::do_command(*engine_, line.c_str()); }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned. Binary mode keeps the newlines as given, and none is
    // added at the end, which the EPD test with an unfinished last line depends on.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // The lines of the output that end with "  <n>" and the verdicts.
  std::vector<std::string> numbered() {
    std::vector<std::string> got;
    std::size_t at = 0;
    const std::string o = out();
    while (at < o.size()) {
      // Splits at newlines and also keeps a last line without one. For "a\nb" the first pass finds
      // end = 1, takes "a" and moves to 2; the second finds no newline, takes "b" and sets at to
      // the size, which ends the loop.
      const std::size_t end = o.find('\n', at);
      const std::string line = o.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? o.size() : end + 1;
      // Keeps the position lines, such as "... w - -  <1>", and the exact verdicts. Search output,
      // the path, the totals and "illegal position" drop out, so the tests don't depend on timing
      // or on the lines of thinking.
      if (line.find("  <") != std::string::npos || line == "solved" || line == "not solved")
        got.push_back(line);
    }
    return got;
  }

  std::unique_ptr<typename R::engine> engine_;
  std::unique_ptr<vesk::platform::output_capture> capture_;
  vesk::testing::temp_dir tmp_{"vesk-shell"};
  // Must stay below tmp_: members are initialized in order of declaration, and this one reads the
  // directory's path from it.
  fs::path dir_ = tmp_.path();
};

using shell_releases = ::testing::Types<shell_185, shell_177>;
TYPED_TEST_SUITE(ConsoleShell, shell_releases, release_name);

TYPED_TEST(ConsoleShell, HelpTextIsExact) {
  this->command("help");
  EXPECT_EQ(this->out(),
            "new............Starts a new game.\n"
            "go.............Tells the program to compute and play a move.\n"
            "force..........Allows moves to be entered manually (ex: e2e4,c7c8q,e1g1)\n"
            "display........Displays the chessboard.\n"
            "nodisplay......Hides the chessboard.\n"
            "easy...........Disallows the program to compute continuously.\n"
            "hard...........Allows the program to compute continuously (xboard only)\n"
            "post...........Displays summary of move computation.\n"
            "nopost.........Prevents the display summary of move computation.\n"
            "bk.............Probes the opening book database.\n"
            "book f.........Creates a new opening book database from a set of games (pgn)\n"
            "bookon.........Allows the program to use its opening book.\n"
            "bookoff........Disallows the program to use its opening book\n"
            "hint...........Tells the program to suggest a move.\n"
            "undo...........Takes back last move.\n"
            "save...........Saves the current game (pgn format).\n"
            "setboard s.....Enters a position in fen format (s = fen string)\n"
            "fen............Outputs the current position (fen format)\n"
            "hash n.........Sets the hash table size to n Megabytes (min=8, max=64)\n"
            "level n m s....Sets time control to n=number of moves, m=minutes, s=seconds.\n"
            "sd d...........Sets the move computation to a fixed depth d.\n"
            "st t...........Sets the move computation to a fixed time t (seconds)\n"
            "perft d........Performs move generations to a depth d (number of plies)\n"
            "quit...........Terminates the program.\n");
  this->capture_->out.clear();
  this->command("help x");  // matched whole
  EXPECT_EQ(this->out(), "");
}

TYPED_TEST(ConsoleShell, EpdRunnerNumbersThreePositionsAndSums) {
  // Clock fields are in milliseconds (five minutes are 300000 in the "level" test), so each side
  // has a tenth of a second.
  this->engine_->clock.time_left[0] = this->engine_->clock.time_left[1] = 100;
  // The last line has no newline: it is run all the same.
  const std::string path = this->write("three.epd",
                                 "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"one\";\n"
                                 "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Ra8#; id \"two\";\n"
                                 "7k/8/8/8/8/8/8/K6R w - - bm Rh7;");
  this->command("epd " + path);
  const std::string o = this->out();
  EXPECT_EQ(o.find(path + "\n"), 0u) << o;  // the path, and no echo of the lines
  EXPECT_EQ(o.find("lines where read"), std::string::npos);
  EXPECT_EQ(this->numbered(), (std::vector<std::string>{
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <2>", "not solved",
                            "7k/8/8/8/8/8/8/K6R w - -  <3>", "not solved"}));
  EXPECT_NE(o.find("total test: 3 solved: 1 percent: 33.3%\n"), std::string::npos) << o;
  EXPECT_NE(o.find(" ms\n"), std::string::npos);
}

TYPED_TEST(ConsoleShell, EpdModeCarriesOverAndFurtherPositionsOnALine) {
  this->engine_->clock.time_left[0] = this->engine_->clock.time_left[1] = 100;
  const std::string path = this->write(
      "groups.epd",
      // avoid Ra8# -- not solved; then, after the ';', a second position on
      // the same line without bm/am: still avoid mode, and a "bm" after
      // the ';' is not read.
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Ra8#; bm Ra8# "
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - Ra8#;\n"
      // Another opcode before "bm" is taken as a word that names no move.
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - id bm Ra8#;\n"
      // No position at all: skipped, but counted.
      "\n"
      "8/8/8/8/8/8/8/8 w - - bm Ra8;\n");
  this->command("epd " + path);
  // The number in brackets counts lines, not positions: both positions of the first line carry
  // <1>, and the blank third line uses up <3> without a verdict, so the last position is <4>.
  EXPECT_EQ(this->numbered(), (std::vector<std::string>{
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "not solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "not solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <2>", "solved",
                            "8/8/8/8/8/8/8/8 w - -  <4>", "not solved"}));
  // A board without kings is refused with this message and still gets a verdict. It is checked
  // here because numbered() leaves the message out.
  EXPECT_NE(this->out().find("illegal position\nnot solved\n"), std::string::npos);
  EXPECT_NE(this->out().find("total test: 4 solved: 1 percent: 25.0%\n"), std::string::npos) << this->out();
}

TYPED_TEST(ConsoleShell, EpdSuitesAndMissingFiles) {
  this->command("test 7");
  this->command("test 0");
  this->command("test x");
  this->command("epd " + (this->dir_ / "none.epd").string());
  this->command("epd");
  const std::string o = this->out();
  EXPECT_NE(o.find("test: no suite 7 (suites 1 to 6)\n"), std::string::npos) << o;
  EXPECT_NE(o.find("test: no suite 0 (suites 1 to 6)\n"), std::string::npos);
  EXPECT_NE(o.find("cannot open file: " + (this->dir_ / "none.epd").string() + "\n"), std::string::npos);
  // "epd" without an argument tries to open an empty name and reports it like any other missing
  // file.
  EXPECT_NE(o.find("cannot open file: \n"), std::string::npos);
  // Suite 1 is looked for where the Windows path ..\epd\ leads.
  this->command("test 1");
  // The path is relative to the working directory, so this expectation holds only where no such
  // file can be opened from there.
  EXPECT_NE(this->out().find("cannot open file: ../epd/mates.epd\n"), std::string::npos) << this->out();
}

TYPED_TEST(ConsoleShell, EpdKeepsAtMostItsLines) {
  std::string text;
  // 1100 is above both limits, so 76 lines are dropped at 1024 and 100 at 1000. Blank lines count
  // toward the total but hold no position, which keeps the test from running a search for each.
  for (int i = 0; i < 1100; ++i) text += "\n";
  const std::string path = this->write("many.epd", text);
  this->command("epd " + path);
  EXPECT_NE(this->out().find("total test: " + std::to_string(TypeParam::epd_lines) +
                             " solved: 0 percent: 0.0%\n"),
            std::string::npos)
      << this->out();
}

TYPED_TEST(ConsoleShell, RowsAreTriedInOrder) {
  // Both releases are checked against the same table template, instantiated with their own engine
  // type.
  const auto& t = r185::console_commands<typename TypeParam::engine>();
  const struct {
    const char* line;
    // The word of the row that must take the line, or "-" when none does. Some rows match by
    // prefix, so "stop" lands on "st" and "ucinewgame" on "uci". Others want the whole line:
    // "newgame" and "fen x" find nothing. A bare move reaches "(move)", but one with a trailing
    // space does not.
    const char* row;
  } cases[] = {
      {"ucinewgame", "uci"}, {"stop", "st"},       {"st 5", "st"},         {"sd 3", "sd"},
      {"?x", "?"},           {".", "."},           {"fen", "fen"},         {"fen x", "-"},
      {"new", "new"},        {"newgame", "-"},     {"bookoff", "bookoff"}, {"bookon", "bookon"},
      {"book x.pgn", "book"}, {"bk", "bk"},        {"san e4", "san"},      {"save", "save"},
      {"sb 8/8", "sb"},      {"setboard x", "setboard"}, {"see 1 2", "see"}, {"e7e8q", "(move)"},
      {"e2e4 ", "-"},        {"usermove e2e4", "usermove"}, {"time 5", "time"}, {"otim 5", "otim"},
      {"ping 3", "ping"},    {"perft 2", "perft"}, {"playother", "playother"}, {"pml", "pml"},
      {"post", "post"},      {"protover 2", "protover"}, {"nd a1 b3", "nd"}, {"nodisplay", "nodisplay"},
      {"nopost", "nopost"},  {"resign", "resign"}, {"result 1-0", "result"}, {"remove", "remove"},
      {"help", "help"},      {"hint", "hint"},     {"hard", "hard"},       {"hash 8", "hash"},
      {"hex 1", "hex"},      {"xboard", "xboard"}, {"color 3", "color"},   {"computer", "computer"},
      {"code", "code"},      {"cs", "cs"},         {"version", "version"}, {"validate", "validate"},
  };
  for (const auto& c : cases) {
    // Null when no row takes the line; that case is compared as "-".
    const auto* row = t.find(c.line);
    EXPECT_EQ(row ? std::string(row->word) : "-", c.row) << c.line;
  }
}

TYPED_TEST(ConsoleShell, LevelStAndSdSetTheClock) {
  // A reference to the live clock, so each check sees what the latest command did. The commands
  // build on one another, and their order matters.
  const auto& k = this->engine_->clock;
  this->command("level 40 5 0");
  EXPECT_EQ(k.moves_per_control, 40);
  // 5 minutes times 60000 milliseconds; both sides start with the full base time.
  EXPECT_EQ(k.base_time, 300000);
  EXPECT_EQ(k.time_left[0], 300000);
  EXPECT_EQ(k.time_left[1], 300000);
  EXPECT_EQ(k.increment[0], 0);
  EXPECT_EQ(k.mode, r161_185::mode_clock);
  EXPECT_EQ(this->engine_->max_depth, 9999);
  EXPECT_EQ(this->engine_->depth_mode, 0);
  // Increments in seconds become milliseconds.
  this->command("level 0 2 12");
  EXPECT_EQ(k.moves_per_control, 0);
  EXPECT_EQ(k.time_left[1], 120000);
  EXPECT_EQ(k.increment[0], 12000);
  EXPECT_EQ(k.increment[1], 12000);
  // minutes:seconds gives the minutes and ends the reading: the increment
  // keeps its value.
  this->command("level 40 0:15 3");
  EXPECT_EQ(k.moves_per_control, 40);
  // The minutes part of "0:15" is 0, and the 15 seconds are not added.
  EXPECT_EQ(k.base_time, 0);
  EXPECT_EQ(k.increment[1], 12000);
  // Read at full width, held in the fields' range.
  this->command("level 70000 99999999 0");
  // 70000 does not fit in 16 bits. The minutes, 99999999 times 60000, come to about 6 * 10^12
  // milliseconds, far beyond 32 bits, so the base time stops at INT32_MAX instead of wrapping.
  EXPECT_EQ(k.moves_per_control, 70000);
  EXPECT_EQ(k.base_time, INT32_MAX);
  this->command("st 10");
  EXPECT_EQ(k.time_left[0], 10000);
  EXPECT_EQ(k.mode, r161_185::mode_per_move);
  EXPECT_EQ(this->engine_->move_time_mode, 1);
  this->command("sd 6");
  EXPECT_EQ(this->engine_->max_depth, 6);
  EXPECT_EQ(k.mode, r161_185::mode_depth);
  EXPECT_EQ(this->engine_->depth_mode, 1);
  // The fixed-time flag set by "st" has to go when "sd" takes over.
  EXPECT_EQ(this->engine_->move_time_mode, 0);
}

TYPED_TEST(ConsoleShell, TimeWithoutAnEngineSideWaitsForTheSideItTakes) {
  this->command("force");
  this->command("time 450");
  this->command("otim 700");
  EXPECT_NE(this->out().find("cmd - ti 0 time 450\nTurning off pondering\ncmd - oti 1 otim 700\n"),
            std::string::npos)
      << this->out();
  this->command("e2e4");  // the engine now plays Black
  EXPECT_EQ(this->engine_->computer_side, vesk::core::black);
  // The values arrive in hundredths of a second: 450 becomes 4500 milliseconds for the engine's
  // side, and 700 becomes 7000 for the opponent.
  EXPECT_EQ(this->engine_->clock.time_left[vesk::core::black], 4500);
  EXPECT_EQ(this->engine_->clock.time_left[vesk::core::white], 7000);
  // Ten times this is 10^12 milliseconds, so the stored time is held at INT32_MAX.
  this->command("time 100000000000");
  EXPECT_EQ(this->engine_->clock.time_left[vesk::core::black], INT32_MAX);
}

TYPED_TEST(ConsoleShell, NewGameClockAndProtover) {
  this->command("new");
  EXPECT_EQ(this->engine_->clock.mode, r161_185::mode_clock);
  EXPECT_EQ(this->engine_->clock.time_left[1], 300000);
  EXPECT_EQ(this->engine_->depth_mode, 0);
  this->capture_->out.clear();
  this->command("protover 2");
  EXPECT_EQ(this->out(),
            std::string("feature ping=0 setboard=1 playother=0 san=0 usermove=1 time=1 draw=0 "
                        "sigint=1 sigterm=1 reuse=1 analyze=0 myname=\"Vesk ") +
                TypeParam::version + "\" colors=0 ics=0 name=0 pause=0 done=1\n");
  this->capture_->out.clear();
  // Only version 2 is answered. "20" shows that the number is not matched by its first digit, and
  // a missing number prints nothing either.
  this->command("protover 1");
  this->command("protover 20");
  this->command("protover");
  EXPECT_EQ(this->out(), "");
}

TYPED_TEST(ConsoleShell, VersionAndUciIdentification) {
  const std::string v = TypeParam::version;
  this->command("version");
  EXPECT_EQ(this->out(), v + " (Jan 2, 2004)\n");
  this->capture_->out.clear();
  this->command("uci");
  EXPECT_EQ(this->out(), "id name Vesk " + v +
                             "\nid author Halvik J Drusse\n"
                             "option name Hash type spin default 32 min 8 max 96\n"
                             "option name Ponder type check default true\n"
                             "option name OwnBook type check default true\nuciok\n");
  // The command also switches the session to UCI, not just prints the identification.
  EXPECT_EQ(TypeParam::session().uci_mode, 1);
}

// ------------------------------------------------------------ 1.77's own

using ConsoleShell177 = ConsoleShell<shell_177>;

TEST_F(ConsoleShell177, DotListsTheSideToMovesMovesWithExchangeValues) {
  // Captures first, then quiet moves; ten to a line, no newline after a
  // last shorter group.  Kxb2 wins the pawn; Kb1 and Ka2 walk into nothing.
  command("setboard 7k/8/8/8/8/8/1p6/K7 w - - 0 1");
  capture_->out.clear();
  command(".");
  // The number after each move is its exchange value, with a pawn at 100.
  EXPECT_EQ(out(), "(C)a1-b2 100,(M)a1-b1 0,(M)a1-a2 0,");
  // Fifteen moves: a newline after the tenth only; Rh7 gives the rook to
  // the king.
  command("setboard 7k/8/8/8/8/8/8/K6R w - - 0 1");
  capture_->out.clear();
  command(".");
  EXPECT_EQ(out(),
            "(M)h1-h7 -500,(M)h1-h6 0,(M)h1-h5 0,(M)h1-h4 0,(M)h1-h3 0,(M)h1-h2 0,(M)h1-b1 0,"
            "(M)h1-c1 0,(M)h1-d1 0,(M)h1-e1 0,\n"
            "(M)h1-f1 0,(M)h1-g1 0,(M)a1-b1 0,(M)a1-b2 0,(M)a1-a2 0,");
  // After a move the list is Black's, not the one the move was read from.
  command("force");
  command("h1h2");
  capture_->out.clear();
  command(".");
  // Kh7 steps onto the file of the rook now on h2. It is listed although it loses the king, with
  // the king's value of 10000 as the loss, so the list holds moves that are not legal.
  EXPECT_EQ(out(), "(M)h8-g8 0,(M)h8-g7 0,(M)h8-h7 -10000,");
}

TEST_F(ConsoleShell177, EvalPrintsTheStageAndTheScoreOnly) {
  command("setboard 4k3/8/8/8/8/8/P7/4K3 w - - 0 1");
  capture_->out.clear();
  command("eval");
  // The expected score comes from the evaluator itself, on the position the command has just used.
  // A change to the evaluation terms therefore doesn't break this test, but any extra line in the
  // output does.
  const int score = r177::evaluate(*engine_->pos, -30000, 30000);
  EXPECT_EQ(out(), "stage = 3\n" + std::to_string(score) + "\n");
}

}  // namespace
