// The search of release 1.77 below the protocol: the depth its node gives a
// child (extensions, the material-margin and late-move reductions), the
// abort value at every exit after a stop, the success counts and their
// reset, the bitbase probe's ply rule, the exchange evaluation with its
// x-rays and the console "." list.  The searches every release shares and
// the bench signature are in test_search_releases.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/library.h"
#include "r185_search_fixture.h"
#include "releases/r177/node.h"
#include "releases/r177/binding.h"

namespace r161_185 = vesk::r161_185;
namespace r161_177 = vesk::r161_177;

namespace {

using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::kiwipete;
using vesk::testing::R177Engine;
namespace r177 = vesk::r177;
namespace r185 = vesk::r185;
namespace r194a = vesk::r194a;
namespace r161_194a = vesk::r161_194a;

constexpr i32 aborted = -1234567;

// Piece codes and a few squares (a8 = 0 .. h1 = 63).
enum { pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6 };
int sq(const char* name) { return (name[0] - 'a') + 8 * ('8' - name[1]); }
u32 move(const char* from, const char* to, int piece, int captured = 0, int promotion = 0) {
  return r161_194a::encode_move(sq(from), sq(to), captured, promotion, piece, 0);
}

class R177Search : public R177Engine {
 protected:
  void set(const char* fen) {
    ASSERT_TRUE(e->pos->set_board(fen)) << fen;
    e->pos->search_ply = 0;
  }
  // Searches below the protocol read no input and have no time stop.
  void no_stop() {
    r177::search_vars.read_input = 0;
    r177::search_vars.depth_limited = 1;
    e->stop_flag = 0;
    e->node_interval = 512;
  }
  // A stop on the clock at the n-th poll from now.
  void stop_after(int polls) {
    r177::search_vars.read_input = 0;
    r177::search_vars.depth_limited = 0;
    e->stop_flag = 0;
    e->node_counter = 0;
    e->node_interval = polls;
    e->clock.allotted = 0;
    e->clock.start_time = r161_185::get_time_ms();
  }
  u32& success(int side, int piece, const char* to) { return e->success_count[side][piece][sq(to)]; }
  u32 total_success() const {
    u32 n = 0;
    for (const auto& by_piece : e->success_count)
      for (const auto& by_square : by_piece)
        for (const u32 c : by_square) n += c;
    return n;
  }
};

// ------------------------------------------------------------ mates

// Console play: the mate in one is found, announced and played; made on the
// board it ends the game.
TEST_F(R177Search, MateInOneIsPlayed) {
  new_game("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
  const u32 m = r161_185::iterate(*e);
  EXPECT_EQ(r161_194a::move_text(m), "a1a8");
  EXPECT_EQ(r177::search_vars.reply_m, m);
  EXPECT_EQ(e->pv_score, 29999);
  EXPECT_NE(out.find("Mate in 1 moves\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1.a1a8\n"), std::string::npos) << out;
  ASSERT_TRUE(e->pos->make_move(m));
  e->check_game_end(r177::session);
  EXPECT_EQ(r177::session.game_over, 1);
  EXPECT_NE(out.find("1-0 {White mates}"), std::string::npos) << out;
}

// ------------------------------------------------------------ child depths

// The depth a move's child is searched with (depth + extension - 16), from
// the rules of the node: extensions, the material-margin reduction and the
// late-move reduction.
TEST_F(R177Search, DepthOfTheChild) {
  struct Case {
    const char* what;
    const char* fen;  // "": the start position
    i32 depth;
    int ply, stage, null_ok;
    int legal;  // this move's place among the legal moves (1: the first)
    bool check;
    i32 ext;  // single reply 12, mate threat 12, check 16, summed
    i32 alpha;
    u32 move;
    u32 success;  // the move's success count
    i32 child;
  };
  const u32 quiet = move("g1", "f3", knight);
  const u32 capture = move("e4", "d5", pawn, pawn);
  const u32 promotion = move("b7", "b8", pawn, 0, queen);
  const char* queen_up = "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1";  // White leads by 975
  const Case cases[] = {
      // Late moves: the fifth legal move at depth 64 goes to 32 while its
      // success count is below 64, to 48 once it has reached 64.
      {"fifth, quiet", "", 64, 2, 0, 1, 5, false, 0, 0, quiet, 0, 32},
      {"count 63", "", 64, 2, 0, 1, 5, false, 0, 0, quiet, 63, 32},
      {"count 64", "", 64, 2, 0, 1, 5, false, 0, 0, quiet, 64, 48},
      {"sixth", "", 64, 3, 2, 1, 6, false, 0, 0, quiet, 0, 32},
      {"fourth", "", 64, 2, 0, 1, 4, false, 0, 0, quiet, 0, 48},
      {"ply 1", "", 64, 1, 0, 1, 5, false, 0, 0, quiet, 0, 48},
      {"endgame stage", "", 64, 2, 3, 1, 5, false, 0, 0, quiet, 0, 48},
      {"no null move", "", 64, 2, 0, 0, 5, false, 0, 0, quiet, 0, 48},
      {"capture", "", 64, 2, 0, 1, 5, false, 0, 0, capture, 0, 48},
      {"promotion", "", 64, 2, 0, 1, 5, false, 0, 0, promotion, 0, 48},
      {"gives check", "", 64, 2, 0, 1, 5, true, 16, 0, quiet, 0, 64},
      {"depth 48", "", 48, 2, 0, 1, 5, false, 0, 0, quiet, 0, 16},
      {"depth 47", "", 47, 2, 0, 1, 5, false, 0, 0, quiet, 0, 31},
      // Extensions: the first legal move keeps them (at most 16), later
      // moves only when they give check.
      {"single reply", "", 64, 2, 0, 1, 1, false, 12, 0, quiet, 0, 60},
      {"single reply and threat", "", 64, 2, 0, 1, 1, false, 24, 0, quiet, 0, 64},
      {"threat, first move", "", 64, 2, 0, 1, 1, false, 12, 0, quiet, 0, 60},
      {"threat, second move", "", 64, 2, 0, 1, 2, false, 12, 0, quiet, 0, 48},
      {"threat and check, second", "", 64, 2, 0, 1, 2, true, 28, 0, quiet, 0, 64},
      // Material margin: the side now to move trails the mover by 975, so
      // from ply 4 on at depths 48 to 79 a later move is cut a ply when
      // alpha is at least 25.
      {"margin", queen_up, 64, 4, 1, 1, 2, false, 0, 25, quiet, 0, 32},
      {"margin short", queen_up, 64, 4, 1, 1, 2, false, 0, 24, quiet, 0, 48},
      {"margin, ply 3", queen_up, 64, 3, 1, 1, 2, false, 0, 25, quiet, 0, 48},
      {"margin, depth 48", queen_up, 48, 4, 1, 1, 2, false, 0, 25, quiet, 0, 16},
      {"margin, depth 79", queen_up, 79, 4, 1, 1, 2, false, 0, 25, quiet, 0, 47},
      {"margin, depth 80", queen_up, 80, 4, 1, 1, 2, false, 0, 25, quiet, 0, 64},
      {"margin, first move", queen_up, 64, 4, 1, 1, 1, false, 0, 25, quiet, 0, 48},
      {"margin, check", queen_up, 64, 4, 1, 1, 2, true, 16, 25, quiet, 0, 64},
      {"margin, no null move", queen_up, 64, 4, 1, 0, 2, false, 0, 25, quiet, 0, 48},
      {"margin, mate window", queen_up, 64, 4, 1, 1, 2, false, 0, 29745, quiet, 0, 48},
      {"margin, capture", queen_up, 64, 4, 1, 1, 2, false, 0, 25, capture, 0, 32},
      // Cut by the margin, a late move is not reduced again.
      {"margin and late", queen_up, 64, 4, 1, 1, 5, false, 0, 25, quiet, 0, 32},
  };
  for (const Case& c : cases) {
    set(*c.fen ? c.fen : vesk::core::start_fen);
    e->success_count[1][knight][sq("f3")] = c.success;
    r177::node_form::moves<r177::chess> rule(*e, c.depth, c.null_ok, c.ply, c.stage);
    const bool first = c.legal == 1;
    const i32 ext =
        rule.extension(r161_185::child_move{c.move, c.legal, c.check, first, c.ext, c.alpha, first ? 1 : 2});
    EXPECT_EQ(c.depth + ext - 16, c.child) << c.what;
  }
}

// ------------------------------------------------------------ stops

// A stop makes every exit of the node answer -1234567 (on entry, after the
// null move, after internal deepening, after a child), and the position is
// as it was.
TEST_F(R177Search, StopAnswersTheAbortValue) {
  set(kiwipete);
  const auto key = e->pos->hash_key;
  struct Window {
    i32 alpha, beta;
    int kind;
  };
  // Full window (internal deepening first), null window (null move first).
  const Window windows[] = {{-30000, 30000, 1}, {-1, 0, 2}, {-200, -100, 2}};
  for (const Window& w : windows) {
    // The nodes of the whole search, to stop it at points spread over it.
    no_stop();
    r177::hash_tables.clear_hash();
    r177::search_vars.nodes = 0;
    e->iteration_count = 2;
    const i32 full = r177::search(*e, 5 * 16, w.alpha, w.beta, 1, w.kind);
    const int n = static_cast<int>(r177::search_vars.nodes);
    EXPECT_NE(full, aborted);
    ASSERT_GT(n, 1000);
    for (const int polls : {1, 2, 3, 7, n / 8, n / 4, n / 2, 3 * n / 4}) {
      stop_after(polls);
      r177::hash_tables.clear_hash();
      e->iteration_count = 2;
      EXPECT_EQ(r177::search(*e, 5 * 16, w.alpha, w.beta, 1, w.kind), aborted)
          << "after " << polls << " polls, kind " << w.kind << " beta " << w.beta;
      EXPECT_EQ(e->stop_flag, 1);
      EXPECT_EQ(e->pos->hash_key, key);
      EXPECT_EQ(e->pos->search_ply, 0u);
    }
  }
  // The quiescence search and the root answer it too.
  stop_after(1);
  EXPECT_EQ(r161_185::qsearch(*e, -100, 100), aborted);
  r161_185::prepare_root(*e);
  stop_after(5);
  EXPECT_EQ(r161_185::search_root(*e, 5 * 16, -30000, 30000), aborted);
}

// ------------------------------------------------------------ success counts

// A move that raises alpha counts 1, and 1 more as a quiet move that cuts
// off or as the best move of an exact node; a capture that cuts off counts
// only the 1; a node that fails low counts nothing.  By side that moved,
// moving piece and to-square.
TEST_F(R177Search, SuccessCounts) {
  struct Case {
    const char* what;
    const char* fen;  // one legal move
    i32 alpha, beta;
    int side, piece;
    const char* to;
    u32 count;
  };
  const char* quiet = "k5r1/8/8/8/8/8/8/7K w - - 0 1";        // Kh1-h2, a rook down
  const char* capture = "7k/8/8/8/8/8/6r1/7K w - - 0 1";      // Kh1xg2
  const char* black = "1R5K/8/8/8/8/8/8/k7 b - - 0 1";        // Ka1-a2, a rook down
  const Case cases[] = {
      {"exact", quiet, -30000, 30000, 1, king, "h2", 2},
      {"quiet cut-off", quiet, -30000, -20000, 1, king, "h2", 2},
      {"fail low", quiet, 0, 100, 1, king, "h2", 0},
      {"exact capture", capture, -30000, 30000, 1, king, "g2", 2},
      {"capture cut-off", capture, -30000, -20000, 1, king, "g2", 1},
      {"Black", black, -30000, 30000, 0, king, "a2", 2},
  };
  for (const Case& c : cases) {
    set(c.fen);
    no_stop();
    r161_185::new_search(*e);
    // Depth 0: the children are quiescence searches, which count nothing.
    r177::search(*e, 0, c.alpha, c.beta, 1, 1);
    EXPECT_EQ(success(c.side, c.piece, c.to), c.count) << c.what;
    EXPECT_EQ(total_success(), c.count) << c.what;
  }
}

// Every new search starts from zero counts: the new game's reset and each
// search of the driver.
TEST_F(R177Search, NewSearchClearsTheCounts) {
  success(1, pawn, "a8") = 7;
  success(0, queen, "h1") = 70;
  new_game(vesk::core::start_fen);
  EXPECT_EQ(total_success(), 0u);
  success(1, pawn, "a8") = 7;
  success(0, queen, "h1") = 70;
  e->clock.mode = r161_185::mode_depth;
  e->max_depth = 3;
  ASSERT_NE(r161_185::iterate(*e), 0u);
  EXPECT_EQ(success(1, pawn, "a8"), 0u);
  EXPECT_EQ(success(0, queen, "h1"), 0u);
  EXPECT_GT(total_success(), 0u);  // what the search itself counted
}

// ------------------------------------------------------------ bitbases

// With the library loaded, a king-and-rook-against-king position is probed
// only at plies above half the iteration count: in the eighth iteration
// from ply 5 on.  The library's answer is the node's score.  (At depth 0
// the lone king's replies, none of them a check, go to the quiescence
// search, which probes nothing.)
TEST_F(R177Search, BitbasesFromAboveHalfTheIterations) {
  std::string said;
  {
    vesk::platform::output_capture cap;
    r177::egbb.load_two_pieces(VESK_EGBB_STUB_DIR);
    said = cap.out;
  }
  ASSERT_EQ(said, "egbb loaded\n");
  const auto hook = [](const char* name) {
    void* f = vesk::platform::find_symbol(r177::egbb.binding.library, name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  };
  const auto set_answer = reinterpret_cast<void (*)(int)>(hook("stub_set_answer"));
  const auto calls = reinterpret_cast<int (*)()>(hook("stub_probe_calls"));
  set_answer(321);
  for (const int ply : {3, 4, 5, 6}) {
    set("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
    ASSERT_EQ(r177::compute_stage(*e->pos), 3);
    no_stop();
    r177::hash_tables.clear_hash();
    e->iteration_count = 8;
    e->pos->search_ply = static_cast<u32>(ply);
    const int before = calls();
    const i32 score = r177::search(*e, 0, -30000, 30000, 1, 1);
    if (ply >= 5) {
      EXPECT_EQ(score, 321) << "ply " << ply;
      EXPECT_EQ(calls(), before + 1) << "ply " << ply;
    } else {
      EXPECT_NE(score, 321) << "ply " << ply;
      EXPECT_EQ(calls(), before) << "ply " << ply;
    }
  }
  set_answer(99999);
  r177::egbb.reset();
}

// ------------------------------------------------------------ exchanges

// The exchange evaluation with 1.77's values (pawn 100, knight and bishop
// 325, rook 500, queen 975, king 10,000): a rook behind a rook on the line
// of the capture joins the exchange, above or below the square, as does a
// bishop behind a queen on a diagonal.
TEST_F(R177Search, StaticExchange) {
  const struct {
    const char* fen;
    const char* from;
    const char* to;
    i32 value;
  } cases[] = {
      // Rooks d2 and d1 against the pawn d5, which the rook d8 defends.
      {"3r2k1/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", 100},
      {"3r2k1/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2", "d5", -400},
      // Rooks d6 and d7 above the pawn d4, which the rook d1 defends.
      {"6k1/3R4/3R4/8/3p4/8/8/3r2K1 w - - 0 1", "d6", "d4", 100},
      // Queen b3 with the bishop a2 behind it against the knight e6 that
      // the pawn f7 defends: Qxe6 fxe6 Bxe6.
      {"6k1/5p2/4n3/8/8/1Q6/B7/6K1 w - - 0 1", "b3", "e6", 325 - 975 + 100},
      // A pawn defended only by its king, taken by a queen.
      {"8/8/4k3/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", 100 - 975},
      // A bishop taken for nothing; a king may take, a piece defended by a
      // pawn may not be taken by it for free.
      {"6k1/8/8/3b4/8/8/8/3QK3 w - - 0 1", "d1", "d5", 325},
      {"6k1/8/8/8/8/8/3b4/4K3 w - - 0 1", "e1", "d2", 325},
  };
  for (const auto& c : cases) {
    set(c.fen);
    EXPECT_EQ(r177::static_exchange(*e, sq(c.from), sq(c.to)), c.value) << c.fen;
  }
}

// "." lists the moves of ply 0 as the last generation left them, ten to a
// line, with their exchange values: "(C)" for a capture, "(M)" otherwise.
TEST_F(R177Search, PrintMovesSee) {
  set("4k3/7b/8/8/8/8/8/R4K1R w - - 0 1");
  r161_185::binding<r177::position>::all(e->stack, e->pos, 1, 0);
  const int n = e->stack->last(0) - e->stack->first(0);
  out.clear();
  r161_185::print_moves_see(*e);
  std::vector<std::string> lines;
  for (size_t at = 0; at <= out.size();) {
    const size_t nl = out.find('\n', at);
    lines.push_back(out.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  EXPECT_EQ(n, 23) << out;
  ASSERT_EQ(lines.size(), 3u) << out;  // no newline after the last three
  const auto entries = [](const std::string& l) {
    int k = 0;
    for (const char ch : l) k += ch == ',';
    return k;
  };
  EXPECT_EQ(entries(lines[0]), 10);
  EXPECT_EQ(entries(lines[1]), 10);
  EXPECT_EQ(entries(lines[2]), 3);
  EXPECT_NE(out.find("(M)a1-a8 0,"), std::string::npos) << out;
  EXPECT_NE(out.find("(C)h1-h7 325,"), std::string::npos) << out;
  EXPECT_NE(out.find("(M)a1-b1 -500,"), std::string::npos) << out;
}

}  // namespace
