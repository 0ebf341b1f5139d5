// Make and unmake of releases 1.85 and 1.77 (1.77 runs 1.85's over its
// record, which keeps the rooks-or-queens and bishops-or-queens sets), and
// the legal-move list of their engine objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "perft_cases.h"
#include "position_snapshot.h"
#include "platform/output.h"
#include "releases/r177/binding.h"
#include "releases/r177/config.h"
#include "releases/r177/position.h"
#include "releases/r185/binding.h"
#include "console_engines.h"
#include "releases/r185/config.h"
#include "releases/r161_185/makemove.h"
#include "releases/r161_185/movegen.h"
#include "releases/r185/position.h"
#include "releases/r161_194a/notation.h"

namespace r161_185 = vesk::r161_185;

namespace {

namespace r185 = vesk::r185;
namespace r177 = vesk::r177;
using vesk::core::set_mask;
using vesk::core::u32;
using vesk::core::u64;
using vesk::core::zobrist_castle_ep;
using vesk::r161_194a::encode_move;
using vesk::r161_194a::flag_castle;
using vesk::r161_194a::flag_double_push;
using vesk::r161_194a::flag_en_passant;
using vesk::r161_194a::flag_white;
using vesk::r161_194a::move_stack;
using vesk::r161_194a::move_text;
using vesk::r161_194a::move_word;

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }
u64 squares(std::initializer_list<const char*> names) {
  u64 set = 0;
  for (const char* n : names) set |= set_mask[sq(n)];
  return set;
}
// The key of a piece of colour c (1 White) on a square.
u64 piece_key(int piece, int c, const char* square) {
  return vesk::core::piece_key(piece, c, sq(square));
}

// --- what a position holds -------------------------------------------------

// Every field of a position, and the undo record of the last move made.
template <class P>
using snapshot = vesk::testing::position_snapshot<P>;

// The tables built once, the piece values of both releases at their defaults.
template <class Base>
class board_fixture : public Base {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override {
    r185::set_ini_defaults();
    r177::set_ini_defaults();
  }
};

// --- the walk over every node ----------------------------------------------

// Makes and takes back every generated move `depth` plies deep.  At every
// node: a refused move leaves no trace; check_board prints nothing; the
// combined sets (1.77) are those of each colour; the keys are those of a
// fresh set-up of the same position but for the terms this release leaves
// in them (the en-passant square each move finds, a pawn taken en
// passant); and unmake gives back every field.
template <class P>
class checked_walk {
 public:
  explicit checked_walk(const std::string& fen) {
    ok_ = pos_->set_board(fen.c_str());
    if (!ok_) error_ = "refused: " + fen;
  }

  // "" when every node passes, else the first fault.
  std::string run(int depth) {
    vesk::platform::output_capture cap;
    if (ok_) step(depth, 0, 0, 0);
    if (error_.empty() && !cap.out.empty()) error_ = "printed: " + cap.out;
    return error_;
  }
  std::uint64_t nodes = 0;

 private:
  bool fail(const std::string& what, move_word m) {
    error_ = what + " after " + move_text(m) + " in " + pos_->fen();
    return false;
  }

  bool step(int depth, int ply, u64 drift, u64 pawn_drift) {
    P& p = *pos_;
    const int n = r161_185::binding<P>::all(&stack_, &p, static_cast<int>(p.side), ply);
    for (int i = 0; i < n; ++i) {
      const move_word m = stack_.moves[stack_.first(ply) + i].move;
      const snapshot<P> before(p);
      const int us = static_cast<int>(p.side);
      const int to = vesk::r161_194a::move_to(m);
      const int old_ep = p.ep_square;
      const bool en_passant = vesk::r161_194a::move_piece(m) == vesk::core::pawn &&
                              vesk::r161_194a::move_captured(m) == vesk::core::pawn &&
                              p.board[to] == vesk::core::none;
      if (!p.make_move(m)) {
        const std::string d = before.differences(snapshot<P>(p));
        if (!d.empty()) return fail("refused move changed " + d, m);
        continue;
      }
      ++nodes;
      u64 d = drift, pd = pawn_drift;
      if (old_ep >= 0) d ^= zobrist_castle_ep[old_ep];
      if (en_passant) {
        const u64 k = vesk::core::piece_key(vesk::core::pawn, us ^ 1,
                                            vesk::core::square_behind(us, to));
        d ^= k;
        pd ^= k;
      }
      fresh_->set_board_unchecked(p.fen().c_str());
      if (p.hash_key != (fresh_->hash_key ^ d)) return fail("hash_key", m);
      if (p.pawn_key != (fresh_->pawn_key ^ pd)) return fail("pawn_key", m);
      if (p.check_board() != 0) return fail("check_board", m);
      if constexpr (r161_185::has_combined_sets<P>) {
        if (p.white_rooks_queens != (p.white_rooks | p.white_queens) ||
            p.white_bishops_queens != (p.white_bishops | p.white_queens) ||
            p.black_rooks_queens != (p.black_rooks | p.black_queens) ||
            p.black_bishops_queens != (p.black_bishops | p.black_queens))
          return fail("combined sets", m);
      }
      if (depth > 1 && !step(depth - 1, ply + 1, d, pd)) return false;
      p.unmake_move();
      const std::string diff = before.differences(snapshot<P>(p));
      if (!diff.empty()) return fail("unmake left " + diff, m);
    }
    return true;
  }

  std::unique_ptr<P> pos_ = std::make_unique<P>();
  std::unique_ptr<P> fresh_ = std::make_unique<P>();
  move_stack stack_{vesk::r161_194a::engine_stack_capacity};
  bool ok_ = false;
  std::string error_;
};

struct walk_case {
  std::string release;
  vesk::testing::perft_case c;
};

void PrintTo(const walk_case& w, std::ostream* os) { *os << w.release << " " << w.c.name; }

class DepthThreeWalk : public board_fixture<::testing::TestWithParam<walk_case>> {};

TEST_P(DepthThreeWalk, UnmakeRestoresEveryFieldAndTheBoardChecks) {
  const walk_case& w = GetParam();
  const int depth = w.c.depth < 3 ? w.c.depth : 3;
  std::string error;
  std::uint64_t nodes = 0;
  if (w.release == "185") {
    checked_walk<r185::position> walk(w.c.fen);
    error = walk.run(depth);
    nodes = walk.nodes;
  } else {
    checked_walk<r177::position> walk(w.c.fen);
    error = walk.run(depth);
    nodes = walk.nodes;
  }
  EXPECT_EQ(error, "");
  EXPECT_GT(nodes, 0u);
}

std::vector<walk_case> walk_cases(const char* release) {
  std::vector<walk_case> out;
  for (const auto& c : vesk::testing::perft_cases()) out.push_back({release, c});
  return out;
}
std::string walk_name(const ::testing::TestParamInfo<walk_case>& info) {
  return info.param.c.name;
}
INSTANTIATE_TEST_SUITE_P(R185, DepthThreeWalk, ::testing::ValuesIn(walk_cases("185")), walk_name);
INSTANTIATE_TEST_SUITE_P(R177, DepthThreeWalk, ::testing::ValuesIn(walk_cases("177")), walk_name);

// --- single moves, on both records -----------------------------------------

template <class P>
class MakeUnmake : public board_fixture<::testing::Test> {
 protected:

  P& pos() { return *pos_; }
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }
  // The generated move of the side to move that the coordinate text names, or 0.
  move_word find(const std::string& text) {
    const int n = r161_185::binding<P>::all(&stack_, pos_.get(), static_cast<int>(pos().side), 0);
    for (int i = 0; i < n; ++i)
      if (move_text(stack_.moves[i].move) == text) return stack_.moves[i].move;
    return 0;
  }
  // Makes the move the text names; false when it is not generated or refused.
  bool play(const std::string& text) {
    const move_word m = find(text);
    return m != 0 && pos().make_move(m);
  }
  // The keys a fresh set-up of the position as it stands gives.
  u64 fresh_hash() {
    fresh_->set_board_unchecked(pos().fen().c_str());
    return fresh_->hash_key;
  }
  u64 fresh_pawn_key() {
    fresh_->set_board_unchecked(pos().fen().c_str());
    return fresh_->pawn_key;
  }
  std::string check_output() {
    vesk::platform::output_capture cap;
    pos().check_board();
    return cap.out;
  }

  std::unique_ptr<P> pos_ = std::make_unique<P>();
  std::unique_ptr<P> fresh_ = std::make_unique<P>();
  move_stack stack_{vesk::r161_194a::engine_stack_capacity};
};

struct board_names {
  template <class P>
  static std::string GetName(int) {
    return r161_185::has_combined_sets<P> ? "R177" : "R185";
  }
};
using boards = ::testing::Types<r185::position, r177::position>;
TYPED_TEST_SUITE(MakeUnmake, boards, board_names);

TYPED_TEST(MakeUnmake, RefusedMovesLeaveNoTrace) {
  const u32 w = flag_white;
  struct row {
    const char* what;
    const char* fen;
    move_word move;  // 0: the move text below, as generated
    const char* text;
  };
  const char* const start = vesk::core::start_fen;
  const row rows[] = {
      {"move 0", start, 0, nullptr},
      {"empty from-square", start, encode_move(sq("e3"), sq("e4"), 0, 0, 1, w), nullptr},
      {"their piece", start, encode_move(sq("e7"), sq("e5"), 0, 0, 1, w | flag_double_push), nullptr},
      {"another piece than the move names", start, encode_move(sq("g1"), sq("f3"), 0, 0, 3, w),
       nullptr},
      {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", 0, "e1g1"},
      {"castling across an attacked square, en-passant square kept",
       "r3k2r/8/8/3pP3/8/8/5r2/R3K2R w KQkq d6 0 1", 0, "e1g1"},
      {"castling out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", 0, "e1c1"},
      {"castling into check", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", 0, "e1g1"},
      {"Black castling across an attacked square", "r3k2r/3R4/8/8/8/8/8/4K3 b kq - 0 1", 0,
       "e8c8"},
      {"a pinned piece", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 0, "e2c3"},
      {"the king into check", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 0, "e1d1"},
      {"en passant that uncovers the king", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 0, "b5c6"},
  };
  for (const row& r : rows) {
    this->set(r.fen);
    const move_word m = r.text ? this->find(r.text) : r.move;
    if (r.text) {
      ASSERT_NE(m, 0u) << r.what << ": not generated";
    }
    const snapshot<TypeParam> before(this->pos());
    EXPECT_FALSE(this->pos().make_move(m)) << r.what;
    EXPECT_EQ(before.differences(snapshot<TypeParam>(this->pos())), "") << r.what;
    EXPECT_EQ(this->check_output(), "") << r.what;
  }

  // Long castling with only b1 attacked is legal: b1 is not the king's path.
  this->set("r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1");
  EXPECT_TRUE(this->play("e1c1"));
}

TYPED_TEST(MakeUnmake, HistoryRefusesMovesNearItsEnd) {
  this->set(vesk::core::start_fen);
  const move_word e2e4 = this->find("e2e4");
  this->pos().ply = r161_185::history_limit;
  EXPECT_FALSE(this->pos().has_room());
  EXPECT_FALSE(this->pos().make_move(e2e4));
  EXPECT_EQ(this->pos().ply, static_cast<unsigned>(r161_185::history_limit));
  this->pos().ply = r161_185::history_limit - 1;
  ASSERT_TRUE(this->pos().make_move(e2e4));
  EXPECT_EQ(this->pos().ply, static_cast<unsigned>(r161_185::history_limit));
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().ply, static_cast<unsigned>(r161_185::history_limit - 1));
  EXPECT_LT(r161_185::history_limit, r161_185::history_capacity);

  // unmake with nothing made changes nothing.
  this->set(vesk::core::start_fen);
  const snapshot<TypeParam> before(this->pos());
  this->pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot<TypeParam>(this->pos())), "");
}

// Where a double push leaves an en-passant square: their pawn on the
// destination's square number - 1 or + 1, across the board's edge too; the
// generators still list only the captures that can be made.
TYPED_TEST(MakeUnmake, EnPassantSquareByNeighbourNumber) {
  struct row {
    const char* fen;
    const char* push;
    const char* ep;    // nullptr: none
    bool capturable;   // their reply list holds an en-passant capture
  };
  const row rows[] = {
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", "e3", true},
      {"4k3/8/8/8/5p2/8/4P3/4K3 w - - 0 1", "e2e4", "e3", true},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", nullptr, false},
      {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", "e2e4", nullptr, false},  // not beside e4
      {"4k3/8/8/7p/8/8/P7/4K3 w - - 0 1", "a2a4", "a3", false},       // h5 is a4 - 1
      {"4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", "a3", true},
      {"4k3/8/8/8/8/p7/7P/4K3 w - - 0 1", "h2h4", "h3", false},       // a3 is h4 + 1
      {"4k3/p7/7P/8/8/8/8/4K3 b - - 0 1", "a7a5", "a6", false},       // h6 is a5 - 1
      {"4k3/7p/8/8/P7/8/8/4K3 b - - 0 1", "h7h5", "h6", false},       // a4 is h5 + 1
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "d6", true},
  };
  for (const row& r : rows) {
    this->set(r.fen);
    ASSERT_TRUE(this->play(r.push)) << r.fen;
    const int want = r.ep ? sq(r.ep) : -1;
    EXPECT_EQ(this->pos().ep_square, want) << r.fen;
    EXPECT_EQ(this->pos().hash_key, this->fresh_hash()) << r.fen;  // keyed when set
    EXPECT_EQ(this->pos().fifty, 0u);
    bool found = false;
    const int n = r161_185::binding<TypeParam>::all(&this->stack_, this->pos_.get(),
                                                       static_cast<int>(this->pos().side), 0);
    for (int i = 0; i < n; ++i)
      found |= (vesk::r161_194a::move_flags(this->stack_.moves[i].move) & flag_en_passant) != 0;
    EXPECT_EQ(found, r.capturable) << r.fen;
  }
}

// The key of an en-passant square stays in hash_key after the next move,
// and the key of a pawn taken en passant stays in both keys.  Unmake brings
// every key back.
TYPED_TEST(MakeUnmake, EnPassantKeysStay) {
  this->set("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  const u64 start_key = this->pos().hash_key;
  ASSERT_TRUE(this->play("e2e4"));
  const u64 after_push = this->pos().hash_key;
  const u64 e3 = zobrist_castle_ep[sq("e3")];

  ASSERT_TRUE(this->play("e8d8"));
  EXPECT_EQ(this->pos().ep_square, -1);
  EXPECT_EQ(this->pos().hash_key, this->fresh_hash() ^ e3);
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().hash_key, after_push);
  EXPECT_EQ(this->pos().ep_square, sq("e3"));

  const snapshot<TypeParam> before(this->pos());
  const move_word take = this->find("d4e3");
  ASSERT_NE(take, 0u);
  EXPECT_EQ(vesk::r161_194a::move_flags(take), static_cast<int>(flag_en_passant));
  ASSERT_TRUE(this->pos().make_move(take));
  const u64 pawn_e4 = piece_key(vesk::core::pawn, 1, "e4");
  EXPECT_EQ(this->pos().board[sq("e4")], 0);
  EXPECT_EQ(this->pos().pawn_count[1], 0);
  EXPECT_EQ(this->pos().material_evaluation[1], 0);
  EXPECT_EQ(this->pos().hash_key, this->fresh_hash() ^ e3 ^ pawn_e4);
  EXPECT_EQ(this->pos().pawn_key, this->fresh_pawn_key() ^ pawn_e4);
  EXPECT_EQ(this->check_output(), "");
  this->pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot<TypeParam>(this->pos())), "");
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().hash_key, start_key);
}

TYPED_TEST(MakeUnmake, CastlingRights) {
  struct row {
    const char* fen;
    const char* move;
    unsigned rights;  // afterwards
  };
  const row rows[] = {
      // The rook leaves h1 and takes the rook on h8: rights 1 and 4 go.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 2 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", 1 | 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 1 | 4},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 1 | 2},
      // Only a rook of the mover leaving the mover's corner, and a rook of
      // theirs taken on their corner, give a right up: with a right held
      // and no rook of that side in its corner, nothing else does.
      {"4k3/8/8/8/8/8/5N2/4K2r w K - 0 1", "f2h1", 1},
      {"4k3/8/8/8/8/8/8/4KN1r b K - 0 1", "h1h2", 1},
  };
  for (const row& r : rows) {
    this->set(r.fen);
    ASSERT_TRUE(this->play(r.move)) << r.fen << " " << r.move;
    EXPECT_EQ(this->pos().castle_rights, r.rights) << r.fen << " " << r.move;
    EXPECT_EQ(this->pos().hash_key, this->fresh_hash()) << r.fen << " " << r.move;
  }

  // Castling: the rook moves, the castled flag is set, the half-move clock counts on.
  this->set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(this->play("e1g1"));
  EXPECT_EQ(this->pos().board[sq("f1")], vesk::core::rook);
  EXPECT_EQ(this->pos().board[sq("h1")], 0);
  EXPECT_EQ(this->pos().king_square[1], sq("g1"));
  EXPECT_EQ(this->pos().has_castled[1], 1u);
  EXPECT_EQ(this->pos().fifty, 1u);
  EXPECT_EQ(vesk::r161_194a::move_flags(this->pos().last_move), static_cast<int>(flag_white | flag_castle));
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().has_castled[1], 0u);
  EXPECT_EQ(this->pos().board[sq("h1")], vesk::core::rook);
}

TYPED_TEST(MakeUnmake, CountersAndMaterial) {
  // The half-move clock comes back at full width.
  this->set("4k3/8/8/8/8/8/4P3/4K2R w - - 0 1");
  this->pos().fifty = 130;
  ASSERT_TRUE(this->play("h1h2"));
  EXPECT_EQ(this->pos().fifty, 131u);
  EXPECT_EQ(this->pos().ply, 1u);
  EXPECT_EQ(this->pos().search_ply, 1u);
  EXPECT_EQ(this->pos().side, 0u);
  EXPECT_EQ(this->pos().in_check, 0u);
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().fifty, 130u);
  EXPECT_EQ(this->pos().search_ply, 0u);
  ASSERT_TRUE(this->play("e2e3"));
  EXPECT_EQ(this->pos().fifty, 0u);

  // Promotion: queen value less pawn value, one piece more, one pawn less.
  this->set("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const int material = this->pos().material_evaluation[1];
  ASSERT_TRUE(this->play("b7b8q"));
  EXPECT_EQ(this->pos().material_evaluation[1], material + 975 - 100);
  EXPECT_EQ(this->pos().white_pieces, 1);
  EXPECT_EQ(this->pos().pawn_count[1], 0);
  EXPECT_EQ(this->pos().white_queens, set_mask[sq("b8")]);
  EXPECT_EQ(this->pos().hash_key, this->fresh_hash());
  EXPECT_EQ(this->pos().pawn_key, 0u);
  this->pos().unmake_move();
  EXPECT_EQ(this->pos().material_evaluation[1], material);
  EXPECT_EQ(this->pos().white_pawns, set_mask[sq("b7")]);
  EXPECT_EQ(this->check_output(), "");
}

// A move that takes a king can only come from a fault elsewhere: the board
// is shown and the process ends with exit code 1.
TYPED_TEST(MakeUnmake, TakingAKingEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(this->pos().set_board_unchecked("4k3/8/8/8/8/8/8/4RK2 w - - 0 1"), 0u);
  const move_word take = encode_move(sq("e1"), sq("e8"), vesk::core::king, 0, vesk::core::rook,
                                     flag_white);
  EXPECT_EXIT(this->pos().make_move(take), ::testing::ExitedWithCode(1), "");
}

// --- the combined sets of 1.77 -----------------------------------------------

using R177Sets = MakeUnmake<r177::position>;

TEST_F(R177Sets, FollowTheirPieces) {
  set(vesk::core::start_fen);
  ASSERT_TRUE(play("e2e4"));
  ASSERT_TRUE(play("d7d5"));
  ASSERT_TRUE(play("d1h5"));
  EXPECT_EQ(pos().white_rooks_queens, squares({"a1", "h1", "h5"}));
  EXPECT_EQ(pos().white_bishops_queens, squares({"c1", "f1", "h5"}));
  for (int i = 0; i < 3; ++i) pos().unmake_move();
  EXPECT_EQ(pos().white_rooks_queens, 0x8900000000000000ULL);
  EXPECT_EQ(pos().white_bishops_queens, 0x2C00000000000000ULL);
  EXPECT_EQ(pos().black_rooks_queens, 0x89ULL);
  EXPECT_EQ(pos().black_bishops_queens, 0x2CULL);

  // Castling moves the rook in rooks_queens; unmake puts it back.
  set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(play("e1g1"));
  EXPECT_EQ(pos().white_rooks_queens, squares({"a1", "f1"}));
  pos().unmake_move();
  EXPECT_EQ(pos().white_rooks_queens, squares({"a1", "h1"}));

  // A capture of a bishop that promotes to a rook.
  set("2b1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  ASSERT_TRUE(play("b7c8r"));
  EXPECT_EQ(pos().white_rooks_queens, squares({"c8"}));
  EXPECT_EQ(pos().black_bishops_queens, 0u);
  EXPECT_EQ(check_output(), "");
  pos().unmake_move();
  EXPECT_EQ(pos().white_rooks_queens, 0u);
  EXPECT_EQ(pos().black_bishops_queens, squares({"c8"}));
  EXPECT_EQ(check_output(), "");
}

// --- the legal-move list of the engine objects -------------------------------

template <class E>
class LegalMoves : public board_fixture<::testing::Test> {
 protected:
  // The legal moves the engine lists for its position, as texts.
  std::vector<std::string> collect(const char* fen) {
    EXPECT_TRUE(e_->pos->set_board(fen)) << fen;
    e_->stack->reset_stack();
    using P = std::remove_pointer_t<decltype(e_->pos)>;
    r161_185::binding<P>::all(e_->stack, e_->pos, static_cast<int>(e_->pos->side), 0);
    const int n = e_->collect_legal_moves(e_->pos, 0);
    EXPECT_EQ(n, e_->legal_move_count);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(move_text(e_->legal_moves[i]));
    return out;
  }
  std::unique_ptr<E> e_ = std::make_unique<E>();
};

TYPED_TEST_SUITE(LegalMoves, vesk::testing::console_engines, vesk::testing::console_engine_names);

TYPED_TEST(LegalMoves, ListsWhatMakeMoveTakesInListOrder) {
  const char* const kiwipete =
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  EXPECT_EQ(this->collect(vesk::core::start_fen).size(), 20u);
  EXPECT_EQ(this->collect(kiwipete).size(), 48u);
  EXPECT_EQ(this->collect("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1").size(), 0u);  // mated
  EXPECT_EQ(this->collect("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").size(), 0u);  // stalemate
  // In check from the rook on h1: the three king moves off the first rank,
  // in the order of the list (1.85 walks the king's quiet moves up the
  // square numbers, 1.77 down).
  const std::vector<std::string> ways = {"e1d2", "e1e2", "e1f2"};
  const std::vector<std::string> want =
      std::is_same_v<TypeParam, r185::chess> ? ways
                                             : std::vector<std::string>(ways.rbegin(), ways.rend());
  EXPECT_EQ(this->collect("4k3/8/8/8/8/8/8/R3K2r w - - 0 1"), want);
  // The position is as before, the combined sets of 1.77 included.
  vesk::platform::output_capture cap;
  EXPECT_EQ(this->e_->pos->check_board(), 0);
  EXPECT_EQ(this->e_->pos->ply, 0u);
  EXPECT_EQ(this->e_->pos->search_ply, 0u);

  // The most legal moves a position is known to have.
  EXPECT_EQ(this->collect("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1").size(), 218u);
}

}  // namespace
