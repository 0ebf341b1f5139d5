// Make and unmake of release 1.73: the three pairs (make_move, try_move,
// make_capture) over the 1.77 record with the flags-byte word.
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
#include "releases/r173/binding.h"
#include "releases/r173/chess.h"
#include "releases/r173/config.h"
#include "releases/r161_173/move.h"
#include "releases/r173/position.h"

namespace {

namespace r = vesk::r173;
using vesk::core::set_mask;
using vesk::core::u32;
using vesk::core::u64;
using vesk::core::zobrist_castle_ep;
using r::make_move_word;
using r::move_word;

// Needs a name of at least two characters, file then rank. Squares count from a8 = 0 along the
// ranks, so e1 is 60 and h5 (31) and a4 (32) are neighbours by number.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }
// The masks keep the table lookups in range for words whose squares lie off the board: a
// from-square of 64 prints as a8. The promotion letter is picked by piece number, 4 giving r and 5
// giving q, so find() needs "b7c8r" rather than "b7c8" to name a promotion.
std::string text(move_word m) {
  std::string t = std::string(vesk::core::square_names[r::move_from(m) & 63]) +
                  vesk::core::square_names[r::move_to(m) & 63];
  if (r::is_promotion(m)) t.push_back(" pnbrqk"[r::move_promotion(m) & 7]);
  return t;
}

// --- what a position holds -------------------------------------------------

// Every field, and the undo record of the last move made.
using snapshot = vesk::testing::position_snapshot<r::position>;

// Unsigned, so that it compares with and assigns to the position's ply without a sign change.
u32 r185_history_limit() { return static_cast<u32>(vesk::r161_185::history_limit); }

// Set-up shared by the walk and the single-move tests. It runs once per suite, not per test, so a
// test that changes a configured value has to put it back itself.
class R173Board {
 protected:
  static void init() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
    r::set_ini_defaults();
  }
};

// --- the walk over every node ----------------------------------------------

// Makes and takes back every generated move `depth` plies deep with each
// pair.  At every node: a refused move leaves no trace; make_move's keys
// are those of a fresh set-up of the position reached; check_board prints
// nothing; try_move takes the same moves and reaches the same board with
// the keys, counter and last move of before; make_capture takes the same
// captures and promotions, keeps pawn_key and the material as make_move
// does, and hash_key loses only the en-passant term; every take-back gives
// back every field.
class checked_walk {
 public:
  // A refused FEN does not stop the constructor. The reason waits in error_ and run() returns it
  // without walking.
  explicit checked_walk(const std::string& fen) {
    ok_ = pos_->set_board(fen.c_str());
    if (!ok_) error_ = "refused: " + fen;
  }
  // The capture stays open for the whole walk, so anything printed at any depth turns into an
  // error even when each comparison passed. An error from step() is more precise and takes
  // precedence over printed text. An empty string means success.
  std::string run(int depth) {
    vesk::platform::output_capture cap;
    if (ok_) step(depth, 0);
    if (error_.empty() && !cap.out.empty()) error_ = "printed: " + cap.out;
    return error_;
  }
  // Counts the moves make_move accepted at every depth, not only the leaves. The test wants it
  // above 0, so that a walk that generated nothing cannot pass.
  std::uint64_t nodes = 0;

 private:
  // Returns false so that a check can record its error and leave step() in one statement. The FEN
  // is the position at the time of the call: for checks made before the take-back it already
  // contains the move.
  bool fail(const std::string& what, move_word m) {
    error_ = what + " after " + text(m) + " in " + pos_->fen();
    return false;
  }

  // Walks the list of one ply and calls itself for the next. Both plies share one stack, and the
  // list is read again by index after the deeper call returns, so generating at ply + 1 must leave
  // the list of this ply intact. On false the moves made so far stay on the board, which is why a
  // failed walk is not continued.
  bool step(int depth, int ply) {
    r::position& p = *pos_;
    // The generator also lists moves that leave the king in check. make_move sorts them out below,
    // and its answer is the reference for the other two pairs.
    const int n = r::gen_all(&stack_, &p, static_cast<int>(p.side), ply);
    for (int i = 0; i < n; ++i) {
      const move_word m = stack_.moves[stack_.first(ply) + i].move;
      // Taken before any of the three pairs runs. Each pair must bring the position back to this
      // state, since the next one starts from it.
      const snapshot before(p);
      const u64 key_before = p.hash_key;
      const int ep_before = p.ep_square;

      const bool tried = p.try_move(m);
      // Only an accepted move is taken back. A refused one has nothing to undo, and an extra undo
      // would take back the move that led to this node.
      if (tried) {
        made_ = snapshot(p);
        p.undo_try_move();
      }
      // Runs for accepted and refused moves alike, so one comparison covers both the take-back and
      // the refusal without a trace.
      if (!before.differences(snapshot(p)).empty())
        return fail("try_move and back changed " + before.differences(snapshot(p)), m);

      bool captured = false;
      // Holds the position before the move until make_capture succeeds. It is compared further
      // down only for captures and promotions, and there a refusal is reported before its content
      // matters.
      snapshot after_capture(p);
      if (r::is_capture(m) || r::is_promotion(m)) {
        captured = p.make_capture(m);
        if (captured) {
          after_capture = snapshot(p);
          fresh_->set_board_unchecked(p.fen().c_str());
          // Only pawn_key can be compared with the fresh set-up here: make_capture does not carry
          // the moved pieces or the side to move into hash_key.
          if (p.pawn_key != fresh_->pawn_key) return fail("make_capture pawn_key", m);
          // The expected key is built from the values saved before the move: without an en-passant
          // square it is unchanged, with one on e3 it differs by exactly the term of e3.
          if (p.hash_key != (key_before ^ (ep_before >= 0 ? zobrist_castle_ep[ep_before] : 0)))
            return fail("make_capture hash_key", m);
          if (p.ep_square != -1 || p.fifty != 0) return fail("make_capture ep or fifty", m);
          p.unmake_move();
        }
        if (!before.differences(snapshot(p)).empty())
          return fail("make_capture and back changed " + before.differences(snapshot(p)), m);
      }

      // A refusal by make_move must be shared by the other two pairs. The branch ends with
      // continue because no move is on the board, so there is nothing to take back.
      if (!p.make_move(m)) {
        if (tried) return fail("try_move takes what make_move refuses", m);
        if (captured) return fail("make_capture takes what make_move refuses", m);
        const std::string d = before.differences(snapshot(p));
        if (!d.empty()) return fail("refused move changed " + d, m);
        continue;
      }
      ++nodes;
      if (!tried) return fail("make_move takes what try_move refuses", m);
      const snapshot made(p);
      // The fields try_move leaves as they were. They are excluded here and checked for make_move
      // on their own below.
      const std::string keys_and_clock = "hash_key pawn_key fifty last_move";
      const std::string d = made.differences(made_, keys_and_clock);
      if (!d.empty()) return fail("try_move reached another position: " + d, m);
      if (r::is_capture(m) || r::is_promotion(m)) {
        // castle_rights joins the excluded fields because make_capture keeps the rights even when
        // a rook is taken in its corner. Testing captured as well catches a legal capture that
        // make_capture refuses.
        const std::string dc = made.differences(after_capture, keys_and_clock + " castle_rights");
        if (!captured || !dc.empty()) return fail("make_capture reached another position: " + dc, m);
      }
      fresh_->set_board_unchecked(p.fen().c_str());
      // Compares the key updated move by move with one computed from nothing but the FEN, so a
      // term forgotten or applied twice shows at the first move that causes it.
      if (p.hash_key != fresh_->hash_key) return fail("hash_key", m);
      if (p.pawn_key != fresh_->pawn_key) return fail("pawn_key", m);
      if (p.check_board() != 0) return fail("check_board", m);
      // The combined sets repeat what the rook, bishop and queen sets already say. A move that
      // updates one copy and not the other would leave the two disagreeing, so they are compared
      // after each move made.
      if (p.white_rooks_queens != (p.white_rooks | p.white_queens) ||
          p.white_bishops_queens != (p.white_bishops | p.white_queens) ||
          p.black_rooks_queens != (p.black_rooks | p.black_queens) ||
          p.black_bishops_queens != (p.black_bishops | p.black_queens))
        return fail("combined sets", m);
      if (p.last_move != m) return fail("last_move", m);
      // Goes deeper while the move is still on the board. The comparison after unmake_move
      // therefore covers the whole subtree as well as this one move.
      if (depth > 1 && !step(depth - 1, ply + 1)) return false;
      p.unmake_move();
      const std::string diff = before.differences(snapshot(p));
      if (!diff.empty()) return fail("unmake left " + diff, m);
    }
    return true;
  }

  // Must stay declared before made_, which is initialised from *pos_; members are built in the
  // order of declaration.
  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  std::unique_ptr<r::position> fresh_ = std::make_unique<r::position>();
  vesk::r161_194a::move_stack stack_{vesk::r161_194a::engine_stack_capacity};
  snapshot made_{*pos_};
  bool ok_ = false;
  std::string error_;
};

// A type of this namespace around the shared perft case, so that GoogleTest finds the PrintTo
// below by its argument and prints the case's name instead of its bytes.
struct walk_case {
  vesk::testing::perft_case c;
};
void PrintTo(const walk_case& w, std::ostream* os) { *os << w.c.name; }

class R173DepthThreeWalk : public ::testing::TestWithParam<walk_case>, R173Board {
 protected:
  static void SetUpTestSuite() { init(); }
};

TEST_P(R173DepthThreeWalk, KeysOfAFreshSetUpAndEveryFieldBack) {
  const auto& c = GetParam().c;
  checked_walk walk(c.fen);
  // Three plies at most: a case listed with depth 2 is walked two deep, one with depth 5 only
  // three.
  EXPECT_EQ(walk.run(c.depth < 3 ? c.depth : 3), "");
  EXPECT_GT(walk.nodes, 0u);
}

std::vector<walk_case> walk_cases() {
  std::vector<walk_case> out;
  for (const auto& c : vesk::testing::perft_cases()) out.push_back({c});
  return out;
}
// GoogleTest builds the test names from this, so the case names must be unique and made of
// letters, digits and underscores.
std::string walk_name(const ::testing::TestParamInfo<walk_case>& info) { return info.param.c.name; }
INSTANTIATE_TEST_SUITE_P(R173, R173DepthThreeWalk, ::testing::ValuesIn(walk_cases()), walk_name);

// --- single moves ------------------------------------------------------------

class R173Make : public ::testing::Test, R173Board {
 protected:
  static void SetUpTestSuite() { init(); }

  r::position& pos() { return *pos_; }
  // A failed assertion here leaves only this helper, not the test that called it.
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }
  // The generated move the coordinate text names, or 0.
  move_word find(const std::string& t) {
    // Generates at ply 0, so the list starts at index 0. Being found does not mean being legal:
    // castling without the right is generated too, and the refusal tests depend on that.
    const int n = r::gen_all(&stack_, pos_.get(), static_cast<int>(pos().side), 0);
    for (int i = 0; i < n; ++i)
      if (text(stack_.moves[i].move) == t) return stack_.moves[i].move;
    return 0;
  }
  // False both when the move is not generated and when make_move refuses it. On true the move
  // stays on the board.
  bool play(const std::string& t) {
    const move_word m = find(t);
    return m != 0 && pos().make_move(m);
  }
  // Sets the current FEN up in the second position and leaves pos() alone, so it can be called in
  // the middle of a line of moves.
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

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
  std::unique_ptr<r::position> fresh_ = std::make_unique<r::position>();
  vesk::r161_194a::move_stack stack_{vesk::r161_194a::engine_stack_capacity};
};

TEST_F(R173Make, RefusedWordsLeaveNoTrace) {
  struct row {
    const char* what;
    const char* fen;
    move_word word;    // 0 with a text: the generated move of that text
    const char* text;
    bool castled_already = false;
  };
  const char* const start = vesk::core::start_fen;
  const char* const corners = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const auto w = [](const char* from, const char* to, u32 flags, u32 promotion = 0) {
    return make_move_word(static_cast<u32>(sq(from)), static_cast<u32>(sq(to)), flags, promotion);
  };
  // The rows with a word are built by hand and break the rules of the word itself, such as a wrong
  // flag, square or promotion piece. The rows with a text are words the generator does produce,
  // refused because of the king, the castling rights or has_castled.
  const row rows[] = {
      {"move 0", start, 0, nullptr},
      {"empty from-square", start, w("e3", "e4", 0x10), nullptr},
      {"their piece", start, w("e7", "e5", 0x08), nullptr},
      {"from-square off the board", start, make_move_word(64, 36, 0x10, 0), nullptr},
      {"to-square off the board", start, make_move_word(52, 200, 0x10, 0), nullptr},
      {"capture flag onto an empty square", start, w("e2", "e3", 0x11), nullptr},
      {"quiet word onto their piece", "4k3/8/8/8/8/4p3/3P4/4K3 w - - 0 1", w("d2", "e3", 0x10),
       nullptr},
      {"onto an own piece", start, w("g1", "e2", 0x00), nullptr},
      {"taking the king", "4k3/8/8/8/8/8/8/4RK2 w - - 0 1", w("e1", "e8", 0x01), nullptr},
      {"a knight promoting", "4k3/1N6/8/8/8/8/8/4K3 w - - 0 1", w("b7", "b8", 0x20, 5), nullptr},
      {"a pawn promoting to a king", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", w("b7", "b8", 0x30, 6),
       nullptr},
      {"two files without the castling flag", corners, w("e1", "g1", 0x00), nullptr},
      {"castling flag on another king move", corners, w("e1", "f1", 0x02), nullptr},
      {"castling without a rook in the corner", "4k3/8/8/8/8/8/8/4K2N w K - 0 1",
       w("e1", "g1", 0x02), nullptr},
      {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", 0, "e1g1"},
      {"castling through their bishop", "r3k2r/8/8/8/8/8/8/R3Kb1R w KQkq - 0 1", 0, "e1g1"},
      {"castling across an attacked square", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", 0, "e1g1"},
      {"castling out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", 0, "e1c1"},
      {"castling into check", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", 0, "e1g1"},
      {"Black castling across an attacked square", "r3k2r/3R4/8/8/8/8/8/4K3 b kq - 0 1", 0,
       "e8c8"},
      {"castling a second time", corners, 0, "e1g1", true},
      {"a pinned piece", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 0, "e2c3"},
      {"the king into check", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 0, "e1d1"},
      {"en passant that uncovers the king", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 0, "b5c6"},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    // The four rights stay set, so has_castled alone is the reason for the refusal. It is set
    // before the snapshot and so belongs to the state that must survive.
    if (rw.castled_already) pos().has_castled[pos().side] = 1;
    const move_word m = rw.text ? find(rw.text) : rw.word;
    if (rw.text) {
      ASSERT_NE(m, 0u) << rw.what << ": not generated";
    }
    const snapshot before(pos());
    EXPECT_FALSE(pos().make_move(m)) << rw.what;
    EXPECT_EQ(before.differences(snapshot(pos())), "") << rw.what;
    EXPECT_FALSE(pos().try_move(m)) << rw.what;
    EXPECT_EQ(before.differences(snapshot(pos())), "") << rw.what;
    EXPECT_FALSE(pos().make_capture(m)) << rw.what;
    EXPECT_EQ(before.differences(snapshot(pos())), "") << rw.what;
    EXPECT_EQ(check_output(), "") << rw.what;
  }

  // Long castling with only b1 attacked is legal: the king does not pass b1.
  set("r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1");
  EXPECT_TRUE(play("e1c1"));
}

TEST_F(R173Make, HistoryRefusesMovesNearItsEnd) {
  set(vesk::core::start_fen);
  const move_word e2e4 = find("e2e4");
  // Only the counter is raised, with no moves behind it. The word was looked up before, while the
  // position was still an ordinary one.
  pos().ply = r185_history_limit();
  EXPECT_FALSE(pos().make_move(e2e4));
  EXPECT_FALSE(pos().try_move(e2e4));
  EXPECT_EQ(pos().ply, r185_history_limit());
  // The exact edge: at the limit both pairs refuse, one below it make_move still accepts and the
  // take-back returns to the same ply.
  pos().ply = r185_history_limit() - 1;
  ASSERT_TRUE(pos().make_move(e2e4));
  pos().unmake_move();
  EXPECT_EQ(pos().ply, r185_history_limit() - 1);

  // Taking back with nothing made changes nothing.
  set(vesk::core::start_fen);
  const snapshot before(pos());
  pos().unmake_move();
  pos().undo_try_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
}

TEST_F(R173Make, HalfMoveCounterAndLastMove) {
  set(vesk::core::start_fen);
  ASSERT_TRUE(play("e2e4"));
  EXPECT_EQ(pos().ep_square, -1);  // no black pawn on d4 or f4
  EXPECT_EQ(pos().fifty, 0u);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  ASSERT_TRUE(play("g8f6"));
  EXPECT_EQ(pos().fifty, 1u);
  EXPECT_EQ(text(pos().last_move), "g8f6");
  pos().unmake_move();
  EXPECT_EQ(text(pos().last_move), "e2e4");

  // Full width, and castling resets the counter.
  set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  // Above 127, so a counter squeezed into seven bits on the way through make or unmake would come
  // back wrong.
  pos().fifty = 130;
  ASSERT_TRUE(play("h1h2"));
  EXPECT_EQ(pos().fifty, 131u);
  EXPECT_EQ(pos().search_ply, 1u);
  pos().unmake_move();
  EXPECT_EQ(pos().fifty, 130u);
  EXPECT_EQ(pos().search_ply, 0u);
  ASSERT_TRUE(play("e1g1"));
  EXPECT_EQ(pos().fifty, 0u);
}

// A double push leaves an en-passant square when their pawn stands on the
// destination's square number - 1 or + 1 (across the board's edge too),
// keyed as a fresh set-up keys it; the square is found by the board, so the
// plain pawn-move word that a SAN reader builds for e2-e4 finds it too.
TEST_F(R173Make, EnPassantSquareAndCapture) {
  struct row {
    const char* fen;
    move_word push;
    const char* ep;  // nullptr: none
  };
  const auto w = [](const char* from, const char* to, u32 flags) {
    return make_move_word(static_cast<u32>(sq(from)), static_cast<u32>(sq(to)), flags, 0);
  };
  // In the first row e4 is 36 and the black pawn on d4 is 35, so e3 becomes the en-passant square.
  // A pawn on d3 (43) is not beside e4 and leaves none. The second row makes the same push without
  // the 0x08 flag and must give the same result.
  const row rows[] = {
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", w("e2", "e4", 0x08), "e3"},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", w("e2", "e4", 0x10), "e3"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", w("e2", "e4", 0x08), nullptr},
      {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", w("e2", "e4", 0x08), nullptr},
      {"4k3/8/8/7p/8/8/P7/4K3 w - - 0 1", w("a2", "a4", 0x08), "a3"},  // h5 is a4 - 1
      {"4k3/7p/8/8/P7/8/8/4K3 b - - 0 1", w("h7", "h5", 0x08), "h6"},  // a4 is h5 + 1
  };
  for (const row& rw : rows) {
    set(rw.fen);
    ASSERT_TRUE(pos().make_move(rw.push)) << rw.fen;
    EXPECT_EQ(pos().ep_square, rw.ep ? sq(rw.ep) : -1) << rw.fen;
    EXPECT_EQ(pos().hash_key, fresh_hash()) << rw.fen;
  }

  // The next move takes the square and its key away.
  set("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  ASSERT_TRUE(play("e2e4"));
  const u64 after_push = pos().hash_key;
  ASSERT_TRUE(play("e8d8"));
  EXPECT_EQ(pos().ep_square, -1);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  pos().unmake_move();
  EXPECT_EQ(pos().hash_key, after_push);

  // En passant: the pawn behind the to-square goes, with its material, count and keys.
  const snapshot before(pos());
  const move_word take = find("d4e3");
  // 0x15 is the pawn-move bit 0x10 and the capture bit 0x01 of the words above, together with
  // 0x04.
  ASSERT_EQ(r::move_flags(take), 0x15u);
  ASSERT_TRUE(pos().make_move(take));
  // The captured pawn stands on e4 (36), eight below the to-square e3 (44), so clearing the
  // to-square alone would leave it on the board.
  EXPECT_EQ(pos().board[sq("e4")], 0);
  // The board holds the kind of piece without its colour: this black pawn reads the same as a
  // white one.
  EXPECT_EQ(pos().board[sq("e3")], vesk::core::pawn);
  EXPECT_EQ(pos().pawn_count[1], 0);
  EXPECT_EQ(pos().material_evaluation[1], 0);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  EXPECT_EQ(pos().pawn_key, fresh_pawn_key());
  EXPECT_EQ(check_output(), "");
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
}

TEST_F(R173Make, CastlingRightsByTheSquaresAMoveTouches) {
  struct row {
    const char* fen;
    const char* move;
    unsigned rights;  // afterwards
  };
  const char* const corners_w = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* const corners_b = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
  // The rights are bits: 1 and 2 for White's king and queen side, 4 and 8 for Black's. From 15,
  // h1h8 touches h1 and h8 and loses 1 and 4, leaving 2 | 8 = 10.
  const row rows[] = {
      {corners_w, "h1h8", 2 | 8},  // leaves h1, takes on h8
      {corners_w, "a1a2", 1 | 4 | 8},
      {corners_w, "e1f1", 4 | 8},
      {corners_w, "e1g1", 4 | 8},
      {corners_w, "e1c1", 4 | 8},
      {corners_b, "a8a1", 1 | 4},
      {corners_b, "e8c8", 1 | 2},
      {corners_b, "e8g8", 1 | 2},
      // Any piece reaching h1 gives its right up, whoever's the rook was.
      {"4k3/8/8/8/8/8/5N2/4K2r w K - 0 1", "f2h1", 0},
  };
  for (const row& rw : rows) {
    set(rw.fen);
    ASSERT_TRUE(play(rw.move)) << rw.fen << " " << rw.move;
    EXPECT_EQ(pos().castle_rights, rw.rights) << rw.fen << " " << rw.move;
    EXPECT_EQ(pos().hash_key, fresh_hash()) << rw.fen << " " << rw.move;
  }

  // O-O: king and rook move, the side has castled, the rights go with their keys.
  set(corners_w);
  const snapshot before(pos());
  ASSERT_TRUE(play("e1g1"));
  EXPECT_EQ(pos().board[sq("f1")], vesk::core::rook);
  EXPECT_EQ(pos().board[sq("h1")], 0);
  EXPECT_EQ(pos().king_square[1], sq("g1"));
  EXPECT_EQ(pos().has_castled[1], 1u);
  // The rook has to move in the combined set too, from h1 to f1; the rook on a1 is untouched.
  EXPECT_EQ(pos().white_rooks_queens, set_mask[sq("a1")] | set_mask[sq("f1")]);
  // Read from the low byte up: 0x3C is 60 (e1), 0x3E is 62 (g1) and 0x02 is the castling flag.
  EXPECT_EQ(pos().last_move, 0x00023E3Cu);
  EXPECT_EQ(check_output(), "");
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
}

TEST_F(R173Make, PromotionMaterialAndKeys) {
  set("2b1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const snapshot before(pos());
  const int white = pos().material_evaluation[1], black = pos().material_evaluation[0];
  ASSERT_TRUE(play("b7c8r"));
  // The pawn's 100 goes and the rook's 500 comes, so White gains 400, while Black loses the
  // bishop's 325 on the same move.
  EXPECT_EQ(pos().material_evaluation[1], white + 500 - 100);
  EXPECT_EQ(pos().material_evaluation[0], black - 325);
  // The piece counters leave out kings and pawns: White has just the new rook, and Black has
  // nothing once the bishop is gone.
  EXPECT_EQ(pos().white_pieces, 1);
  EXPECT_EQ(pos().black_pieces, 0);
  EXPECT_EQ(pos().pawn_count[1], 0);
  EXPECT_EQ(pos().white_rooks_queens, set_mask[sq("c8")]);
  EXPECT_EQ(pos().black_bishops_queens, 0u);
  EXPECT_EQ(pos().hash_key, fresh_hash());
  // With the last pawn gone the key is back to 0, although both kings are still on the board.
  EXPECT_EQ(pos().pawn_key, 0u);
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
}

// try_move keeps the keys, the counter and the last move; make_capture keeps
// the rights and hash_key but for the en-passant term, and sets the counter to 0.
TEST_F(R173Make, TheLighterPairsLeaveWhatTheyDoNotKeep) {
  set("r3k2r/8/8/8/3p4/8/4P3/R3K2R w KQkq - 7 1");
  // Set by hand so that a counter that is kept (7) can be told from one that is reset (0).
  pos().fifty = 7;
  const snapshot before(pos());
  const u64 key = pos().hash_key;
  ASSERT_TRUE(pos().try_move(find("e2e4")));
  EXPECT_EQ(pos().ep_square, sq("e3"));
  EXPECT_EQ(pos().hash_key, key);
  EXPECT_EQ(pos().fifty, 7u);
  EXPECT_EQ(pos().last_move, 0u);
  // The side does change: 0 is Black to move, although the kept hash_key still belongs to White's
  // turn. A caller must not look the position up by that key.
  EXPECT_EQ(pos().side, 0u);
  pos().undo_try_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
  ASSERT_TRUE(pos().try_move(find("h1h8")));
  EXPECT_EQ(pos().castle_rights, 2u | 8u);
  EXPECT_EQ(pos().hash_key, key);
  pos().undo_try_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");

  // A rook taken in its corner: make_capture keeps the rights and the key.
  ASSERT_TRUE(pos().make_capture(find("h1h8")));
  // The right for h8 survives with its rook gone, so castle_rights must not be relied on between
  // make_capture and unmake_move.
  EXPECT_EQ(pos().castle_rights, 15u);
  EXPECT_EQ(pos().hash_key, key);
  EXPECT_EQ(pos().fifty, 0u);
  // Black began with two rooks and a pawn, 1100; the rook taken on h8 leaves 600.
  EXPECT_EQ(pos().material_evaluation[0], 500 + 100);
  EXPECT_EQ(pos().last_move, 0u);
  pos().unmake_move();
  EXPECT_EQ(before.differences(snapshot(pos())), "");
  EXPECT_FALSE(pos().make_capture(find("e2e3")));  // not a capture

  // En passant: the pawn goes from pawn_key, the square's key from hash_key.
  ASSERT_TRUE(play("e2e4"));
  const u64 with_ep = pos().hash_key;
  ASSERT_TRUE(pos().make_capture(find("d4e3")));
  // Starts from the key after e2e4, which includes the term of e3. Removing that term is the only
  // change, so the key does not describe the position after the capture.
  EXPECT_EQ(pos().hash_key, with_ep ^ zobrist_castle_ep[sq("e3")]);
  EXPECT_EQ(pos().pawn_key, fresh_pawn_key());
  EXPECT_EQ(pos().ep_square, -1);
  EXPECT_EQ(pos().pawn_count[1], 0);
  pos().unmake_move();
  EXPECT_EQ(pos().hash_key, with_ep);
  EXPECT_EQ(pos().board[sq("e4")], vesk::core::pawn);
}

// --- the engine object -------------------------------------------------------

TEST_F(R173Make, EngineObjectListsItsLegalMoves) {
  auto e = std::make_unique<r::chess>();
  EXPECT_EQ(e->stack->top, 0);
  EXPECT_EQ(e->stack->list_idx[0], 0);
  // The ray between two squares includes the far one, here h1.
  EXPECT_EQ(e->ray_between(sq("a1"), sq("h1")) & set_mask[sq("h1")], set_mask[sq("h1")]);
  struct row {
    const char* fen;
    int legal;
  };
  // In the last row the rook on h1 checks along the first rank. d1 stays on its line once the king
  // steps off e1, f1 is attacked directly and castling out of check is not allowed, which leaves
  // the three squares of the second rank.
  const row rows[] = {
      {vesk::core::start_fen, 20},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 48},
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 0},  // mated
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},  // stalemate
      {"4k3/8/8/8/8/8/8/R3K2r w Q - 0 1", 3},  // in check: d2, e2, f2
  };
  for (const row& rw : rows) {
    ASSERT_TRUE(e->pos->set_board(rw.fen)) << rw.fen;
    e->stack->reset_stack();
    // collect_legal_moves works on the list at ply 0, so the moves have to be generated first, on
    // a stack reset from the row before.
    r::gen_all(e->stack, e->pos, static_cast<int>(e->pos->side), 0);
    EXPECT_EQ(e->collect_legal_moves(e->pos, 0), rw.legal) << rw.fen;
  }
}

// The exchange evaluation over 1.73's board and piece values.
TEST_F(R173Make, StaticExchangeWithThePieceValues) {
  auto e = std::make_unique<r::chess>();
  struct row {
    const char* what;
    const char* fen;
    const char* from;
    const char* to;
    int value;
  };
  // Values are from the side that captures first. In the second row the queen wins 100 and is lost
  // for 975, giving -875. In the last one White wins a rook, loses one and wins another through
  // the rook on d1: 500 - 500 + 500.
  const row rows[] = {
      {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 975},
      {"queen takes a pawn a pawn defends", "4k3/2p5/3p4/8/8/8/3Q4/4K3 w - - 0 1", "d2", "d6", 100 - 975},
      {"rook takes rook, retaken", "3rk3/3r4/8/8/8/8/3R4/4K3 w - - 0 1", "d2", "d7", 0},
      {"a rook behind the rook counts (x-ray)", "3r3k/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2", "d7", 500},
  };
  for (const row& rw : rows) {
    ASSERT_TRUE(e->pos->set_board(rw.fen)) << rw.what;
    EXPECT_EQ(r::static_exchange(*e, sq(rw.from), sq(rw.to)), rw.value) << rw.what;
  }
  // Shows that the exchange reads the configured values at the time of the call: the same capture
  // now gives 120 - 975 = -855.
  r::piece_value[vesk::core::pawn] = 120;
  ASSERT_TRUE(e->pos->set_board(rows[1].fen));
  EXPECT_EQ(r::static_exchange(*e, sq("d2"), sq("d6")), 120 - 975);
  // The values are shared by the whole suite and set only once at its start, so the changed pawn
  // value would otherwise reach later tests.
  r::set_ini_defaults();
}

}  // namespace
