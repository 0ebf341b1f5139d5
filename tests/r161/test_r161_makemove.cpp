// Make and unmake of release 1.61 over its record and the flags-byte move
// word: every node of a walk over the perft positions, and single moves
// with the rules that are this release's own.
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
#include "releases/r161/makemove.h"
#include "releases/r161/movegen.h"
#include "releases/r161/position.h"
#include "releases/r161_173/move.h"

namespace {

namespace r = vesk::r161;
using vesk::core::u32;
using vesk::core::u64;
using vesk::r161_173::make_move_word;
using vesk::r161_173::move_word;
using vesk::r161_194a::move_stack;

int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

std::string move_text(move_word m) {
  const int from = vesk::r161_173::move_from(m), to = vesk::r161_173::move_to(m);
  if (from > 63 || to > 63) return "?";
  return std::string(vesk::core::square_names[from]) + vesk::core::square_names[to];
}

// --- what a position holds -------------------------------------------------

// Every field of the record and the history record of the last move made.
using snapshot = vesk::testing::position_snapshot<r::position>;

template <class Base>
class board_fixture : public Base {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  void SetUp() override { r::reset_piece_values(); }
};

// --- the walk over every node ----------------------------------------------

// Makes and takes back every generated move `depth` plies deep.  At every
// node: a refused move leaves no trace; check_board prints nothing; both
// keys are those of a fresh set-up of the same position; and unmake gives
// back every field.
class checked_walk {
 public:
  explicit checked_walk(const std::string& fen) {
    ok_ = pos_->set_board(fen.c_str());
    if (!ok_) error_ = "refused: " + fen;
  }

  // "" when every node passes, else the first fault.
  std::string run(int depth) {
    vesk::platform::output_capture cap;
    if (ok_) step(depth, 0);
    if (error_.empty() && !cap.out.empty()) error_ = "printed: " + cap.out;
    return error_;
  }
  std::uint64_t nodes = 0;

 private:
  bool fail(const std::string& what, move_word m) {
    error_ = what + " after " + move_text(m) + " in " + pos_->fen();
    return false;
  }

  bool step(int depth, int ply) {
    r::position& p = *pos_;
    const int n = vesk::r161_173::gen_all(&stack_, &p, p.side, ply);
    for (int i = 0; i < n; ++i) {
      const move_word m = stack_.moves[stack_.first(ply) + i].move;
      const snapshot before(p);
      if (!p.make_move(m)) {
        const std::string d = before.differences(snapshot(p));
        if (!d.empty()) return fail("refused move changed " + d, m);
        continue;
      }
      ++nodes;
      fresh_->set_board_unchecked(p.fen().c_str());
      if (p.hash_key != fresh_->hash_key) return fail("hash_key", m);
      if (p.pawn_key != fresh_->pawn_key) return fail("pawn_key", m);
      if (p.check_board() != 0) return fail("check_board", m);
      if (depth > 1 && !step(depth - 1, ply + 1)) return false;
      p.unmake_move();
      const std::string diff = before.differences(snapshot(p));
      if (!diff.empty()) return fail("unmake left " + diff, m);
    }
    return true;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  std::unique_ptr<r::position> fresh_ = std::make_unique<r::position>();
  move_stack stack_{vesk::r161_194a::engine_stack_capacity};
  bool ok_ = false;
  std::string error_;
};

struct walk_case {
  vesk::testing::perft_case c;
};
void PrintTo(const walk_case& w, std::ostream* os) { *os << w.c.name; }
std::vector<walk_case> walk_cases() {
  std::vector<walk_case> out;
  for (const auto& c : vesk::testing::perft_cases()) out.push_back({c});
  return out;
}

class R161Walk : public board_fixture<::testing::TestWithParam<walk_case>> {};

TEST_P(R161Walk, KeysAreFreshAndUnmakeRestoresEveryField) {
  const vesk::testing::perft_case& c = GetParam().c;
  checked_walk walk(c.fen);
  EXPECT_EQ(walk.run(c.depth < 3 ? c.depth : 3), "");
  EXPECT_GT(walk.nodes, 0u);
}

INSTANTIATE_TEST_SUITE_P(R161, R161Walk, ::testing::ValuesIn(walk_cases()),
                         [](const ::testing::TestParamInfo<walk_case>& info) {
                           return info.param.c.name;
                         });

// --- single moves ----------------------------------------------------------

class R161MakeUnmake : public board_fixture<::testing::Test> {
 protected:
  r::position& pos() { return *pos_; }
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }
  // The generated move of the side to move that the coordinate text names
  // (the first one: a queen for a promotion), or 0.
  move_word find(const std::string& text) {
    const int n = vesk::r161_173::gen_all(&stack_, pos_.get(), pos().side, 0);
    for (int i = 0; i < n; ++i)
      if (move_text(stack_.moves[i].move) == text) return stack_.moves[i].move;
    return 0;
  }
  bool play(const std::string& text) {
    const move_word m = find(text);
    return m != 0 && pos().make_move(m);
  }
  u64 fresh_hash() {
    fresh_->set_board_unchecked(pos().fen().c_str());
    return fresh_->hash_key;
  }
  std::string check_output() {
    vesk::platform::output_capture cap;
    pos().check_board();
    return cap.out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  std::unique_ptr<r::position> fresh_ = std::make_unique<r::position>();
  move_stack stack_{vesk::r161_194a::engine_stack_capacity};
};

TEST_F(R161MakeUnmake, RefusedMovesLeaveNoTrace) {
  struct row {
    const char* what;
    const char* fen;
    move_word move;  // 0: the move text below, as generated
    const char* text;
  };
  const char* const start = vesk::core::start_fen;
  const row rows[] = {
      {"move 0", start, 0, nullptr},
      {"empty from-square", start, make_move_word(sq("e3"), sq("e4"), 0x10, 0), nullptr},
      {"their piece", start, make_move_word(sq("e7"), sq("e5"), 0x08, 0), nullptr},
      {"a from-square off the board", start, make_move_word(64, sq("e4"), 0x10, 0), nullptr},
      {"a to-square off the board", start, make_move_word(sq("e2"), 200, 0x10, 0), nullptr},
      {"onto a piece of its own", start, make_move_word(sq("d1"), sq("d2"), 0x01, 0), nullptr},
      {"taking the king", "4k3/8/8/8/8/8/8/4KR2 w - - 0 1",
       make_move_word(sq("f1"), sq("f8"), 0x01, 0), nullptr},
      {"a capture of nothing", start, make_move_word(sq("e2"), sq("d3"), 0x11, 0), nullptr},
      {"en passant onto a square no double push left",
       "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", make_move_word(sq("e5"), sq("d6"), 0x15, 0), nullptr},
      {"a promotion to a king", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1",
       make_move_word(sq("a7"), sq("a8"), 0x30, 6), nullptr},
      {"a promotion of a rook", "4k3/R7/8/8/8/8/8/4K3 w - - 0 1",
       make_move_word(sq("a7"), sq("a8"), 0x30, 5), nullptr},
      {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", 0, "e1g1"},
      {"castling through their piece", "r3k2r/8/8/8/8/8/8/R3Kb1R w KQkq - 0 1", 0, "e1g1"},
      {"long castling with their piece on b1", "r3k2r/8/8/8/8/8/8/Rn2K2R w KQkq - 0 1", 0, "e1c1"},
      {"castling across an attacked square", "r3k2r/8/8/3pP3/8/8/5r2/R3K2R w KQkq d6 0 1", 0,
       "e1g1"},
      {"castling out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", 0, "e1c1"},
      {"castling into check", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", 0, "e1g1"},
      {"Black castling across an attacked square", "r3k2r/3R4/8/8/8/8/8/4K3 b kq - 0 1", 0,
       "e8c8"},
      {"a pinned piece", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 0, "e2c3"},
      {"the king into check", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 0, "e1d1"},
      {"en passant that uncovers the king", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 0, "b5c6"},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    const move_word m = rw.text ? find(rw.text) : rw.move;
    if (rw.text) {
      ASSERT_NE(m, 0u) << rw.what << ": not generated";
    }
    const snapshot before(pos());
    EXPECT_FALSE(pos().make_move(m)) << rw.what;
    EXPECT_EQ(before.differences(snapshot(pos())), "") << rw.what;
    EXPECT_EQ(check_output(), "") << rw.what;
  }

  // A side that has castled may not castle again, whatever its rights say.
  set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  pos().has_castled[1] = 1;
  const snapshot gated(pos());
  EXPECT_FALSE(pos().make_move(find("e1g1")));
  EXPECT_EQ(gated.differences(snapshot(pos())), "");

  // Long castling with only b1 attacked is legal: b1 is not the king's path.
  set("r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1");
  EXPECT_TRUE(play("e1c1"));
}

TEST_F(R161MakeUnmake, HistoryRefusesMovesNearItsEnd) {
  set(vesk::core::start_fen);
  const move_word e2e4 = find("e2e4");
  pos().ply = r::history_limit;
  EXPECT_FALSE(pos().has_room());
  EXPECT_FALSE(pos().make_move(e2e4));
  EXPECT_EQ(pos().ply, r::history_limit);
  pos().ply = r::history_limit - 1;
  ASSERT_TRUE(pos().make_move(e2e4));
  pos().unmake_move();
  EXPECT_EQ(pos().ply, r::history_limit - 1);
  EXPECT_LT(r::history_limit, r::history_capacity);

  set(vesk::core::start_fen);
  const snapshot before(pos());
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
}

// A double push leaves an en-passant square when their pawn stands on the
// destination's square number - 1 or + 1, across the board's edge too; the
// generators list only the captures that can be made.
TEST_F(R161MakeUnmake, EnPassantSquareByNeighbourNumber) {
  struct row {
    const char* fen;
    const char* push;
    const char* ep;   // nullptr: none
    bool capturable;  // their reply list holds an en-passant capture
  };
  const row rows[] = {
      {"4k3/8/8/7p/8/8/P7/4K3 w - - 0 1", "a2a4", "a3", false},  // h5 is a4 - 1
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "a2a4", nullptr, false},
      {"4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", "a3", true},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", "e3", true},
      {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", "e2e4", nullptr, false},  // not beside e4
      {"4k3/8/8/8/8/p7/7P/4K3 w - - 0 1", "h2h4", "h3", false},       // a3 is h4 + 1
      {"4k3/p7/7P/8/8/8/8/4K3 b - - 0 1", "a7a5", "a6", false},       // h6 is a5 - 1
      {"4k3/7p/8/8/P7/8/8/4K3 b - - 0 1", "h7h5", "h6", false},       // a4 is h5 + 1
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "d6", true},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    pos().fifty = 9;
    ASSERT_TRUE(play(rw.push)) << rw.fen;
    EXPECT_EQ(pos().ep_square, rw.ep ? sq(rw.ep) : -1) << rw.fen;
    EXPECT_EQ(pos().hash_key, fresh_hash()) << rw.fen;
    EXPECT_EQ(pos().fifty, 0) << rw.fen;  // a double push is a pawn move
    bool found = false;
    const int n = vesk::r161_173::gen_all(&stack_, pos_.get(), pos().side, 0);
    for (int i = 0; i < n; ++i) found |= vesk::r161_173::is_en_passant(stack_.moves[i].move);
    EXPECT_EQ(found, rw.capturable) << rw.fen;
  }
  EXPECT_EQ(sq("a3"), 40);
}

// The en-passant square's key leaves with it, and a pawn taken en passant
// leaves both keys; unmake brings every field back.
TEST_F(R161MakeUnmake, EnPassantCapture) {
  set("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  const u64 start_key = pos().hash_key;
  ASSERT_TRUE(play("e2e4"));
  ASSERT_TRUE(play("e8d8"));
  EXPECT_EQ(pos().ep_square, -1);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  pos().unmake_move();
  EXPECT_EQ(pos().ep_square, sq("e3"));

  const snapshot before(pos());
  const move_word take = find("d4e3");
  ASSERT_EQ(vesk::r161_173::move_flags(take), 0x15u);
  ASSERT_TRUE(pos().make_move(take));
  EXPECT_EQ(pos().board[sq("e4")], 0);
  EXPECT_EQ(pos().color[sq("e4")], -1);
  EXPECT_EQ(pos().pawn_count[1], 0);
  EXPECT_EQ(pos().material_evaluation[1], 0);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  EXPECT_EQ(pos().pawn_key, fresh_->pawn_key);
  EXPECT_EQ(check_output(), "");
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
  pos().unmake_move();
  EXPECT_EQ(pos().hash_key, start_key);
}

TEST_F(R161MakeUnmake, CastlingAndRights) {
  struct row {
    const char* fen;
    const char* move;
    unsigned rights;  // afterwards
  };
  const row rows[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 2 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", 1 | 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 4 | 8},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 1 | 4},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 1 | 2},
      {"4k3/8/8/8/8/8/5N2/4K2r w K - 0 1", "f2h1", 1},  // a knight taken on h1
  };
  for (const row& rw : rows) {
    set(rw.fen);
    ASSERT_TRUE(play(rw.move)) << rw.fen << " " << rw.move;
    EXPECT_EQ(pos().castle_rights, rw.rights) << rw.fen << " " << rw.move;
    EXPECT_EQ(pos().hash_key, fresh_hash()) << rw.fen << " " << rw.move;
  }

  // Castling moves the rook, sets the castled flag and starts the fifty-move
  // counter again; unmake takes all of it back.
  struct castling {
    const char* fen;
    const char* move;
    const char* rook_from;
    const char* rook_to;
  };
  const castling castlings[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "h1", "f1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "a1", "d1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "h8", "f8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "a8", "d8"},
  };
  for (const castling& c : castlings) {
    set(c.fen);
    const int us = pos().side;
    pos().fifty = 20;
    const snapshot before(pos());
    ASSERT_TRUE(play(c.move)) << c.move;
    EXPECT_EQ(pos().board[sq(c.rook_to)], vesk::core::rook) << c.move;
    EXPECT_EQ(pos().board[sq(c.rook_from)], 0) << c.move;
    EXPECT_EQ(pos().king_square[us], sq(c.move + 2)) << c.move;
    EXPECT_EQ(pos().has_castled[us], 1) << c.move;
    EXPECT_EQ(pos().fifty, 0) << c.move;
    EXPECT_EQ(vesk::r161_173::move_flags(pos().last_move), 0x02u) << c.move;
    EXPECT_EQ(check_output(), "") << c.move;
    pos().unmake_move();
    EXPECT_EQ(before.differences(snapshot(pos())), "") << c.move;
  }
}

TEST_F(R161MakeUnmake, CountersMaterialAndHistory) {
  // The half-move clock counts up on a quiet piece move and comes back at full width.
  set("4k3/8/8/8/8/8/4P3/4K2R w - - 0 1");
  pos().fifty = 130;
  ASSERT_TRUE(play("h1h2"));
  EXPECT_EQ(pos().fifty, 131);
  EXPECT_EQ(pos().ply, 1);
  EXPECT_EQ(pos().search_ply, 1);
  EXPECT_EQ(pos().side, 0);
  EXPECT_EQ(pos().xside, 1);
  const r::ply_record& rec = pos().ply_history[0];
  EXPECT_EQ(rec.move, pos().last_move);
  EXPECT_EQ(rec.fifty, 130);
  EXPECT_EQ(rec.piece, vesk::core::rook);
  EXPECT_EQ(rec.white_material, 650);
  pos().unmake_move();
  EXPECT_EQ(pos().fifty, 130);
  EXPECT_EQ(pos().search_ply, 0);

  // A capture promoting to a knight: material, counts and keys.
  set("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  const snapshot before(pos());
  move_word knight = 0;
  const int n = vesk::r161_173::gen_all(&stack_, pos_.get(), 1, 0);
  for (int i = 0; i < n; ++i)
    if (move_text(stack_.moves[i].move) == "a7b8" && vesk::r161_173::move_promotion(stack_.moves[i].move) == 2)
      knight = stack_.moves[i].move;
  ASSERT_EQ(vesk::r161_173::move_flags(knight), 0x31u);
  ASSERT_TRUE(pos().make_move(knight));
  EXPECT_EQ(pos().board[sq("b8")], vesk::core::knight);
  EXPECT_EQ(pos().material_evaluation[1], 330);
  EXPECT_EQ(pos().material_evaluation[0], 0);
  EXPECT_EQ(pos().white_pieces, 1);
  EXPECT_EQ(pos().black_pieces, 0);
  EXPECT_EQ(pos().pawn_count[1], 0);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  EXPECT_EQ(pos().pawn_key, fresh_->pawn_key);
  EXPECT_EQ(pos().fifty, 0);
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");

  // in_check is left to the search: make keeps it, unmake restores it.
  set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  ASSERT_TRUE(play("h1h8"));
  EXPECT_EQ(pos().in_check, 0);
  pos().in_check = 1;
  ASSERT_TRUE(play("e8d7"));
  pos().unmake_move();
  EXPECT_EQ(pos().in_check, 1);
}

}  // namespace
