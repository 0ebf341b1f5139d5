// Move text, SAN, playing moves from text, repetition and game end (release 2.00).
#include <gtest/gtest.h>

#include "releases/r200/gameend.h"
#include "board_test_util.h"
#include "platform/output.h"
#include "releases/r200/chess.h"

using namespace vesk::r200;
using vesk::testing::play_moves;
using vesk::testing::sq;

namespace {

// Fixture for tests that need a board. gtest builds a new object for each TEST_F, so no test sees
// the position another one left, while the board tables are filled once per suite, before the
// first engine is constructed.
class Notation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::testing::init_board_tables(); }
  chess engine;
  position& pos() { return *engine.pos; }
  void set(const char* fen) { ASSERT_TRUE(engine.pos->set_board(fen)) << fen; }
};

// The check is on form alone: "a1h8n" passes although no pawn can make that move. The whole string
// has to match, so a trailing space or a second promotion letter fails. The promotion letter may
// be of either case, but not a king.
TEST(MoveText, CoordinateTextTest) {
  struct row {
    const char* text;
    bool ok;
  } rows[] = {{"e2e4", true},  {"e7e8Q", true}, {"a1h8n", true}, {"e7e8k", false},
              {"e2e4 ", false}, {"e2e", false},  {"i2e4", false}, {"e0e4", false},
              {"e2e9", false},  {"", false},     {"e2e4qq", false}};
  for (const auto& r : rows) EXPECT_EQ(is_move_text(r.text), r.ok) << '"' << r.text << '"';
  EXPECT_FALSE(is_move_text(nullptr));
  char buf[8];
  move2str(encode_move(sq("e7"), sq("e8"), 0, queen, pawn), buf);
  EXPECT_STREQ(buf, "e7e8q");
  // The arguments are from, to, captured piece, promotion and moving piece. The captured rook
  // leaves no trace in the text, and the longest text, five characters and the terminator, fits
  // the 8 bytes.
  move2str(encode_move(sq("b2"), sq("a1"), rook, knight, pawn), buf);
  EXPECT_STREQ(buf, "b2a1n");
  move2str(encode_move(sq("g1"), sq("f3"), 0, 0, knight), buf);
  EXPECT_STREQ(buf, "g1f3");
}

TEST_F(Notation, PlayFromCoordinateText) {
  set("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  undo_record u{};
  // Without a promotion letter the pawn becomes a queen. The word returned is also the one stored
  // in the undo record.
  const move_word m = engine.play("e7e8", &u);
  EXPECT_EQ(move_promotion(m), queen);
  EXPECT_EQ(u.move, m);
  set("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  {
    vesk::platform::output_capture cap;
    // A bad promotion letter must leave the board alone: the "e7e8N" below is played without a new
    // set-up.
    EXPECT_EQ(engine.play("e7e8x"), 0u);
    EXPECT_EQ(cap.out, "play: illegal promotion\n");
  }
  EXPECT_EQ(move_promotion(engine.play("e7e8N")), knight);
  set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  const u64 key = pos().hash_key;
  EXPECT_EQ(engine.play("e1g1"), 0u);
  EXPECT_EQ(pos().hash_key, key);
  for (const char* junk : {"", "e2", "e2e4e5", "z9z9", "e1e1"}) EXPECT_EQ(engine.play(junk), 0u) << junk;
  EXPECT_EQ(engine.play(nullptr), 0u);
  EXPECT_EQ(pos().hash_key, key);
}

TEST(Castling, TextForms) {
  // The second argument is the side, 1 for White and 0 for Black. Squares count from a8 = 0 to h1
  // = 63, so 60 to 62 is e1 to g1 and 4 to 2 is e8 to c8.
  EXPECT_EQ(parse_castling("O-O", 1), encode_move(60, 62, 0, 0, king));
  EXPECT_EQ(parse_castling("O-O-O", 1), encode_move(60, 58, 0, 0, king));
  EXPECT_EQ(parse_castling("O-O", 0), encode_move(4, 6, 0, 0, king));
  EXPECT_EQ(parse_castling("O-O-O", 0), encode_move(4, 2, 0, 0, king));
  // Only the exact spelling counts here. The SAN reader accepts "o-o+" in the next test, so that
  // tolerance does not come from this function.
  EXPECT_EQ(parse_castling("O-O+", 1), 0u);
  EXPECT_EQ(parse_castling("o-o", 1), 0u);
}

TEST_F(Notation, SanReader) {
  struct row {
    const char* fen;
    const char* san;
    const char* want;  // coordinate text, or "" for no move
  } rows[] = {
      // Disambiguation by file; ambiguous without it.
      {"r3k3/8/5n2/8/8/8/8/1n2K3 b - - 0 1", "Nbd2", "b1d2"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nbd7", "b8d7"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nd7", ""},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nfd7", "f6d7"},
      // One of the two knights pinned: the other is meant.
      {"1n1k4/8/5n2/8/7B/8/8/4K3 b - - 0 1", "Nd7", "b8d7"},
      {"1n1k4/8/5n2/8/7B/8/8/4K3 b - - 0 1", "Nfd7", ""},
      // By rank, by from-square.
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "R5a3", "a5a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "R1a3", "a1a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "Ra3", ""},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Ng1-f3", "g1f3"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Ng1xf3", "g1f3"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Nf3+", "g1f3"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "  Nf3!?", "g1f3"},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Nf4", ""},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Zf3", ""},
      // Castling in its spellings; 0-0 does not start with a letter.
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "o-o+", "e1g1"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O", "e1g1"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "0-0", ""},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "O-O", ""},  // no right: not a legal move
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "O-O-O", "e8c8"},
      // Pawns: pushes, double pushes, captures, en passant, promotions.
      {vesk::core::start_fen, "e4", "e2e4"},
      {vesk::core::start_fen, "e3", "e2e3"},
      {vesk::core::start_fen, "e2-e4", "e2e4"},
      {vesk::core::start_fen, "e5", ""},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4d5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4xd5", "e4d5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "fxd5", ""},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "exd6", ""},
      {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", "gxh3", "g4h3"},
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q", "e7e8q"},
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8Q", "e7e8q"},
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=N+", "e7e8n"},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=R", "e7d8r"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Ke9", ""},
  };
  for (const auto& r : rows) {
    set(r.fen);
    const u64 key = pos().hash_key;
    // Reading SAN must not change the position, whether or not a move is found, hence the key
    // compared below.
    const move_word m = engine.san_to_move(r.san);
    EXPECT_EQ(m ? move_text(m) : std::string(), r.want) << r.fen << "  " << r.san;
    EXPECT_EQ(pos().hash_key, key);
    if (m) {
      // The word is exactly the generated one (captured field included).
      move_list l;
      gen_all(&pos(), &l);
      // The text compared above does not show the captured field. "Ng1xf3" goes to an empty
      // square, so its word has to be the generated quiet move in spite of the x.
      EXPECT_NE(std::find(l.move, l.move + l.count, m), l.move + l.count) << r.san;
    }
  }
  EXPECT_EQ(move_captured(san_to_move(&pos(), "Ke2")), 0);
}

TEST_F(Notation, RepetitionCount) {
  set(vesk::core::start_fen);
  // Both knights go out and back, so four plies restore the same board with the same side to move.
  const std::vector<std::string> dance = {"g1f3", "g8f6", "f3g1", "f6g8"};
  ASSERT_TRUE(play_moves(pos(), dance));
  // The count is of earlier occurrences, without the present one: 1 after one round, and 2 after
  // the second, which is the third occurrence and a draw.
  EXPECT_EQ(repetition_count(&pos()), 1);
  EXPECT_FALSE(engine.check_game_end());
  ASSERT_TRUE(play_moves(pos(), dance));
  EXPECT_EQ(repetition_count(&pos()), 2);
  vesk::platform::output_capture cap;
  EXPECT_TRUE(engine.check_game_end());
  EXPECT_EQ(cap.out, "1/2-1/2 {Vesk: draw by 3-fold repetition}\n");
  // A pawn move cuts the history; a set-up forgets it.
  set(vesk::core::start_fen);
  ASSERT_TRUE(play_moves(pos(), {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "e7e5"}));
  ASSERT_TRUE(play_moves(pos(), dance));
  // The round returns once to the board after e7e5. The two visits to the starting position do not
  // add to it.
  EXPECT_EQ(repetition_count(&pos()), 1);
  set(vesk::core::start_fen);
  EXPECT_EQ(repetition_count(&pos()), 0);
}

TEST_F(Notation, GameEndLines) {
  struct row {
    const char* fen;
    const char* text;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4KNN1 w - - 0 1", ""},  // mate is still possible
      {"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", "1/2-1/2 {Vesk: insufficient material}\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "1/2-1/2 {Vesk: insufficient material}\n"},
      {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/3NKB2 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", ""},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "1/2-1/2 {Stalemate}\n"},
      {"6rk/5Npp/8/8/8/8/8/4K3 b - - 0 1", "1-0 {Vesk says White mates}\n"},
  };
  for (const auto& r : rows) {
    set(r.fen);
    vesk::platform::output_capture cap;
    // check_game_end returns true exactly when it prints a result, so an empty text in the row
    // also stands for false.
    EXPECT_EQ(engine.check_game_end(), r.text[0] != '\0') << r.fen;
    EXPECT_EQ(cap.out, r.text) << r.fen;
  }
  // Fool's mate.
  set(vesk::core::start_fen);
  ASSERT_TRUE(play_moves(pos(), {"f2f3", "e7e5", "g2g4", "d8h4"}));
  {
    vesk::platform::output_capture cap;
    EXPECT_TRUE(engine.check_game_end());
    EXPECT_EQ(cap.out, "0-1 {Vesk says Black mates}\n");
  }
  // The fifty-move draw is reported before the mate.
  set("6rk/5Npp/8/8/8/8/8/4K3 b - - 0 1");
  // The counter is in single plies, so 100 means fifty moves by each side. The same FEN without
  // this line gives the 1-0 of the table above.
  pos().fifty = 100;
  {
    vesk::platform::output_capture cap;
    EXPECT_TRUE(engine.check_game_end());
    EXPECT_EQ(cap.out, "1/2-1/2 {Vesk: draw by fifty-move-rule}\n");
  }
  move_list l;
  set(vesk::core::start_fen);
  EXPECT_FALSE(no_legal_move(&pos(), &l));
}

}  // namespace
