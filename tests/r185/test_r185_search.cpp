// The search and search driver of release 1.85 below the protocol: mates
// played and announced in console play, the thinking lines, the killers and
// move order, draws inside the tree, the new game, and what a search of a
// position without moves (or without a position) answers.  The bench
// signature and the searches every release shares are in
// test_search_releases.cpp.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "r185_search_fixture.h"
#include "releases/r161_185/gameend.h"

namespace r161_185 = vesk::r161_185;

namespace {

using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::kiwipete;
using vesk::testing::R185Engine;
namespace r185 = vesk::r185;
namespace r194a = vesk::r194a;
namespace r161_194a = vesk::r161_194a;

std::string text(u32 m) { return r161_194a::move_text(m); }

int count_of(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// ------------------------------------------------------------ mates

using R185Search = R185Engine;

// Console play: the mate is found, announced and given as the move; made on
// the board it ends the game.
TEST_F(R185Search, MateInOneIsPlayed) {
  new_game("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
  const u32 m = r161_185::iterate(*e);
  EXPECT_EQ(text(m), "a1a8");
  EXPECT_EQ(r185::search_vars.reply_m, m);
  EXPECT_NE(out.find("Mate in 1 moves\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1.a1a8\n"), std::string::npos) << out;
  ASSERT_TRUE(e->pos->make_move(m));
  r161_185::check_game_end(*e, r185::session);
  EXPECT_EQ(r185::session.game_over, 1);
  EXPECT_NE(out.find("1-0 {White mates}"), std::string::npos) << out;
}

// A mate seen first through a failed window (here at the second iteration,
// whose window is the first score +-200): each pass is accepted and
// printed, and the failing side widens by 200, so the window never reaches
// the mate within the 64 passes of a search.  The search stays at that
// depth, plays the mating move, and announces no mate in console play.
TEST_F(R185Search, MateOutsideTheWindowWidensItBy200APass) {
  const struct {
    const char* fen;
    const char* first;
  } cases[] = {
      {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", "f6f7"},     // king and rook
      {"kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1", "a1a6"},  // a rook sacrifice, then b7 mates
      {"6r1/8/8/8/8/5k2/8/7K b - - 0 1", "f3f2"},     // Black mates
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    out.clear();
    new_game(c.fen);
    r185::session.post_mode = 1;
    const u32 m = r161_185::iterate(*e);
    EXPECT_EQ(text(m), c.first);
    EXPECT_EQ(e->pv_score, 29997);
    EXPECT_EQ(out.find("Mate in"), std::string::npos) << out;
    EXPECT_EQ(e->iteration_count, 64);
    EXPECT_EQ(r185::search_vars.accepted_depth, 40);
    // 63 passes at the second depth, each printed; the last one searched
    // with the side above widened 62 times.
    EXPECT_EQ(count_of(out, "  2  299.97 "), 63) << out;
    EXPECT_EQ(e->aspiration_beta - e->aspiration_alpha, 400 + 62 * 200);
  }
}

// Under UCI a mate does not end the search either: it goes on to its
// passes (or its limit).  A line that failed high holds one move: no
// predicted reply.
TEST_F(R185Search, MateDoesNotEndAUciSearch) {
  new_game("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  r185::session.uci_mode = 1;
  e->clock.mode = r161_185::mode_depth;
  e->max_depth = 5;
  r161_185::iterate(*e);
  EXPECT_EQ(out.find("Mate in"), std::string::npos) << out;
  EXPECT_EQ(e->iteration_count, 64);
  EXPECT_NE(out.find(" score mate 2 "), std::string::npos) << out;
  EXPECT_EQ(text(r185::search_vars.reply_m), "f6f7");
  EXPECT_EQ(r185::search_vars.ponder_m, 0u);
}

// ------------------------------------------------------------ repetition

// Fixed-depth searches repeat their node counts on one engine: a new game
// resets everything a search leaves behind.
TEST_F(R185Search, SearchesAfterANewGameRepeatExactly) {
  std::uint64_t nodes[2];
  u32 best[2];
  for (int i = 0; i < 2; ++i) {
    new_game(kiwipete);
    depth_limit(5);
    best[i] = r161_185::iterate(*e);
    nodes[i] = r185::search_vars.nodes;
  }
  EXPECT_EQ(nodes[0], nodes[1]);
  EXPECT_EQ(best[0], best[1]);
  EXPECT_GT(nodes[0], 1000u);
}

// ------------------------------------------------------------ positions without a move

TEST_F(R185Search, NoLegalMoveOrNoPositionGivesNoMove) {
  for (const char* fen : {"7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    out.clear();
    new_game(fen);
    EXPECT_EQ(r161_185::iterate(*e), 0u) << fen;
    EXPECT_EQ(r185::search_vars.reply_m, 0u);
    EXPECT_EQ(e->iteration_count, 0) << fen;
    EXPECT_EQ(out.find("pv_score is bad"), std::string::npos) << out;
  }
  // A refused FEN leaves no position to search.
  new_game(kiwipete);
  out.clear();
  EXPECT_FALSE(r161_185::shared_new_game(*e, "8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_NE(out.find("illegal position ("), std::string::npos) << out;
  EXPECT_EQ(r161_185::iterate(*e), 0u);
  EXPECT_EQ(r185::search_vars.reply_m, 0u);
  // Until a valid one arrives.
  new_game(vesk::core::start_fen);
  depth_limit(2);
  EXPECT_NE(r161_185::iterate(*e), 0u);
}

// ------------------------------------------------------------ thinking lines

TEST_F(R185Search, ThinkingLines) {
  new_game(vesk::core::start_fen);
  ASSERT_TRUE(e->play("e2e4") != 0);
  e->pv[0][0] = r161_185::san_move(*e->pos, "e5");
  ASSERT_NE(e->pv[0][0], 0u);
  ASSERT_TRUE(e->pos->make_move(e->pv[0][0]));
  e->pv[0][1] = r161_185::san_move(*e->pos, "Nf3");
  e->pos->unmake_move();
  e->pv_length[0] = 2;
  r185::search_vars.nodes = 10000000;
  e->clock.start_time = r161_185::get_time_ms();
  clock.advance(20.0);
  r185::session.post_mode = 1;
  const struct {
    i32 uci, xboard, depth, score;
    const char* line;
  } cases[] = {
      {1, 0, 112, 35, "info depth 7 time 20000 nodes 10000000 score cp 35 nps 500000 pv e7e5 g1f3\n"},
      {1, 0, 112, 29999, "info depth 7 time 20000 nodes 10000000 score mate 1 nps 500000 pv e7e5 g1f3\n"},
      {1, 0, 112, -29998, "info depth 7 time 20000 nodes 10000000 score mate -2 nps 500000 pv e7e5 g1f3\n"},
      {1, 0, 112, 29745, "info depth 7 time 20000 nodes 10000000 score cp 29745 nps 500000 pv e7e5 g1f3\n"},
      {0, 0, 40, -150, "  2   -1.50    200  10000000  e7e5 g1f3\n"},
      {0, 1, 40, -150, "2 -150 2000 10000000 e7e5 g1f3\n"},
  };
  for (const auto& c : cases) {
    r185::session.uci_mode = c.uci;
    r185::session.xboard_mode = c.xboard;
    out.clear();
    r161_185::print_pv(*e, c.depth, c.score);
    EXPECT_EQ(out, c.line);
  }
  // Without "post", or without a principal variation, the console and
  // xboard lines are not printed; the UCI line always is.
  r185::session.uci_mode = 0;
  r185::session.post_mode = 0;
  out.clear();
  r161_185::print_pv(*e, 40, 0);
  EXPECT_EQ(out, "");
  r185::session.post_mode = 1;
  e->pv_length[0] = 0;
  r161_185::print_pv(*e, 40, 0);
  EXPECT_EQ(out, "");
}

// The header before a console search, and the move line after it.
TEST_F(R185Search, ConsoleSearchHeaderAndMoveLine) {
  new_game(vesk::core::start_fen);
  ASSERT_TRUE(e->play("e2e4") != 0);
  depth_limit(2);
  r161_185::iterate(*e);
  EXPECT_EQ(out.rfind("thinking...\n", 0), 0u) << out;
  EXPECT_NE(out.find("1...." + text(r185::search_vars.reply_m) + "\n"), std::string::npos) << out;
  out.clear();
  r185::session.post_mode = 1;
  r161_185::iterate(*e);
  EXPECT_EQ(out.rfind("Depth Score   Time     Nodes  PV\n", 0), 0u) << out;
  // Under xboard the state machine prints the move, not the driver.
  out.clear();
  r185::session.xboard_mode = 1;
  r161_185::iterate(*e);
  EXPECT_EQ(out.find("1...."), std::string::npos) << out;
}

// ------------------------------------------------------------ ordering and killers

TEST_F(R185Search, KillerSlotsCountHits) {
  const u32 a = 1, b = 2, c = 3, d = 4;
  r161_185::clear_killers(*e);
  const auto slots = [&](int ply) {
    return std::to_string(e->killer1[ply].move) + ":" + std::to_string(e->killer1[ply].count) +
           " " + std::to_string(e->killer2[ply].move) + ":" +
           std::to_string(e->killer2[ply].count);
  };
  r161_185::update_killers(*e, 5, a);
  EXPECT_EQ(slots(5), "1:1 0:0");  // equal counts: the first slot
  r161_185::update_killers(*e, 5, a);
  EXPECT_EQ(slots(5), "1:2 0:0");  // a hit counts
  r161_185::update_killers(*e, 5, b);
  EXPECT_EQ(slots(5), "1:2 2:1");  // the slot with fewer hits
  r161_185::update_killers(*e, 5, c);
  EXPECT_EQ(slots(5), "1:2 3:1");
  r161_185::update_killers(*e, 5, c);
  r161_185::update_killers(*e, 5, c);
  EXPECT_EQ(slots(5), "1:2 3:3");
  r161_185::update_killers(*e, 5, d);
  EXPECT_EQ(slots(5), "4:1 3:3");
  // The next two plies are cleared, not the third.
  for (int ply : {6, 7, 8}) {
    e->killer1[ply] = {9, 9};
  }
  r161_185::update_killers(*e, 5, d);
  EXPECT_EQ(slots(6), "0:0 0:0");
  EXPECT_EQ(slots(7), "0:0 0:0");
  EXPECT_EQ(e->killer1[8].move, 9u);
  // The last plies: nothing past the table.
  r161_185::update_killers(*e, r161_185::max_ply - 1, a);
  r161_185::update_killers(*e, r161_185::max_ply, a);
  EXPECT_EQ(e->killer1[r161_185::max_ply - 1].move, a);
}

TEST_F(R185Search, MainSearchOrderScores) {
  // A queen promotion that takes a rook, for either colour.
  for (const char* fen : {"1r5k/P7/8/8/8/8/8/7K w - - 0 1", "7k/8/8/8/8/8/p7/1R5K b - - 0 1"}) {
    new_game(fen);
    r161_185::score_moves(*e, 0);
    const auto& st = *e->stack;
    bool found = false;
    for (int i = st.first(0); i < st.last(0); ++i) {
      const u32 m = st.moves[i].move;
      if (r161_194a::move_promotion(m) == vesk::core::queen && r161_194a::move_captured(m) == vesk::core::rook) {
        EXPECT_EQ(st.moves[i].score, 975 + 500 + 1000000) << fen;
        found = true;
      }
    }
    EXPECT_TRUE(found) << fen;
  }
  // The first four quiet moves of the list carry their history, the fifth
  // none however large.
  new_game(vesk::core::start_fen);
  const auto& st = *e->stack;
  int quiet = 0;
  for (int i = st.first(0); i < st.last(0); ++i) {
    const u32 m = st.moves[i].move;
    e->history[1][r161_194a::move_from(m)][r161_194a::move_to(m)] = 1000u * static_cast<u32>(i + 1);
  }
  r161_185::score_moves(*e, 0);
  for (int i = st.first(0); i < st.last(0); ++i) {
    const u32 m = st.moves[i].move;
    const i32 history = static_cast<i32>(e->history[1][r161_194a::move_from(m)][r161_194a::move_to(m)]);
    EXPECT_EQ(st.moves[i].score, quiet < 4 ? history + 300000 : 0) << text(m);
    ++quiet;
  }
  EXPECT_EQ(quiet, 20);
  // In check: the legal replies rated, the illegal ones -50,000; one legal
  // reply is counted.
  new_game("7k/8/8/8/8/8/6r1/7K w - - 0 1");
  EXPECT_EQ(r161_185::rate_moves(*e, 0), 1);
}

// Root ordering keeps only the legal moves, a move of the last principal
// variation first, and an under-promotion behind the queen promotion.
TEST_F(R185Search, RootOrderKeepsLegalMovesWithTheVariationFirst) {
  new_game("8/P6k/8/8/8/8/8/K7 w - - 0 1");
  e->pv[0][0] = 0;
  e->pv_length[0] = 0;
  const int n = r161_185::prepare_root(*e);
  EXPECT_EQ(n, 4 + 3);
  const auto& st = *e->stack;
  EXPECT_EQ(st.last(0), n);
  EXPECT_EQ(text(st.moves[0].move), "a7a8q");
  int queen_at = -1, rook_at = -1;
  for (int i = 0; i < n; ++i) {
    if (text(st.moves[i].move) == "a7a8q") queen_at = i;
    if (text(st.moves[i].move) == "a7a8r") rook_at = i;
  }
  EXPECT_LT(queen_at, rook_at);
  // A move of the variation goes first whatever it scores.
  e->pv[0][0] = r161_185::san_move(*e->pos, "Kb1");
  e->pv_length[0] = 1;
  r161_185::prepare_root(*e);
  EXPECT_EQ(text(st.moves[0].move), "a1b1");
}

// ------------------------------------------------------------ draws in the tree

TEST_F(R185Search, FiftyMoveCountAbove100IsADraw) {
  // White takes the rook (which starts the count again) and wins.
  new_game("4k3/8/8/8/8/8/r7/Q3K3 w - - 0 1");
  r185::search_vars.depth_limited = 1;
  e->node_interval = 512;
  r185::set_stage(*e->pos);
  e->pos->fifty = 101;
  EXPECT_EQ(r185::search(*e, 32, -100, 100, 1, 1), 0);
  e->pos->fifty = 100;
  EXPECT_GE(r185::search(*e, 32, -100, 100, 1, 1), 100);
}

// ------------------------------------------------------------ new game

TEST_F(R185Search, NewGameResetsTheGameAndTheSearch) {
  new_game(kiwipete);
  depth_limit(3);
  r161_185::iterate(*e);
  r185::session.game_over = 1;
  r185::session.force_mode = 1;
  r185::session.ponder_mode = 1;
  r185::session.game_move_count = 5;
  r185::session.engine_state = r161_185::state_calculating;
  e->analyse_flag = 1;
  e->move_time_mode = 1;
  r185::search_vars.book_misses = 3;
  ASSERT_TRUE(r161_185::shared_new_game(*e, "4k3/8/8/8/8/8/8/4K2R b K - 7 40"));
  EXPECT_EQ(r185::session.game_over, 0);
  EXPECT_EQ(r185::session.force_mode, 0);
  EXPECT_EQ(r185::session.ponder_mode, 0);
  EXPECT_EQ(r185::session.game_move_count, 0);
  EXPECT_EQ(r185::session.book_in_use, 1);
  EXPECT_EQ(r185::session.engine_state, r161_185::state_waiting);
  EXPECT_EQ(e->analyse_flag, 0);
  EXPECT_EQ(e->move_time_mode, 0);
  EXPECT_EQ(e->depth_mode, 1);
  EXPECT_EQ(e->max_depth, 64);
  EXPECT_EQ(r185::search_vars.book_misses, 0);
  EXPECT_EQ(e->computer_side, 0);  // the side to move
  EXPECT_EQ(e->opponent_side, 1);
  EXPECT_EQ(e->pos->ply, 0u);
  EXPECT_EQ(e->pos->fifty, 0u);
  EXPECT_EQ(e->iteration_count, 0);
  EXPECT_EQ(e->pv_length[0], 0);
  EXPECT_EQ(e->killer1[2].move, 0u);
  // The moves of the side to move at ply 0.
  EXPECT_EQ(e->stack->count(0), 5);
  // The tables are empty.
  u32 move = 1, threat = 0;
  i32 score = 0;
  new_game(kiwipete);
  depth_limit(3);
  r161_185::iterate(*e);
  ASSERT_TRUE(r161_185::shared_new_game(*e, kiwipete));
  r185::hash_tables.probe_hash(e->pos->hash_key, e->pos->side, 1, 0, -30000, 30000, &score, &move,
                               7, &threat);
  EXPECT_EQ(move, 0u);
}

// The lazy initialisation sizes the tables and reads the book once, when
// work is pending.
TEST_F(R185Search, LazyInitialisationRunsOnce) {
  r185::hash_tables.reset();
  r185::weights.hash_size = 16;
  e->lazy_init_pending = 1;
  r185::session.hash_resize_pending = 1;
  r185::session.book_load_pending = 0;
  r185::session.book_in_use = 1;
  r161_185::lazy_init(*e);
  EXPECT_TRUE(r185::hash_tables.allocated());
  EXPECT_EQ(r185::session.hash_resize_pending, 0);
  EXPECT_EQ(r185::session.book_in_use, 0);  // no book load pending
  EXPECT_EQ(e->lazy_init_pending, 0);
  r185::session.book_in_use = 1;
  r161_185::lazy_init(*e);  // nothing pending
  EXPECT_EQ(r185::session.book_in_use, 1);
  // A pending book load reads Vesk.bin (missing here: its message).
  e->lazy_init_pending = 1;
  r185::session.book_load_pending = 1;
  r161_185::lazy_init(*e);
  EXPECT_EQ(r185::session.book_in_use, 1);
  EXPECT_EQ(r185::session.book_load_pending, 0);
}

// The debugging list of a ply's moves: short texts, ten a line, then the
// list bounds.
TEST_F(R185Search, PrintMoves) {
  new_game("r3k3/1P6/8/8/8/8/8/R3K2R w KQq - 0 1");
  out.clear();
  r161_185::print_moves(*e, 0);
  const int n = e->stack->count(0);
  for (const char* token : {"b7xa8-Q ", "b7xa8-N ", "b8-Q ", "b8-R ", "Ra1xa8 ", "Ra1-a2 ",
                            "Ke1-d1 ", "0-0 ", "0-0-0 "}) {
    EXPECT_NE(out.find(token), std::string::npos) << token << "\n" << out;
  }
  const std::string bounds = "list_idx[0] = 0\nlist_idx[1] = " + std::to_string(n) + "\n";
  ASSERT_GE(out.size(), bounds.size());
  EXPECT_EQ(out.substr(out.size() - bounds.size()), bounds);
  EXPECT_EQ(count_of(out, "\n"), (n + 9) / 10 + 2) << out;
}

}  // namespace
