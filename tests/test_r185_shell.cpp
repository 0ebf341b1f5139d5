// The console shell of releases 1.73 to 1.85 on release 1.85: the help
// text, the EPD runner through the "epd" command, the order of the
// interpreter's rows, and the clock commands.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bits.h"
#include "platform/output.h"
#include "releases/r185/shell185.h"

namespace r185 = vesk::r185;
namespace fs = std::filesystem;

namespace {

// Drives the 1.85 shell one text line at a time and checks what it prints or what it leaves in the
// engine. The fixture gives each test a new engine at the start position, with the shared session,
// search and evaluation state put back first, because those outlive an engine. A test passes lines
// to command(), which runs them on that engine, and then reads the captured output or the engine's
// clock. The captured text piles up over a test's commands, so a test that needs an exact match
// clears it in between.
class R185Shell : public ::testing::Test {
 protected:
  // The masks and the shared state are made ready before the engine is built and the game started.
  // read_input is set after search_vars.reset(), so that the reset cannot undo it.
  void SetUp() override {
    vesk::core::init_masks();
    r185::session.reset();
    r185::search_vars.reset();
    r185::search_vars.read_input = 0;
    r185::set_ini_defaults();
    r185::reset_eval_state();
    r185::reset_egbb_state();
    r185::set_hash_size(8);
    engine_ = std::make_unique<r185::chess>();
    // Capturing begins before the new game, so whatever is printed from here on lands in out.
    // HelpTextIsExact compares without clearing first and so relies on start_new_game printing
    // nothing.
    capture_ = std::make_unique<vesk::platform::output_capture>();
    r185::start_new_game(*engine_, vesk::core::start_fen);
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process use the same name one after another, which works because TearDown
    // removes the directory.
    dir_ = fs::temp_directory_path() / ("vesk-r185-shell-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // The shared state is reset here as well as in SetUp, so that a search or a setting from one
  // test does not reach later tests that do not use this fixture.
  void TearDown() override {
    capture_.reset();
    engine_.reset();
    r185::session.reset();
    r185::search_vars.reset();
    r185::reset_eval_state();
    fs::remove_all(dir_);
  }

  std::string out() { return capture_->out; }
  void command(const std::string& line) { r185::do_command(*engine_, line.c_str()); }
  // Binary mode keeps the newlines as the bytes given, on any platform. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before the path is returned
  // and a command opens it.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // The lines of the output that end with "  <n>" and the verdicts.
  std::vector<std::string> numbered() {
    std::vector<std::string> got;
    std::size_t at = 0;
    const std::string o = out();
    while (at < o.size()) {
      const std::size_t end = o.find('\n', at);
      // A last line without a newline is taken to the end of the text, and at then moves to
      // o.size() to stop the loop. With "a\nb" the first pass gives "a" and sets at to 2, the
      // second gives "b" and sets it to 3.
      const std::string line = o.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? o.size() : end + 1;
      // The verdicts are compared whole, so the closing "total test: ... solved: ..." line is not
      // picked up.
      if (line.find("  <") != std::string::npos || line == "solved" || line == "not solved")
        got.push_back(line);
    }
    return got;
  }

  std::unique_ptr<r185::chess> engine_;
  std::unique_ptr<vesk::platform::output_capture> capture_;
  fs::path dir_;
};

TEST_F(R185Shell, HelpTextIsExact) {
  command("help");
  EXPECT_EQ(out(),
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
  // Without this the help text above would still be in out() and hide whether the next command
  // printed anything.
  capture_->out.clear();
  command("help x");  // matched whole
  EXPECT_EQ(out(), "");
}

TEST_F(R185Shell, EpdRunnerNumbersThreePositionsAndSums) {
  // The clocks hold milliseconds, so each side has a tenth of a second.
  engine_->clock.time_left[0] = engine_->clock.time_left[1] = 100;
  // The last line has no newline: it is run all the same.
  const std::string path = write("three.epd",
                                 "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"one\";\n"
                                 "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Ra8#; id \"two\";\n"
                                 "7k/8/8/8/8/8/8/K6R w - - bm Rh7;");
  command("epd " + path);
  const std::string o = out();
  EXPECT_EQ(o.find(path + "\n"), 0u) << o;  // the path, and no echo of the lines
  EXPECT_EQ(o.find("lines where read"), std::string::npos);
  // The same position and move appear twice with opposite verdicts: playing Ra8# solves "bm" and
  // fails "am". The third entry shows that the unterminated line got its number.
  EXPECT_EQ(numbered(), (std::vector<std::string>{
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <2>", "not solved",
                            "7k/8/8/8/8/8/8/K6R w - -  <3>", "not solved"}));
  // One solved of three is 33.3 percent.
  EXPECT_NE(o.find("total test: 3 solved: 1 percent: 33.3%\n"), std::string::npos) << o;
  // Only the unit is checked, since the time differs from run to run.
  EXPECT_NE(o.find(" ms\n"), std::string::npos);
}

TEST_F(R185Shell, EpdModeCarriesOverAndFurtherPositionsOnALine) {
  engine_->clock.time_left[0] = engine_->clock.time_left[1] = 100;
  const std::string path = write(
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
  command("epd " + path);
  // The number is that of the line, not of the position: both positions of the first line carry
  // <1>, and the empty third line uses up 3, so the last one is <4>. The second line's "bm" ends
  // the avoid mode, which is why the same mate now counts as solved.
  EXPECT_EQ(numbered(), (std::vector<std::string>{
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "not solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <1>", "not solved",
                            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  <2>", "solved",
                            "8/8/8/8/8/8/8/8 w - -  <4>", "not solved"}));
  // A board without kings is still listed and gets a verdict after the message.
  EXPECT_NE(out().find("illegal position\nnot solved\n"), std::string::npos);
  // The total counts lines, so the first line counts once for its two positions and the empty line
  // counts too: one solved of four is 25.0 percent.
  EXPECT_NE(out().find("total test: 4 solved: 1 percent: 25.0%\n"), std::string::npos) << out();
}

TEST_F(R185Shell, EpdSuitesAndMissingFiles) {
  command("test 7");
  command("test 0");
  command("test x");
  command("epd " + (dir_ / "none.epd").string());
  command("epd");
  const std::string o = out();
  EXPECT_NE(o.find("test: no suite 7 (suites 1 to 6)\n"), std::string::npos) << o;
  EXPECT_NE(o.find("test: no suite 0 (suites 1 to 6)\n"), std::string::npos);
  EXPECT_NE(o.find("cannot open file: " + (dir_ / "none.epd").string() + "\n"), std::string::npos);
  // A bare "epd" is run with an empty file name, so nothing follows the colon.
  EXPECT_NE(o.find("cannot open file: \n"), std::string::npos);
  // Suite 1 is looked for where the Windows path ..\epd\ leads.
  command("test 1");
  // The path is relative, so this holds only while no such file can be reached from the directory
  // the tests run in.
  EXPECT_NE(out().find("cannot open file: ../epd/mates.epd\n"), std::string::npos) << out();
}

TEST_F(R185Shell, EpdKeepsAtMostItsLines) {
  std::string text;
  // These are 76 lines more than the 1024 that the total reports. Empty lines hold no position, so
  // nothing is searched.
  for (int i = 0; i < 1100; ++i) text += "\n";
  const std::string path = write("many.epd", text);
  command("epd " + path);
  EXPECT_NE(out().find("total test: 1024 solved: 0 percent: 0.0%\n"), std::string::npos);
}

TEST_F(R185Shell, RowsAreTriedInOrder) {
  // The table is asked directly and no command runs, so lines such as "resign" or "stop" have no
  // effect here.
  const auto& t = r185::console_commands<r185::chess>();
  // A row of "-" means that no row takes the line. Some rows match by their beginning, as "st"
  // takes "stop" and "uci" takes "ucinewgame"; others need the whole line, so "newgame" and "fen
  // x" find nothing. A move must also fill the line: "e2e4" with a space after it is refused.
  const struct {
    const char* line;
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
    const auto* row = t.find(c.line);
    // Making a string of the word compares the text rather than the pointers, and a null row
    // becomes "-".
    EXPECT_EQ(row ? std::string(row->word) : "-", c.row) << c.line;
  }
}

TEST_F(R185Shell, LevelStAndSdSetTheClock) {
  // A reference, so k shows the clock as each later command leaves it.
  const auto& k = engine_->clock;
  command("level 40 5 0");
  EXPECT_EQ(k.moves_per_control, 40);
  // 5 minutes times 60000 milliseconds.
  EXPECT_EQ(k.base_time, 300000);
  EXPECT_EQ(k.time_left[0], 300000);
  EXPECT_EQ(k.time_left[1], 300000);
  EXPECT_EQ(k.increment[0], 0);
  EXPECT_EQ(k.mode, r185::mode_clock);
  EXPECT_EQ(engine_->max_depth, 9999);
  EXPECT_EQ(engine_->depth_mode, 0);
  // Increments in seconds become milliseconds.
  command("level 0 2 12");
  EXPECT_EQ(k.moves_per_control, 0);
  EXPECT_EQ(k.time_left[1], 120000);
  EXPECT_EQ(k.increment[0], 12000);
  EXPECT_EQ(k.increment[1], 12000);
  // minutes:seconds gives the minutes and ends the reading: the increment
  // keeps its value.
  command("level 40 0:15 3");
  EXPECT_EQ(k.moves_per_control, 40);
  // The minutes before the colon are 0 and the 15 seconds are not added. The 3 is not read either,
  // so the increment stays at the 12000 of the command before.
  EXPECT_EQ(k.base_time, 0);
  EXPECT_EQ(k.increment[1], 12000);
  // Read at full width, held in the fields' range.
  command("level 70000 99999999 0");
  EXPECT_EQ(k.moves_per_control, 70000);
  // 99999999 minutes are about 6e12 milliseconds, far above INT32_MAX, so the value stops at that
  // limit instead of wrapping.
  EXPECT_EQ(k.base_time, INT32_MAX);
  command("st 10");
  EXPECT_EQ(k.time_left[0], 10000);
  EXPECT_EQ(k.mode, r185::mode_per_move);
  EXPECT_EQ(engine_->move_time_mode, 1);
  command("sd 6");
  EXPECT_EQ(engine_->max_depth, 6);
  EXPECT_EQ(k.mode, r185::mode_depth);
  EXPECT_EQ(engine_->depth_mode, 1);
  // A fixed depth replaces the fixed time per move that "st 10" had switched on.
  EXPECT_EQ(engine_->move_time_mode, 0);
}

TEST_F(R185Shell, TimeWithoutAnEngineSideWaitsForTheSideItTakes) {
  command("force");
  command("time 450");
  command("otim 700");
  // The three lines are searched for as one piece, which also checks their order and that nothing
  // is printed between them.
  EXPECT_NE(out().find("cmd - ti 0 time 450\nTurning off pondering\ncmd - oti 1 otim 700\n"),
            std::string::npos)
      << out();
  command("e2e4");  // the engine now plays Black
  EXPECT_EQ(engine_->computer_side, vesk::core::black);
  // The xboard protocol gives times in hundredths of a second, so 450 becomes 4500 milliseconds.
  // "time" belongs to the engine's side and "otim" to its opponent, and the sides are known only
  // once the move is made.
  EXPECT_EQ(engine_->clock.time_left[vesk::core::black], 4500);
  EXPECT_EQ(engine_->clock.time_left[vesk::core::white], 7000);
  // The value does not fit in 32 bits even before it is turned into milliseconds, so it must be
  // read wider and then limited.
  command("time 100000000000");
  EXPECT_EQ(engine_->clock.time_left[vesk::core::black], INT32_MAX);
}

TEST_F(R185Shell, NewGameClockAndProtover) {
  command("new");
  EXPECT_EQ(engine_->clock.mode, r185::mode_clock);
  EXPECT_EQ(engine_->clock.time_left[1], 300000);
  EXPECT_EQ(engine_->depth_mode, 0);
  // Drops what "new" printed, so that the feature line can be compared exactly.
  capture_->out.clear();
  command("protover 2");
  EXPECT_EQ(out(),
            "feature ping=0 setboard=1 playother=0 san=0 usermove=1 time=1 draw=0 sigint=1 "
            "sigterm=1 reuse=1 analyze=0 myname=\"Vesk 1.85\" colors=0 ics=0 name=0 pause=0 "
            "done=1\n");
  capture_->out.clear();
  command("protover 1");
  // The argument is compared as a whole: 20 begins with a 2 but brings no feature line.
  command("protover 20");
  command("protover");
  EXPECT_EQ(out(), "");
}

}  // namespace
