// The search of release 1.73 below the protocol: its move ordering through
// the shared scorers, the depth its node gives a child, the null move's
// reduction, the node's scores without a search, the aspiration windows
// and the mate announcement of its driver, its clock rules, and its move
// text and perft.  The searches every release shares and the bench
// signature are in test_search_releases.cpp; its play control is in
// test_r173_play.cpp and the protocol sessions (tests/e2e).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "r185_search_fixture.h"
#include "releases/r173/binding.h"

namespace r161_185 = vesk::r161_185;

namespace {

using vesk::core::i32;
using vesk::core::u32;
using vesk::testing::R173Engine;
namespace r173 = vesk::r173;
using B = r161_185::binding<r173::position>;
using W = B::word;

class R173Search : public R173Engine {
 protected:
  void set(const char* fen) {
    ASSERT_TRUE(e->pos->set_board(fen)) << fen;
    e->pos->search_ply = 0;
    e->pos->in_check = vesk::core::side_to_move_in_check(*e->pos) ? 1 : 0;
  }
  // The moves of ply 0 by coordinate text, with their scores.
  std::map<std::string, i32> scores() const {
    std::map<std::string, i32> s;
    const auto& st = *e->stack;
    for (int i = st.first(0); i < st.last(0); ++i) s[W::text(st.moves[i].move)] = st.moves[i].score;
    return s;
  }
  std::map<std::string, i32> main_scores(const char* fen) {
    set(fen);
    e->stack->reset_stack();
    B::all(e->stack, e->pos, static_cast<int>(e->pos->side), 0);
    r161_185::score_moves(*e, 0);
    return scores();
  }
  std::map<std::string, i32> capture_scores(const char* fen) {
    set(fen);
    e->stack->reset_stack();
    B::captures(e->stack, e->pos, static_cast<int>(e->pos->side), 0);
    r161_185::score_qs_captures(*e, 0);
    return scores();
  }
  // A node of the position at search ply `ply`, without input or time stop.
  i32 node(i32 depth, i32 alpha, i32 beta, int ply = 0) {
    r173::search_vars.read_input = 0;
    r173::search_vars.depth_limited = 1;
    e->node_interval = 512;
    e->stop_flag = 0;
    e->pos->search_ply = static_cast<u32>(ply);
    return B::node(*e, depth, alpha, beta, 1, 0);
  }
};

// ------------------------------------------------------------ ordering

// Captures and promotions in the main-search order and the quiescence
// order: the pieces are read from the board.
TEST_F(R173Search, CapturesInBothScorers) {
  const struct {
    const char* what;
    const char* fen;
    const char* move;
    i32 main, quiescence;
  } cases[] = {
      {"pawn takes queen: 975 - 100 + 1,000,000", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5",
       1000875, 1000875},
      {"even rook trade: 100,000 / the exchange itself", "3rk3/8/8/3r4/8/8/8/3RK3 w - - 0 1",
       "d1d5", 100000, 0},
      {"queen takes a pawn a pawn defends: 0 / the loss", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1",
       "d1d5", 0, -875},
      {"Black's queen promotion taking a rook: 975 + 500 + 1,000,000",
       "4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "b2a1q", 1001475, 1001475},
      {"a promotion without capture: 975 + 1,000,000", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q",
       1000975, 1000975},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(main_scores(c.fen).at(c.move), c.main) << c.what;
    EXPECT_EQ(capture_scores(c.fen).at(c.move), c.quiescence) << c.what;
  }
}

// The first four quiet moves of the list, in list order, carry 300,000 and
// their history; the later ones 0, however large their history.
TEST_F(R173Search, OnlyTheFirstFourQuietMovesCarryHistory) {
  set(vesk::core::start_fen);
  e->stack->reset_stack();
  B::all(e->stack, e->pos, 1, 0);
  const auto& st = *e->stack;
  ASSERT_EQ(st.count(0), 20);
  for (int i = st.first(0); i < st.last(0); ++i) {
    const u32 m = st.moves[i].move;
    e->history[1][W::from(m)][W::to(m)] = 10u * static_cast<u32>(i + 1);
  }
  r161_185::score_moves(*e, 0);
  for (int i = st.first(0); i < st.last(0); ++i)
    EXPECT_EQ(st.moves[i].score, i < 4 ? 300000 + 10 * (i + 1) : 0) << W::text(st.moves[i].move);
}

// In check the moves are rated by legality: an illegal move -32,767, a
// capture 50,000, a single pawn push 25,000, a double push and any other
// move 0; the number of legal moves is the answer.
TEST_F(R173Search, RatingInCheck) {
  // The king on h4 is checked along the fourth rank (b3 takes the rook, b4
  // and c4 block it); the knight on g5 guards h3.
  set("k7/8/8/6n1/r6K/1P6/2P5/8 w - - 0 1");
  e->stack->reset_stack();
  B::all(e->stack, e->pos, 1, 0);
  const int legal = r161_185::rate_moves(*e, 0);
  const auto s = scores();
  const std::map<std::string, i32> expected = {
      {"b3a4", 50000}, {"b3b4", 25000}, {"c2c4", 0},      {"c2c3", -32767}, {"h4g5", 50000},
      {"h4h5", 0},     {"h4g3", 0},     {"h4g4", -32767}, {"h4h3", -32767},
  };
  for (const auto& [move, score] : expected) EXPECT_EQ(s.at(move), score) << move;
  int rated_legal = 0;
  for (const auto& [move, score] : s) rated_legal += score != -32767;
  EXPECT_EQ(legal, rated_legal);
  EXPECT_EQ(legal, 6);
}

// ------------------------------------------------------------ node rules

TEST(R173NodeRules, ChildDepth) {
  using r173::move_facts;
  // Defaults: depth 64 at ply 2, stage 1, a later quiet move on no edge.
  const auto facts = [](auto&& change) {
    move_facts f;
    f.depth = 64;
    f.ply = 2;
    f.stage = 1;
    f.legal = 2;
    f.best_found = true;
    f.alpha = 10;
    f.beta = 11;
    f.root_alpha = -15;
    f.root_beta = 85;
    change(f);
    return f;
  };
  const struct {
    const char* what;
    move_facts f;
    i32 depth;
    int line;
  } cases[] = {
      {"the only reply to a check: + 12",
       facts([](move_facts& f) { f.legal = 1, f.best_found = false, f.base = 12; }), 76, 1},
      {"the only reply, giving check: + 16 at most",
       facts([](move_facts& f) { f.legal = 1, f.best_found = false, f.base = 12, f.check = true; }),
       80, 1},
      {"a mate threat extends the first move by 16",
       facts([](move_facts& f) { f.legal = 1, f.best_found = false, f.threat = true; }), 80, 1},
      {"... not a later one that gives no check", facts([](move_facts& f) { f.threat = true; }), 64,
       0},
      {"a later check keeps its extension", facts([](move_facts& f) { f.check = true; }), 80, 0},
      {"recapture and seventh rank together: 16", facts([](move_facts& f) {
         f.legal = 1, f.best_found = false, f.recapture = true, f.seventh = true;
       }),
       80, 1},
      {"the eighth quiet move goes a ply less", facts([](move_facts& f) { f.legal = 8; }), 48, 2},
      {"the seventh too", facts([](move_facts& f) { f.legal = 7; }), 48, 2},
      {"not the sixth", facts([](move_facts& f) { f.legal = 6; }), 64, 0},
      {"not in the endgame", facts([](move_facts& f) { f.legal = 8, f.stage = 3; }), 64, 0},
      {"not a capture", facts([](move_facts& f) { f.legal = 8, f.capture = true; }), 64, 0},
      {"not on the first line", facts([](move_facts& f) { f.legal = 8, f.first_line = 1; }), 64, 1},
      {"not below 48", facts([](move_facts& f) { f.legal = 8, f.depth = 40; }), 40, 0},
      {"marked near the root window at depth 40", facts([](move_facts& f) {
         f.ply = 4, f.depth = 40, f.alpha = -85, f.beta = -84, f.balance = -400;
       }),
       40, 2},
      {"marked and a ply less at depths 48 to 79",
       facts([](move_facts& f) { f.ply = 4, f.alpha = -85, f.beta = -84, f.balance = -700; }), 48,
       2},
      {"not marked with less material behind",
       facts([](move_facts& f) { f.ply = 4, f.alpha = -85, f.beta = -84, f.balance = -600; }), 64,
       0},
      {"not marked off the root window",
       facts([](move_facts& f) { f.ply = 4, f.alpha = -84, f.beta = -83, f.balance = -900; }), 64,
       0},
      {"not marked before ply 4",
       facts([](move_facts& f) { f.ply = 3, f.alpha = -15, f.beta = -14, f.balance = -900; }), 64,
       0},
      {"at an odd ply the root window as it stands",
       facts([](move_facts& f) { f.ply = 5, f.alpha = -15, f.beta = -14, f.balance = -900; }), 48,
       2},
      {"not marked at depth 80", facts([](move_facts& f) {
         f.ply = 4, f.depth = 80, f.alpha = -85, f.beta = -84, f.balance = -900;
       }),
       80, 0},
  };
  for (const auto& c : cases) {
    const r173::child_plan p = r173::plan_child(c.f);
    EXPECT_EQ(p.depth, c.depth) << c.what;
    EXPECT_EQ(p.first_line, c.line) << c.what;
  }
}

TEST(R173NodeRules, NullMoveReduction) {
  const struct {
    i32 depth, pieces, reduction;
  } cases[] = {
      {160, 7, 48},  // the child searches at 160 - 48 - 16 = 96
      {96, 7, 32},  {97, 7, 48}, {111, 2, 32},
      {111, 5, 48}, {112, 5, 0},              // five pieces or fewer, deep: none
      {112, 6, 48}, {200, 1, 0}, {64, 0, 0},  // no piece: none
  };
  for (const auto& c : cases)
    EXPECT_EQ(r173::null_move_reduction(c.depth, c.pieces), c.reduction)
        << c.depth << " " << c.pieces;
}

// What a node answers before it searches a move.
TEST_F(R173Search, NodeScoresWithoutSearching) {
  // Four queens up, but the fifty-move count stands at 100: a draw, found
  // before a table entry saying otherwise.  At 99 the entry answers.
  set("4k3/8/8/8/8/8/8/QQQQK3 w - - 0 1");
  r173::hash_tables.store_hash(e->pos->hash_key, e->pos->side, 0, 1000, r161_185::hash_exact, 900,
                               0, 0);
  e->pos->fifty = 100;
  EXPECT_EQ(node(64, -30000, 30000), 0);
  e->pos->fifty = 99;
  EXPECT_EQ(node(64, -30000, 30000), 900);
  // Mated at ply 5, and stalemate.
  set("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
  EXPECT_EQ(node(32, -30000, 30000, 5), -29995);
  set("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(node(32, -30000, 30000), 0);
}

// ------------------------------------------------------------ driver

TEST(R173Driver, AspirationWindows) {
  using r173::window;
  const struct {
    const char* what;
    window got, expected;
  } cases[] = {
      {"the first iteration has the full window", r173::iteration_window(1, 35), {-30000, 30000}},
      {"after 35", r173::iteration_window(4, 35), {-15, 85}},
      {"a fail high widens beta by 200", r173::widened_window({-15, 85}, 85), {-15, 285}},
      {"twice", r173::widened_window({-15, 285}, 300), {-15, 485}},
      {"a fail low widens alpha by 200", r173::widened_window({-15, 85}, -15), {-215, 85}},
      {"a mate score opens beta", r173::widened_window({-15, 85}, 29995), {-15, 30000}},
      {"a mated score opens alpha", r173::widened_window({-15, 85}, -29995), {-30000, 85}},
      {"the window stays inside the mates", r173::iteration_window(5, 29990), {29940, 30000}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.alpha, c.expected.alpha) << c.what;
    EXPECT_EQ(c.got.beta, c.expected.beta) << c.what;
  }
}

// Console play: a mate found inside the window ends the search with its
// announcement, then the numbered move.
TEST_F(R173Search, MateInThreeIsAnnounced) {
  new_game("6k1/8/8/6K1/8/8/8/R7 w - - 0 1");
  depth_limit(10);
  r173::search_vars.read_input = 0;
  const u32 m = B::hooks.iterate(*e);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(e->pv_score, 29995);
  EXPECT_NE(out.find("Mate in 3 moves\n1." + W::text(m) + "\n"), std::string::npos) << out;
  EXPECT_LT(e->iteration_count, 10);
}

// ------------------------------------------------------------ clock

TEST(R173Clock, Allotments) {
  constexpr const r161_185::search_rules& rules = B::search;
  using r161_185::clock_situation;
  const auto uci = [](i32 time, i32 inc, i32 moves) {
    clock_situation c;
    c.uci = true;
    c.time_left = time;
    c.increment = inc;
    c.moves_per_control = moves;
    return c;
  };
  const auto board = [](i32 time, i32 moves, u32 ply) {
    clock_situation c;
    c.time_left = time;
    c.moves_per_control = moves;
    c.ply = ply;
    return c;
  };
  clock_situation st = board(5000, 0, 0);
  st.move_time_mode = true;
  clock_situation ponder = board(300000, 40, 20);
  ponder.pondering = true;
  const struct {
    const char* what;
    clock_situation c;
    i32 allotted, interval;
    bool out_of_time;
  } cases[] = {
      {"UCI, 10 moves to go: 95 % of 6,000", uci(60000, 0, 10), 5700, 8192, false},
      {"... and the increment", uci(60000, 1000, 10), 6700, 8192, false},
      {"UCI without moves to go: a fiftieth", uci(60000, 1000, 0), 1200, 512, false},
      {"a later sudden-death search (50 kept): 95 % of 1,200 + 1,000", uci(60000, 1000, 50),
       2140, 8192, false},
      {"40 moves at ply 20: 95 % of 300,000 / 31", board(300000, 40, 20), 9193, 8192, false},
      {"sudden death: a sixtieth", board(300000, 0, 0), 5000, 8192, false},
      {"1,000 ms polls every 512 nodes", board(60000, 0, 0), 1000, 512, false},
      {"2,000 ms every 8,192", board(120000, 0, 0), 2000, 8192, false},
      {"st 5", st, 5000, 8192, false},
      {"pondering: no time stop", ponder, 999999, 8192, false},
      {"no time left: the flag has fallen", board(0, 0, 0), 1, 512, true},
      {"below 0 too", board(-20, 40, 4), 1, 512, true},
      {"60 ms left: 1 ms, the game goes on", board(60, 0, 0), 1, 512, false},
  };
  for (const auto& c : cases) {
    const r161_185::time_allotment a = r161_185::allot_time_for(rules, c.c);
    EXPECT_EQ(a.allotted, c.allotted) << c.what;
    if (c.c.moves_per_control <= 0 && !c.c.move_time_mode && !c.c.pondering && c.allotted > 1) {
      EXPECT_EQ(a.moves_per_control, c.c.uci ? 50 : 60) << c.what << ": the count kept";
    }
    EXPECT_EQ(a.node_interval, c.interval) << c.what;
    EXPECT_EQ(a.out_of_time, c.out_of_time) << c.what;
  }
}

// A ponder hit: the whole share of the moves to go inside a control, 8/10
// of a sixtieth in sudden death, less the time pondered; 1,000 ms when
// nothing is left.
TEST(R173Clock, PonderHit) {
  constexpr const r161_185::search_rules& rules = B::search;
  const struct {
    i32 moves_per_control;
    u32 ply;
    i32 time_left, used, allotted;
  } cases[] = {
      {40, 20, 300000, 1000, 8677},
      {0, 20, 300000, 1000, 3000},
      {0, 20, 300000, 4000, 1000},
      {40, 20, 300000, 20000, 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r161_185::ponder_hit_allotment(rules, c.moves_per_control, c.ply, c.time_left, c.used)
                  .allotted,
              c.allotted)
        << c.moves_per_control << " " << c.used;
}

// ------------------------------------------------------------ move text

TEST_F(R173Search, PlayTakesCoordinateText) {
  const struct {
    const char* fen;
    const char* text;
    const char* played;  // "" when nothing is played
    const char* message;
  } cases[] = {
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e7e8q", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8N", "e7e8n", ""},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", "", "chess:play: error in updating promotion\n"},
      {vesk::core::start_fen, "e2e4x", "", "chess::play: illegal promotion\n"},
      {vesk::core::start_fen, "e2e4q", "e2e4", ""},
      {vesk::core::start_fen, "e2e5", "", "chess::play: illegal move\n"},
      {vesk::core::start_fen, "e2e9", "", ""},
  };
  for (const auto& c : cases) {
    set(c.fen);
    out.clear();
    const u32 m = e->play(c.text);
    EXPECT_EQ(m ? W::text(m) : "", c.played) << c.text;
    EXPECT_EQ(out, c.message) << c.text;
    if (m) {
      EXPECT_EQ(e->pos->last_move, m) << c.text;
    }
  }
}

TEST_F(R173Search, MoveTextOut) {
  EXPECT_STREQ(r161_185::move2str<W>(0x00023E3Cu), "e1g1");
  EXPECT_STREQ(r161_185::move2str<W>(0x02310009u), "b7a8n");
  const struct {
    const char* fen;
    const char* move;
    const char* san;
  } cases[] = {
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
      {"k7/8/8/8/8/4R3/8/4RK2 w - - 0 1", "e1e2", "R1e2"},
      {"rnbqkbnr/ppppp2p/5p2/6p1/3PP3/8/PPP2PPP/RNBQKBNR w KQkq g6 0 3", "d1h5", "Qh5#"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e5d6", "exd6"},
  };
  for (const auto& c : cases) {
    set(c.fen);
    const u32 m = r161_185::uci_detail::legal_move_of_text(*e->pos, c.move);
    ASSERT_NE(m, 0u) << c.move;
    EXPECT_EQ(e->move_to_san(e->pos, m), c.san);
  }
}

TEST_F(R173Search, MoveTextIn) {
  EXPECT_EQ(W::castling("O-O-O", 0), 0x00020204u);
  EXPECT_EQ(W::castling("O-O", 1), 0x00023E3Cu);
  EXPECT_EQ(W::castling("O-O+", 1), 0u);
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const struct {
    const char* fen;
    const char* san;
    const char* move;  // "" for none
    u32 flags;
  } cases[] = {
      {vesk::core::start_fen, "e4", "e2e4", 0x08},
      {vesk::core::start_fen, "e2-e4", "e2e4", 0x08},  // the generated double push
      {vesk::core::start_fen, "Ng1f3", "", 0},
      {vesk::core::start_fen, "Qh5", "", 0},
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "exd6", "e5d6", 0x15},
      {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "dxe3", "d4e3", 0x15},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q", "e7e8q", 0x30},
      {castles, "0-0-0", "e1c1", 0x02},
      {castles, "o-o", "e1g1", 0x02},
      {castles, "O-O+", "e1g1", 0x02},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2", 0x00},
  };
  for (const auto& c : cases) {
    set(c.fen);
    const u32 m = e->san_to_move(e->pos, c.san);
    EXPECT_EQ(m ? W::text(m) : "", c.move) << c.san;
    if (m) {
      EXPECT_EQ(r173::move_flags(m), c.flags) << c.san;
    }
  }
}

// perft counts from search ply 0 whatever ply the last search left.
TEST_F(R173Search, PerftAfterAMove) {
  set(vesk::core::start_fen);
  ASSERT_NE(e->play("e2e4"), 0u);
  e->pos->search_ply = 7;
  out.clear();
  ASSERT_TRUE(e->perft(3));
  EXPECT_NE(out.find("perft(1):         20          0"), std::string::npos) << out;
  EXPECT_NE(out.find("perft(2):        600          6"), std::string::npos) << out;
  EXPECT_NE(out.find("perft(3):      13160        171"), std::string::npos) << out;
  EXPECT_FALSE(e->perft(10));
}

}  // namespace
