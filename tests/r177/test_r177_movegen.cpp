// Move generation of release 1.77: the moves of 1.94a's generators, in the
// order of squares that walking sets lowest-first and highest-first gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "releases/r161_177/movegen.h"
#include "releases/r177/position.h"
#include "releases/r161_194a/word.h"
#include "releases/r161_194a/movegen.h"
#include "releases/r161_194a/notation.h"
#include "releases/r194a/position.h"

namespace {

namespace r = vesk::r177;
using vesk::core::u32;
using Texts = std::vector<std::string>;

const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const endgame3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

// A flags-byte word (from, to, flags and promotion bytes): the generator
// serves any move word its encode builds, this one too.
struct flags_byte_word {
  static constexpr bool castle_path_own_pieces_only = true;
  static constexpr bool black_high_file_captures_descending = false;
  static constexpr u32 encode(int from, int to, int captured, int promotion, int piece, int side,
                              vesk::core::move_kind kind) {
    u32 flags = captured ? 0x01 : 0;
    if (kind == vesk::core::move_kind::castle) flags |= 0x02;
    if (kind == vesk::core::move_kind::en_passant) flags |= 0x04;
    if (kind == vesk::core::move_kind::double_push) flags |= 0x08;
    else if (piece == 1) flags |= 0x10;
    if (promotion) flags |= 0x20;
    return ((static_cast<u32>(promotion) * 256 + flags) * 256 + static_cast<u32>(to)) * 256 +
           static_cast<u32>(from);
  }
  static std::string text(u32 m) {
    std::string t = std::string(vesk::core::square_names[m & 255]) +
                    vesk::core::square_names[(m >> 8) & 255];
    if (m >> 24) t.push_back(" pnbrqk"[m >> 24]);
    return t;
  }
};

class R177Gen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override { r::set_ini_defaults(); }

  void set(const char* fen) { ASSERT_TRUE(pos_->set_board(fen)) << fen; }

  // The words one generator wrote for ply 0 (captures from list_idx[0],
  // quiet moves after them).
  template <class Word = vesk::r161_194a::bitfield_word>
  std::vector<u32> captures(int side) {
    stack_.list_idx[0] = 0;
    r::gen_captures<Word>(&stack_, pos_.get(), side, 0);
    return words(0, stack_.list_idx[1]);
  }
  template <class Word = vesk::r161_194a::bitfield_word>
  std::vector<u32> quiets(int side) {
    stack_.list_idx[0] = 0;
    stack_.list_idx[1] = 0;
    r::gen_quiets<Word>(&stack_, pos_.get(), side, 0);
    return words(0, stack_.list_idx[1]);
  }
  std::vector<u32> words(int from, int to) {
    std::vector<u32> out;
    for (int i = from; i < to; ++i) out.push_back(stack_.moves[i].move);
    return out;
  }
  static Texts texts(const std::vector<u32>& ws) {
    Texts out;
    for (u32 m : ws) out.push_back(vesk::r161_194a::move_text(m));
    return out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  vesk::r161_194a::move_stack stack_{vesk::r161_194a::engine_stack_capacity};
};

// Each list below is worked out by hand from the walking rules.
TEST_F(R177Gen, GenerationOrder) {
  struct Case {
    const char* fen;
    int side;
    Texts captures, quiets;
  };
  const Case cases[] = {
      // Start position: g1 knight before b1, targets upward; pushes by target upward.
      {vesk::core::start_fen, 1, {},
       {"g1f3", "g1h3", "b1a3", "b1c3", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3",
        "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"}},
      // Black: b8 knight first, targets downward; pushes by target downward.
      {vesk::core::start_fen, 0, {},
       {"b8c6", "b8a6", "g8h6", "g8f6", "h7h6", "g7g6", "f7f6", "e7e6", "d7d6", "c7c6", "b7b6",
        "a7a6", "h7h5", "g7g5", "f7f5", "e7e5", "d7d5", "c7c5", "b7b5", "a7a5"}},
      // White pieces from the highest square down, their targets upward;
      // both pawn-capture groups upward.
      {"1N6/8/n1n1n1n1/1PN2P1B/4Q3/8/8/k3K3 w - - 0 1", 1,
       {"c5a6", "c5e6", "b8a6", "b8c6", "h5g6", "e4c6", "e4e6", "b5a6", "f5e6", "b5c6", "f5g6"},
       {}},
      // Black pieces from the lowest square up, their targets downward; the
      // captures toward the higher file downward.
      {"4k3/8/8/4q3/1pn2p1b/N1N1N1N1/8/1n2K3 b - - 0 1", 0,
       {"c4e3", "c4a3", "b1c3", "b1a3", "h4g3", "e5e3", "e5c3", "b4a3", "f4e3", "f4g3", "b4c3"},
       {}},
      // Promotions: push first, then a8 before c8, queen to knight.
      {"r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 1,
       {"b7b8q", "b7a8q", "b7a8r", "b7a8b", "b7a8n", "b7c8q", "b7c8r", "b7c8b", "b7c8n"},
       {"e1f1", "e1d1", "e1f2", "e1e2", "e1d2", "b7b8r", "b7b8b", "b7b8n"}},
      // Black promotions and en passant; the king's quiet moves upward.
      {"4k3/8/8/8/3pP3/8/1p6/R1N1K3 b - e3 0 1", 0,
       {"b2b1q", "d4e3", "b2a1q", "b2a1r", "b2a1b", "b2a1n", "b2c1q", "b2c1r", "b2c1b", "b2c1n"},
       {"e8d8", "e8f8", "e8d7", "e8e7", "e8f7", "b2b1r", "b2b1b", "b2b1n", "d4d3"}},
      // Castling short before long; rooks high to low; the king's quiet moves downward.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, {"h1h8", "a1a8"},
       {"e1g1", "e1c1", "h1h7", "h1h6", "h1h5", "h1h4", "h1h3", "h1h2", "h1f1", "h1g1", "a1a7",
        "a1a6", "a1a5", "a1a4", "a1a3", "a1a2", "a1b1", "a1c1", "a1d1", "e1f1", "e1d1", "e1f2",
        "e1e2", "e1d2"}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 0, {"a8a1", "h8h1"},
       {"e8g8", "e8c8", "a8a2", "a8a3", "a8a4", "a8a5", "a8a6", "a8a7", "a8d8", "a8c8", "a8b8",
        "h8h2", "h8h3", "h8h4", "h8h5", "h8h6", "h8h7", "h8g8", "h8f8", "e8d8", "e8f8", "e8d7",
        "e8e7", "e8f7"}},
      // Two en-passant captures: White from the right of the square first, Black from the right too.
      {"4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", 1, {"e5d6", "c5d6"}, {}},
      {"4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1", 0, {"e4d3", "c4d3"}, {}},
  };
  for (const Case& c : cases) {
    set(c.fen);
    EXPECT_EQ(texts(captures(c.side)), c.captures) << c.fen;
    if (!c.quiets.empty()) {
      EXPECT_EQ(texts(quiets(c.side)), c.quiets) << c.fen;
    }
  }
}

TEST_F(R177Gen, WordsCarryTheFlags) {
  using vesk::r161_194a::encode_move;
  set("r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3 0 1");
  const std::vector<u32> caps = captures(0);
  ASSERT_EQ(caps.size(), 3u);
  EXPECT_EQ(caps[0], encode_move(0, 56, 4, 0, 4, 0));    // a8xa1
  EXPECT_EQ(caps[1], encode_move(7, 63, 4, 0, 4, 0));    // h8xh1
  EXPECT_EQ(caps[2], encode_move(35, 44, 1, 0, 1, 4));   // d4xe3 en passant
  const std::vector<u32> q = quiets(0);
  EXPECT_EQ(q[0], encode_move(4, 6, 0, 0, 6, 2));
  EXPECT_EQ(q[1], encode_move(4, 2, 0, 0, 6, 2));
  set(vesk::core::start_fen);
  const std::vector<u32> w = quiets(1);
  EXPECT_EQ(w.back(), encode_move(55, 39, 0, 0, 1, 9));  // h2h4, double push
  EXPECT_EQ(w[4], encode_move(48, 40, 0, 0, 1, 1));      // a2a3
}

TEST_F(R177Gen, CastlingNeedsAnEmptyPathNotTheRights) {
  set("r3k2r/8/8/8/8/8/8/R3Kb1R w - - 0 1");  // a Black bishop on f1, no rights
  const Texts q = texts(quiets(1));
  EXPECT_EQ(std::count(q.begin(), q.end(), "e1g1"), 0);
  EXPECT_EQ(q.front(), "e1c1");
  set("r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1");  // own knight on b1
  EXPECT_NE(texts(quiets(1)).front(), "e1c1");
  EXPECT_EQ(texts(quiets(1)).front(), "e1g1");
}

// The generators instantiated for the flags-byte word, with its two rules.
TEST_F(R177Gen, FlagsByteWordInstantiation) {
  using W = flags_byte_word;
  set("4k3/8/8/4q3/1pn2p1b/N1N1N1N1/8/1n2K3 b - - 0 1");
  Texts t;
  for (u32 m : captures<W>(0)) t.push_back(W::text(m));
  EXPECT_EQ(t, (Texts{"c4e3", "c4a3", "b1c3", "b1a3", "h4g3", "e5e3", "e5c3", "b4a3", "f4e3",
                      "b4c3", "f4g3"}));  // both pawn-capture groups upward

  set("r3k2r/8/8/8/8/8/8/R3Kb1R w - - 0 1");  // only own pieces block the path
  std::vector<u32> q = quiets<W>(1);
  ASSERT_GE(q.size(), 2u);
  EXPECT_EQ(q[0], 0x00023E3Cu);  // e1g1
  EXPECT_EQ(W::text(q[1]), "e1c1");

  set(vesk::core::start_fen);
  q = quiets<W>(0);
  EXPECT_NE(std::find(q.begin(), q.end(), 0x00081C0Cu), q.end());  // e7e5
  EXPECT_EQ(q[4], (0x10u << 16) | (23u << 8) | 15u);                // h7h6

  set("r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const std::vector<u32> c = captures<W>(1);
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0], 0x05300109u);  // b7b8=Q
  EXPECT_EQ(c[4], 0x02310009u);  // b7xa8=N

  set("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
  const std::vector<u32> ep = captures<W>(1);
  ASSERT_EQ(ep.size(), 2u);
  EXPECT_EQ((ep[0] >> 16) & 255, 0x15u);
}

TEST_F(R177Gen, StackIndexesAndOtherColours) {
  set(kiwipete);
  stack_.list_idx[0] = 0;
  const int caps = r::gen_captures(&stack_, pos_.get(), 1, 0);
  EXPECT_EQ(caps, 8);
  EXPECT_EQ(stack_.list_idx[1], 8);
  r::gen_quiets(&stack_, pos_.get(), 1, 0);
  EXPECT_EQ(stack_.list_idx[1], 48);
  EXPECT_EQ(stack_.top, 48);
  // The next ply appends after them and leaves them alone.
  const u32 first = stack_.moves[0].move;
  EXPECT_EQ(r::gen_all(&stack_, pos_.get(), 0, 1), 43);
  EXPECT_EQ(stack_.list_idx[2], 48 + 43);
  EXPECT_EQ(stack_.moves[0].move, first);
  // A colour other than 0 and 1 writes nothing.
  EXPECT_EQ(r::gen_all(&stack_, pos_.get(), 2, 1), 0);
  EXPECT_EQ(stack_.top, 48);
}

// The same words as the generators of 1.94a (which 1.85 builds), in each
// group, on the public test positions and along random games.
class R177GenAgainst194a : public R177Gen {
 protected:
  void compare(const std::string& where) {
    for (int side = 0; side <= 1; ++side) {
      std::vector<u32> ours = captures(side), theirs;
      stack_.list_idx[0] = 0;
      vesk::r161_194a::gen_captures(&stack_, pos_.get(), side, 0);
      theirs = words(0, stack_.list_idx[1]);
      std::sort(ours.begin(), ours.end());
      std::sort(theirs.begin(), theirs.end());
      ASSERT_EQ(ours, theirs) << where << " captures, side " << side;

      ours = quiets(side);
      stack_.list_idx[0] = 0;
      stack_.list_idx[1] = 0;
      vesk::r161_194a::gen_quiets(&stack_, pos_.get(), side, 0);
      theirs = words(0, stack_.list_idx[1]);
      std::sort(ours.begin(), ours.end());
      std::sort(theirs.begin(), theirs.end());
      ASSERT_EQ(ours, theirs) << where << " quiet moves, side " << side;
      compared_ += 2;
    }
  }
  int compared_ = 0;
};

TEST_F(R177GenAgainst194a, SameMovesInEachGroup) {
  const char* const fixed[] = {
      vesk::core::start_fen, kiwipete, endgame3, position4, position5,
      "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1",
      "r3k2r/8/8/8/8/8/8/R3Kb1R w KQkq - 0 1",
      "4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1",
      "rnbqkbnr/pp1ppppp/8/2pP4/8/8/PPP1PPPP/RNBQKBNR w KQkq c6 0 1",
  };
  for (const char* fen : fixed) {
    set(fen);
    compare(fen);
    if (HasFatalFailure()) return;
  }

  // Random games on the 1.94a board; each position is set up afresh here.
  auto board = std::make_unique<vesk::r194a::position>();
  vesk::r161_194a::move_stack legal_stack(vesk::r161_194a::engine_stack_capacity);
  const char* const starts[] = {vesk::core::start_fen, kiwipete, position4, position5, endgame3};
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    ASSERT_TRUE(board->set_board(starts[seed % 5]));
    for (int ply = 0; ply < 150; ++ply) {
      const std::string fen = vesk::core::fen_string(board->board, board->color, board->side,
                                                     board->castle_rights, board->ep_square,
                                                     board->fifty, board->ply);
      pos_->set_board_unchecked(fen.c_str());
      compare(fen);
      if (HasFatalFailure()) return;

      legal_stack.list_idx[0] = 0;
      const int n = vesk::r161_194a::gen_all(&legal_stack, board.get(), static_cast<int>(board->side), 0);
      std::vector<u32> legal;
      for (int i = 0; i < n; ++i) {
        const u32 m = legal_stack.moves[i].move;
        if (board->make_move(m)) {
          legal.push_back(m);
          board->unmake_move();
        }
      }
      if (legal.empty() || board->ply >= vesk::r194a::history_limit) break;
      ASSERT_TRUE(board->make_move(legal[rng() % legal.size()]));
    }
  }
  EXPECT_GT(compared_, 4000);
}

}  // namespace
