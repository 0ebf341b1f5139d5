// The flags-byte move word of releases 1.73 and 1.61 and the generators of
// 1.73 over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "perft_cases.h"
#include "releases/r161_173/move.h"
#include "releases/r161_173/movegen.h"
#include "releases/r173/position.h"
#include "releases/r161_177/movegen.h"
#include "releases/r177/position.h"
#include "releases/r161_194a/word.h"

namespace {

namespace r = vesk::r173;
using vesk::core::u32;
using Texts = std::vector<std::string>;

// "e2e4/08": from, to, promotion letter, then the flags byte in hex.
std::string text(u32 m) {
  // Masking with 63 and 7 keeps both lookups inside their tables even for a damaged word, so a
  // failing test can still print it. Promotion index 7 reads the string's terminating zero.
  static const char hex[] = "0123456789abcdef";
  std::string t = std::string(vesk::core::square_names[r::move_from(m) & 63]) +
                  vesk::core::square_names[r::move_to(m) & 63];
  if (r::move_promotion(m)) t.push_back(" pnbrqk"[r::move_promotion(m) & 7]);
  const u32 f = r::move_flags(m);
  t += '/';
  t.push_back(hex[f >> 4]);
  t.push_back(hex[f & 15]);
  return t;
}

// The bytes run from, to, flags, promotion, lowest first, with squares counted from a8 = 0 to h1 =
// 63. So b7xa8=N is 9 | 0 << 8 | 0x31 << 16 | 2 << 24 = 0x02310009.
TEST(R173MoveWord, LayoutOfTheFourBytes) {
  struct row {
    const char* what;
    u32 from, to, flags, promotion;
    u32 word;
  };
  const row rows[] = {
      {"e7e5, a double push", 12, 28, 0x08, 0, 0x00081C0Cu},
      {"e1g1", 60, 62, 0x02, 0, 0x00023E3Cu},
      {"e8c8", 4, 2, 0x02, 0, 0x00020204u},
      {"b7xa8=N", 9, 0, 0x31, 2, 0x02310009u},
      {"h2xg1=Q by Black, top byte in use", 55, 62, 0x31, 5, 0x05313E37u},
      {"no move", 0, 0, 0, 0, 0u},
  };
  for (const row& w : rows) {
    // Starting from a word full of set bits shows that encoding overwrites the whole word; an
    // encoder that merely ORed its fields in would fail on these rows.
    u32 m = 0xDEADBEEFu;
    r::encode_move(&m, w.from, w.to, w.flags, w.promotion);
    EXPECT_EQ(m, w.word) << w.what;
    int from = -1, to = -1, flags = -1, promotion = -1;
    r::decode_move(w.word, &from, &to, &flags, &promotion);
    EXPECT_EQ(std::make_tuple(from, to, flags, promotion),
              std::make_tuple(int(w.from), int(w.to), int(w.flags), int(w.promotion)))
        << w.what;
  }
  // The promotion byte is read with a logical shift: no sign comes down.
  int from, to, flags, promotion;
  // With an arithmetic shift this word would give -1 instead of 255.
  r::decode_move(0xFF000000u, &from, &to, &flags, &promotion);
  EXPECT_EQ(promotion, 255);
}

// Both helpers generate at ply 0 into one shared stack and hand back a copy of the words. Ply n's
// list runs from list_idx[n] up to, but not including, list_idx[n + 1].
class R173Gen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override { r::set_ini_defaults(); }

  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
  // unless it checks HasFatalFailure.
  void set(const char* fen) { ASSERT_TRUE(pos_->set_board(fen)) << fen; }
  std::vector<u32> captures(int side) {
    stack_.list_idx[0] = 0;
    r::gen_captures(&stack_, pos_.get(), side, 0);
    return words(0, stack_.list_idx[1]);
  }
  // The quiet generator appends at list_idx[1], where a capture list would have ended. Both
  // indexes must therefore be zeroed to get the quiet moves alone; a stale list_idx[1] would put
  // old captures in front of them.
  std::vector<u32> quiets(int side) {
    stack_.list_idx[0] = 0;
    stack_.list_idx[1] = 0;
    r::gen_quiets(&stack_, pos_.get(), side, 0);
    return words(0, stack_.list_idx[1]);
  }
  // The words are copied out, so a result stays valid when the next generator call overwrites the
  // stack.
  std::vector<u32> words(int from, int to) {
    std::vector<u32> out;
    for (int i = from; i < to; ++i) out.push_back(stack_.moves[i].move);
    return out;
  }
  static Texts texts(const std::vector<u32>& ws) {
    Texts out;
    for (u32 m : ws) out.push_back(text(m));
    return out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  vesk::r161_194a::move_stack stack_{vesk::r161_194a::engine_stack_capacity};
};

// Each list worked out by hand from the walking rules and the flag table.
TEST_F(R173Gen, ListsInOrderWithTheirFlags) {
  // Side 1 is White and 0 is Black. An empty captures list is still compared and means that no
  // capture may appear, unlike an empty quiets list.
  struct Case {
    const char* what;
    const char* fen;
    int side;
    Texts captures, quiets;  // quiets empty: not compared
  };
  // The flags add up by bit: 01 capture, 02 castling, 04 en passant, 08 double push, 10 other pawn
  // move, 20 promotion. En passant is thus 01 + 04 + 10 = 15, and a capture-promotion 01 + 10 + 20
  // = 31. A double push carries 08 without 10. A promotion push to a queen goes into the capture
  // list although it has no capture bit (30), while the three lesser promotions by push go into
  // the quiet list.
  const Case cases[] = {
      {"start, White: no capture, no castling candidate, 8 double pushes",
       vesk::core::start_fen, 1, {},
       {"g1f3/00", "g1h3/00", "b1a3/00", "b1c3/00", "a2a3/10", "b2b3/10", "c2c3/10", "d2d3/10",
        "e2e3/10", "f2f3/10", "g2g3/10", "h2h3/10", "a2a4/08", "b2b4/08", "c2c4/08", "d2d4/08",
        "e2e4/08", "f2f4/08", "g2g4/08", "h2h4/08"}},
      {"Black's pieces upward with targets downward; both pawn-capture groups upward",
       "4k3/8/8/4q3/1pn2p1b/N1N1N1N1/8/1n2K3 b - - 0 1", 0,
       {"c4e3/01", "c4a3/01", "b1c3/01", "b1a3/01", "h4g3/01", "e5e3/01", "e5c3/01", "b4a3/11",
        "f4e3/11", "b4c3/11", "f4g3/11"},
       {}},
      {"a8 before c8, queen to knight; the push: queen here, the others quiet",
       "r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 1,
       {"b7b8q/30", "b7a8q/31", "b7a8r/31", "b7a8b/31", "b7a8n/31", "b7c8q/31", "b7c8r/31",
        "b7c8b/31", "b7c8n/31"},
       {"e1f1/00", "e1d1/00", "e1f2/00", "e1e2/00", "e1d2/00", "b7b8r/30", "b7b8b/30",
        "b7b8n/30"}},
      {"Black: promotion push, en passant, capture-promotions; king's quiet moves upward",
       "4k3/8/8/8/3pP3/8/1p6/R1N1K3 b - e3 0 1", 0,
       {"b2b1q/30", "d4e3/15", "b2a1q/31", "b2a1r/31", "b2a1b/31", "b2a1n/31", "b2c1q/31",
        "b2c1r/31", "b2c1b/31", "b2c1n/31"},
       {"e8d8/00", "e8f8/00", "e8d7/00", "e8e7/00", "e8f7/00", "b2b1r/30", "b2b1b/30",
        "b2b1n/30", "d4d3/10"}},
      {"castling candidates short then long without any right; a capture never takes the king",
       "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 1, {"h1h8/01", "a1a8/01"},
       {"e1g1/02", "e1c1/02", "h1h7/00", "h1h6/00", "h1h5/00", "h1h4/00", "h1h3/00", "h1h2/00",
        "h1f1/00", "h1g1/00", "a1a7/00", "a1a6/00", "a1a5/00", "a1a4/00", "a1a3/00", "a1a2/00",
        "a1b1/00", "a1c1/00", "a1d1/00", "e1f1/00", "e1d1/00", "e1f2/00", "e1e2/00",
        "e1d2/00"}},
      {"a Black bishop on f1 does not stop the candidate (only own pieces do)",
       "r3k2r/8/8/8/8/8/8/RN2Kb1R w KQkq - 0 1", 1,
       {"h1h8/01", "h1f1/01", "a1a8/01", "e1f1/01"}, {}},
      {"two pawns take en passant", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", 1,
       {"e5d6/15", "c5d6/15"}, {}},
      {"the king in reach is no target", "8/8/8/8/8/5k2/4Q3/4K3 w - - 0 1", 1, {}, {}},
      {"a bare en-passant field without their pawn behind gives nothing",
       "4k3/8/8/2P1P3/8/8/8/4K3 w - d6 0 1", 1, {}, {}},
  };
  for (const Case& c : cases) {
    set(c.fen);
    EXPECT_EQ(texts(captures(c.side)), c.captures) << c.what;
    if (!c.quiets.empty()) {
      EXPECT_EQ(texts(quiets(c.side)), c.quiets) << c.what;
    }
  }

  // The candidates with a foreign piece on the path, in the quiet list.
  set("r3k2r/8/8/8/8/8/8/RN2Kb1R w KQkq - 0 1");
  const Texts q = texts(quiets(1));
  // The size is asserted first because reading q[0] from an empty list would be undefined.
  ASSERT_GE(q.size(), 1u);
  EXPECT_EQ(q[0], "e1g1/02");
  EXPECT_EQ(std::count(q.begin(), q.end(), "e1c1/02"), 0);  // own knight on b1
}

TEST_F(R173Gen, StackIndexesAndOtherColours) {
  set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  // Captures and quiets follow each other here without a reset between them: 8 captures, then 40
  // quiet moves starting at index 8, which leaves list_idx[1] at 48.
  stack_.list_idx[0] = 0;
  EXPECT_EQ(r::gen_captures(&stack_, pos_.get(), 1, 0), 8);
  r::gen_quiets(&stack_, pos_.get(), 1, 0);
  EXPECT_EQ(stack_.list_idx[1], 48);
  EXPECT_EQ(stack_.top, 48);
  const u32 first = stack_.moves[0].move;
  // Ply 1 starts where ply 0 ended, so Black's 43 moves fill 48 to 90 and leave the first list
  // untouched.
  EXPECT_EQ(r::gen_all(&stack_, pos_.get(), 0, 1), 43);
  EXPECT_EQ(stack_.list_idx[2], 48 + 43);
  EXPECT_EQ(stack_.moves[0].move, first);
  // Side 2 is neither colour and yields no moves. The list at ply 1 is begun anew, so top falls
  // back to its start, 48.
  EXPECT_EQ(r::gen_all(&stack_, pos_.get(), 2, 1), 0);
  EXPECT_EQ(stack_.top, 48);
}

// Against the generators of 1.77: the same moves (squares and promotion)
// in each group, and every flags byte as the board tells it, on the
// public perft positions and along random games.
class R173GenAgainst177 : public R173Gen {
 protected:
  using key = std::tuple<int, int, int>;  // from, to, promotion

  // The flags byte a move from `from` to `to` must carry on this board.
  u32 flags_from_board(int from, int to, int promotion) const {
    // The expected flags are derived from the squares and the board before the move, independently
    // of the generator, so both must agree by separate routes.
    const auto& p = *pos_;
    const int piece = p.board[from];
    // The low three bits of a square are its file. A pawn that changes file is capturing even onto
    // an empty square: e5d6 goes from 28 to 19, file 4 to 3, and with d6 empty it is en passant,
    // 0x15.
    const bool diagonal_pawn = piece == vesk::core::pawn && (from & 7) != (to & 7);
    const bool capture = p.board[to] != 0 || diagonal_pawn;
    u32 f = capture ? r::flag_capture : 0;
    // An ordinary king step changes the index by 1, 7, 8 or 9, so a difference of 2 can be nothing
    // but castling.
    if (piece == vesk::core::king && (to - from == 2 || from - to == 2)) f |= r::flag_castle;
    if (diagonal_pawn && p.board[to] == 0) f |= r::flag_en_passant;
    if (piece == vesk::core::pawn) f |= (to - from == 16 || from - to == 16) ? r::flag_double_push
                                                                              : r::flag_pawn_move;
    if (promotion) f |= r::flag_promotion;
    return f;
  }

  void compare(const std::string& where) {
    // The generators take the side as an argument, so both colours are compared on each position,
    // whoever is to move.
    for (int side = 0; side <= 1; ++side) {
      for (int group = 0; group < 2; ++group) {
        // This copy must be taken before the 1.77 generator runs, because that one writes into the
        // same stack.
        std::vector<u32> ours = group == 0 ? captures(side) : quiets(side);
        std::vector<key> a, b;
        for (u32 m : ours) {
          const int from = r::move_from(m), to = r::move_to(m), pr = r::move_promotion(m);
          ASSERT_EQ(r::move_flags(m), flags_from_board(from, to, pr)) << where << " " << text(m);
          a.emplace_back(from, to, pr);
        }
        stack_.list_idx[0] = 0;
        stack_.list_idx[1] = 0;
        if (group == 0)
          vesk::r161_177::gen_captures<vesk::r161_194a::bitfield_word>(&stack_, pos_.get(), side, 0);
        else
          vesk::r161_177::gen_quiets<vesk::r161_194a::bitfield_word>(&stack_, pos_.get(), side, 0);
        // The 1.77 words have another layout and need their own accessors. Their flags are left
        // out of the key.
        for (u32 m : words(0, stack_.list_idx[1]))
          b.emplace_back(vesk::r161_194a::move_from(m), vesk::r161_194a::move_to(m),
                         vesk::r161_194a::move_promotion(m));
        // 1.77 drops a candidate whose path an enemy piece blocks; 1.73 lists it.
        if (group == 1)
          std::erase_if(a, [&](const key& k) {
            const auto& p = *pos_;
            const int from = std::get<0>(k), to = std::get<1>(k);
            // Just the castling candidates absent from the 1.77 list are dropped. A castling move
            // that 1.77 lists and 1.73 lacks still fails the comparison.
            if (p.board[from] != vesk::core::king || (to - from != 2 && from - to != 2)) return false;
            return std::find(b.begin(), b.end(), k) == b.end();
          });
        // Sorting sets aside the order of generation but keeps duplicates, so a move listed twice
        // by one release is still caught.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << where << " side " << side << " group " << group;
      }
      ++compared_;
    }
  }
  int compared_ = 0;
};

TEST_F(R173GenAgainst177, SameMovesAndFlagsTheBoardTells) {
  for (const auto& c : vesk::testing::perft_cases()) {
    set(c.fen.c_str());
    compare(c.fen);
    // An ASSERT inside compare returns from compare alone; without this check the loop would run
    // on after a failure.
    if (HasFatalFailure()) return;
  }
  // Random games on the 1.77 board; each position is set up afresh here.
  auto board = std::make_unique<vesk::r177::position>();
  vesk::r161_194a::move_stack legal_stack(vesk::r161_194a::engine_stack_capacity);
  const auto& cases = vesk::testing::perft_cases();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // The mt19937 sequence is fixed by the standard, and the move is picked by a plain remainder,
    // so a seed replays the same game everywhere.
    std::mt19937 rng(seed);
    ASSERT_TRUE(board->set_board(cases[seed % cases.size()].fen.c_str()));
    for (int ply = 0; ply < 120; ++ply) {
      const std::string fen = vesk::core::fen_string(board->board, board->color, board->side,
                                                     board->castle_rights, board->ep_square,
                                                     board->fifty, board->ply);
      pos_->set_board_unchecked(fen.c_str());
      compare(fen);
      if (HasFatalFailure()) return;
      legal_stack.list_idx[0] = 0;
      const int n = vesk::r161_177::gen_all<vesk::r161_194a::bitfield_word>(&legal_stack, board.get(), static_cast<int>(board->side), 0);
      std::vector<u32> legal;
      for (int i = 0; i < n; ++i) {
        const u32 m = legal_stack.moves[i].move;
        // Generated moves may be illegal. make_move reports that by returning false, and
        // unmake_move is called just after a success, so the board is back at the current position
        // for the next try.
        if (board->make_move(m)) {
          legal.push_back(m);
          board->unmake_move();
        }
      }
      // Mate or stalemate ends the game here, which also keeps the remainder below from dividing
      // by zero.
      if (legal.empty()) break;
      ASSERT_TRUE(board->make_move(legal[rng() % legal.size()]));
    }
  }
  // Each position counts twice, once per side, so this demands more than 500 positions and catches
  // a run whose games broke off early.
  EXPECT_GT(compared_, 1000);
}

}  // namespace
