// Move text and perft of releases 1.85 and 1.77 (the same routines over each
// release's position and generators): coordinate moves played from text,
// SAN written and read, the SAN shape test, the static move2str and the
// perft table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/tables.h"
#include "platform/output.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "console_engines.h"
#include "releases/r161_185/notation.h"
#include "releases/r161_194a/notation.h"

namespace r161_185 = vesk::r161_185;

namespace {

namespace r185 = vesk::r185;
namespace r177 = vesk::r177;
using vesk::core::u32;
using vesk::platform::output_capture;
using vesk::r161_194a::encode_move;
using vesk::r161_194a::move_text;

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

template <class E>
class R185MoveText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  using P = std::remove_pointer_t<decltype(std::declval<E>().pos)>;

  void set(const char* fen) { ASSERT_TRUE(e_->pos->set_board(fen)) << fen; }

  // The generated legal move of the engine's position with this coordinate
  // text, or 0.
  u32 legal(const std::string& text) {
    e_->stack->reset_stack();
    r161_185::binding<P>::all(e_->stack, e_->pos, static_cast<int>(e_->pos->side), 0);
    const int n = e_->collect_legal_moves(e_->pos, 0);
    for (int i = 0; i < n; ++i)
      if (move_text(e_->legal_moves[i]) == text) return e_->legal_moves[i];
    return 0;
  }

  std::unique_ptr<E> e_ = std::make_unique<E>();
};

TYPED_TEST_SUITE(R185MoveText, vesk::testing::console_engines, vesk::testing::console_engine_names);

// --- chess::play --------------------------------------------------------------

struct play_case {
  const char* fen;
  const char* text;
  const char* played;  // the move made, "" for none
  const char* said;    // what play prints
};

TYPED_TEST(R185MoveText, PlayMakesTheLegalMoveTheTextNames) {
  const char* const promote = "8/4P1k1/8/8/8/8/8/K7 w - - 0 1";
  const play_case cases[] = {
      {start, "e2e4", "e2e4", ""},
      {start, "g1f3", "g1f3", ""},
      // A promotion letter on a move that does not promote names no move.
      {start, "e2e4q", "", "chess::play: illegal move\n"},
      {start, "e2e5", "", "chess::play: illegal move\n"},
      {start, "e7e5", "", "chess::play: illegal move\n"},  // Black's pawn, White to move
      // Without a letter the first promotion generated: the queen.
      {promote, "e7e8", "e7e8q", ""},
      {promote, "e7e8q", "e7e8q", ""},
      {promote, "e7e8n", "e7e8n", ""},
      {promote, "e7e8R", "e7e8r", ""},
      {promote, "e7e8B", "e7e8b", ""},
      {promote, "e7e8k", "", "chess::play: illegal promotion\n"},
      {promote, "e7e8x", "", "chess::play: illegal promotion\n"},
      // Castling without the right, a pinned bishop.
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1g1", "", "chess::play: illegal move\n"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1g1", ""},
      {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", "", "chess::play: illegal move\n"},
      // Squares off the board: nothing said.
      {start, "e2e9", "", ""},
      {start, "i2a3", "", ""},
      {start, "e2", "", ""},
      {start, "", "", ""},
  };
  for (const play_case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.text);
    this->set(c.fen);
    const std::string before = this->e_->pos->fen();
    const u32 expected = *c.played ? this->legal(c.played) : 0;
    ASSERT_TRUE(!*c.played || expected) << "not legal: " << c.played;
    output_capture cap;
    const u32 m = this->e_->play(c.text);
    EXPECT_EQ(cap.out, c.said);
    EXPECT_EQ(m, expected);
    if (m) {
      EXPECT_EQ(this->e_->pos->ply, 1u);
      EXPECT_EQ(this->e_->pos->last_move, m);
    } else {
      EXPECT_EQ(this->e_->pos->ply, 0u);
      EXPECT_EQ(this->e_->pos->fen(), before);
    }
  }
  // The double push carries the White and double-push flags.
  this->set(start);
  EXPECT_EQ(this->e_->play("e2e4"),
            encode_move(sq("e2"), sq("e4"), 0, 0, vesk::core::pawn,
                        vesk::r161_194a::flag_white | vesk::r161_194a::flag_double_push));
}

// --- SAN out ----------------------------------------------------------------

struct san_case {
  const char* fen;
  const char* move;  // coordinate text of a legal move
  const char* san;
};

const san_case san_cases[] = {
    {start, "g1f3", "Nf3"},
    {start, "e2e4", "e4"},
    {start, "b1c3", "Nc3"},
    // Castling, also with check.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
    // Promotions by a push and by a capture; a knight that checks; a mate.
    {"8/4P1k1/8/8/8/8/8/K7 w - - 0 1", "e7e8q", "e8=Q"},
    {"8/4P1k1/8/8/8/8/8/K7 w - - 0 1", "e7e8n", "e8=N+"},
    {"8/4P1k1/8/8/8/8/8/K7 w - - 0 1", "e7e8r", "e8=R"},
    {"3r4/4P1k1/8/8/8/8/8/K7 w - - 0 1", "e7d8q", "exd8=Q"},
    {"3r4/4P1k1/8/8/8/8/8/K7 w - - 0 1", "e7d8n", "exd8=N"},
    {"k7/7P/1K6/8/8/8/8/8 w - - 0 1", "h7h8q", "h8=Q#"},
    // Two knights on one rank reach the square: the file; on one file: the rank.
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "g1f3", "N1f3"},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "g5f3", "N5f3"},
    {"7k/8/8/8/4R3/8/8/K3R3 w - - 0 1", "e1e2", "R1e2"},
    // Others on the file and on the rank: both.
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
    // A rook that cannot reach the square does not count.
    {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "a1d1", "Rd1"},
    // Captures, en passant, checks and mate.
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", "g4h3", "gxh3"},
    {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", "Rxd5"},
    {"rnbqkbnr/ppp1pppp/3p4/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", "Bb5+"},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4", "Qh4#"},
};

TYPED_TEST(R185MoveText, MoveToSanWritesTheMoveAndLeavesThePosition) {
  for (const san_case& c : san_cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    this->set(c.fen);
    const u32 m = this->legal(c.move);
    ASSERT_NE(m, 0u);
    const std::string fen = this->e_->pos->fen();
    const auto key = this->e_->pos->hash_key;
    EXPECT_EQ(this->e_->move_to_san(this->e_->pos, m), c.san);
    char text[r161_185::san_text_size];
    this->e_->move_to_san(this->e_->pos, m, text);
    EXPECT_STREQ(text, c.san);
    EXPECT_EQ(this->e_->pos->fen(), fen);
    EXPECT_EQ(this->e_->pos->hash_key, key);
    EXPECT_EQ(this->e_->pos->ply, 0u);
    EXPECT_EQ(this->e_->pos->search_ply, 0u);
    EXPECT_EQ(this->e_->stack->top, 0);
  }
}

TYPED_TEST(R185MoveText, MoveToSanOfNoMoveOrAnotherSidesPiece) {
  this->set(start);
  EXPECT_EQ(this->e_->move_to_san(this->e_->pos, 0), "(null)");
  // e3 is empty; e7 holds Black's pawn with White to move.
  EXPECT_EQ(this->e_->move_to_san(this->e_->pos, encode_move(sq("e3"), sq("e4"), 0, 0, 1, 1)),
            "(null)");
  EXPECT_EQ(this->e_->move_to_san(this->e_->pos, encode_move(sq("e7"), sq("e5"), 0, 0, 1, 8)),
            "(null)");
}

// --- SAN in -----------------------------------------------------------------

struct san_read_case {
  const char* fen;
  const char* text;
  const char* move;  // coordinate text, "" for 0
};

TYPED_TEST(R185MoveText, SanToMoveAnswersOnlyGeneratedLegalMoves) {
  const char* const castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* const promote = "8/4P1k1/8/8/8/8/8/K7 w - - 0 1";
  const san_read_case cases[] = {
      {start, "e4", "e2e4"},
      {start, "e3", "e2e3"},
      {start, "Nf3", "g1f3"},
      {start, "Nf3+", "g1f3"},  // marks are ignored
      {start, "  Nc3", "b1c3"},
      {start, "Ng1-f3", "g1f3"},
      {start, "e2-e4", "e2e4"},
      {start, "e5", ""},
      {start, "Ke2", ""},
      {start, "Bb5", ""},
      {start, "Qd4", ""},
      {start, "Xf3", ""},
      {start, "1. e4", ""},
      {start, "", ""},
      // Castling in its spellings; without the right or for the other side.
      {castles, "O-O", "e1g1"},
      {castles, "0-0", "e1g1"},
      {castles, "o-o", "e1g1"},
      {castles, "O-O+", "e1g1"},
      {castles, "0-0-0", "e1c1"},
      {castles, "O-O-O#", "e1c1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O", ""},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O-O", "e1c1"},
      // Promotions: the piece must be named.
      {promote, "e8=Q", "e7e8q"},
      {promote, "e8Q", "e7e8q"},
      {promote, "e8=N+", "e7e8n"},
      {promote, "e8=r", "e7e8r"},
      {promote, "e8", ""},
      {promote, "e8=K", ""},
      {"3r4/4P1k1/8/8/8/8/8/K7 w - - 0 1", "exd8=Q", "e7d8q"},
      {"3r4/4P1k1/8/8/8/8/8/K7 w - - 0 1", "exd8N", "e7d8n"},
      // Hints; two candidates without one is no move; a pinned knight.
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nfd2", "f3d2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", ""},
      {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "N1f3", "g1f3"},
      {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "N5f3", "g5f3"},
      {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "Nf3", ""},
      {"1n5k/8/5n2/8/3B4/8/8/4K3 b - - 0 1", "Nd7", "b8d7"},
      {"1n5k/8/5n2/8/3B4/8/8/4K3 b - - 0 1", "Nfd7", ""},
      // Pawn captures, en passant only onto the en-passant square.
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4d5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4xd5", "e4d5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "ed5", ""},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "dxe4", ""},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "exd6", ""},
      {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", "gxh3", "g4h3"},
  };
  for (const san_read_case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " \"" + c.text + "\"");
    this->set(c.fen);
    const u32 expected = *c.move ? this->legal(c.move) : 0;
    ASSERT_TRUE(!*c.move || expected) << "not legal: " << c.move;
    const std::string fen = this->e_->pos->fen();
    output_capture cap;
    EXPECT_EQ(this->e_->san_to_move(this->e_->pos, c.text), expected);
    EXPECT_EQ(cap.out, "");
    EXPECT_EQ(this->e_->pos->fen(), fen);
    EXPECT_EQ(this->e_->pos->ply, 0u);
  }
}

// Every legal move of a few positions reads back from its own SAN.
TYPED_TEST(R185MoveText, SanOfEveryLegalMoveReadsBack) {
  const char* const fens[] = {
      start,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  using P = typename TestFixture::P;
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    this->set(fen);
    this->e_->stack->reset_stack();
    r161_185::binding<P>::all(this->e_->stack, this->e_->pos,
                                 static_cast<int>(this->e_->pos->side), 0);
    const int n = this->e_->collect_legal_moves(this->e_->pos, 0);
    const std::vector<u32> moves(this->e_->legal_moves, this->e_->legal_moves + n);
    for (const u32 m : moves) {
      const std::string san = this->e_->move_to_san(this->e_->pos, m);
      EXPECT_EQ(this->e_->san_to_move(this->e_->pos, san.c_str()), m) << san;
    }
  }
}

// --- the SAN shape test and the static move2str -------------------------------

TEST(R185Notation, IsSanToken) {
  const struct {
    const char* text;
    bool san;
  } cases[] = {
      {"O-O", true},  {"O-O-O", true}, {"Nf3", true},  {"Nbd2", true}, {"N1f3", true},
      {"Nxe5", true}, {"Kxe2", true},  {"e4", true},   {"exd5", true}, {"a8=Q", true},
      {"0-0", false}, {"1-0", false},  {"*", false},   {"Z5", false},  {"N", false},
      {"e9", false},  {"i4", false},   {"", false},    {"Ni3", false}, {"K9", false},
      {"O", false},   {"ex", true},    {"Pe4", false}, {"nf3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(r161_185::is_san_token(c.text), c.san) << c.text;
  EXPECT_FALSE(r161_185::is_san_token(nullptr));
}

TEST(R185Notation, StaticMove2strOverwritesOneBuffer) {
  vesk::core::init_masks();
  output_capture cap;
  const char* a = r161_185::move2str<vesk::r161_194a::bitfield_word>(encode_move(sq("e2"), sq("e4"), 0, 0, 1, 9));
  EXPECT_STREQ(a, "e2e4");
  const char* b = r161_185::move2str<vesk::r161_194a::bitfield_word>(encode_move(sq("a7"), sq("b8"), 2, 2, 1, 1));
  EXPECT_EQ(a, b);
  EXPECT_STREQ(b, "a7b8n");
  EXPECT_EQ(cap.out, "");
  // A promotion piece that is none: the squares alone, and the word.
  EXPECT_STREQ(r161_185::move2str<vesk::r161_194a::bitfield_word>(encode_move(sq("a7"), sq("a8"), 0, 6, 1, 1)), "a7a8");
  EXPECT_EQ(cap.out, "move2str\n");
}

// --- perft ------------------------------------------------------------------

TYPED_TEST(R185MoveText, PerftPrintsItsTable) {
  this->set(start);
  const std::string table =
      "depth          moves   captures en_passant  promotion     castle\n"
      "perft(1):         20          0          0          0          0\n"
      "perft(2):        400          0          0          0          0\n"
      "perft(3):       8902         34          0          0          0\n";
  for (int run = 0; run < 2; ++run) {
    output_capture cap;
    EXPECT_TRUE(this->e_->perft(3));
    EXPECT_EQ(cap.out, table) << "run " << run;
  }
  EXPECT_EQ(this->e_->perft_counts.at[0].moves, 0u);
  EXPECT_EQ(this->e_->perft_counts.at[4].moves, 0u);
  EXPECT_EQ(this->e_->pos->fen(), r161_185::rules_177_185.pgn.start_fen);
  EXPECT_EQ(this->e_->pos->ply, 0u);

  // Every column at every depth (the public counts of "position 4").
  this->set("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1");
  output_capture cap;
  EXPECT_TRUE(this->e_->perft(3));
  EXPECT_EQ(cap.out,
            "depth          moves   captures en_passant  promotion     castle\n"
            "perft(1):          6          0          0          0          0\n"
            "perft(2):        264         87          0         48          6\n"
            "perft(3):       9467       1021          4        120          0\n");
  cap.out.clear();
  this->e_->perft_report();
  EXPECT_EQ(cap.out.substr(cap.out.find("perft(3)")),
            "perft(3):       9467       1021          4        120          0\n");
}

TYPED_TEST(R185MoveText, PerftRefusesDepthsItHasNoCountersFor) {
  this->set(start);
  for (const int depth : {0, -1, 10, 99}) {
    output_capture cap;
    EXPECT_FALSE(this->e_->perft(depth));
    EXPECT_EQ(cap.out, "Error (depth must be from 1 to 9): perft " + std::to_string(depth) + "\n");
  }
  output_capture cap;
  EXPECT_TRUE(this->e_->perft(1));
  EXPECT_EQ(cap.out.substr(cap.out.find('\n') + 1),
            "perft(1):         20          0          0          0          0\n");
}

}  // namespace
