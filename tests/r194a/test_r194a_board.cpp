// The board of release 1.94a: move word, move stack, set-up and keys,
// generation, make/unmake, move text and its engine object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/notation.h"
#include "releases/r200/position.h"
#include "board_test_util.h"
#include "core/fen.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"
#include "releases/r161_194a/movegen.h"

namespace {

namespace r = vesk::r194a;
using vesk::core::u64;

// Squares are numbered from a8 as 0 to h1 as 63, row by row: e2 is row 6, file 4, so 6 * 8 + 4 =
// 52. The name must have at least two characters, as both are read without a length check.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const endgame3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

// One engine serves the whole suite, so state carries over between tests: SetUp empties the move
// stack but not the position. A test has to call set() before it relies on the board.
class R194aBoard : public ::testing::Test {
 protected:
  // The masks come first because the engine and the tests work with the core tables. A derived
  // fixture such as R194aWalk is a suite of its own and builds a new engine here; the static
  // pointer is free again by then because suites run one after another.
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    engine_ = new r::chess;
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  void SetUp() override { engine_->stack->reset_stack(); }

  r::chess& engine() { return *engine_; }
  r::position& pos() { return *engine_->pos; }
  // A failed assertion here ends set() alone; the calling test goes on with the previous position,
  // and the FEN in the message tells which set-up failed.
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }

  // The pseudo-legal moves of the side to move, generated at ply 0 of a fresh stack.
  static std::vector<r::move_word> generated(r::position& p) {
    // A local stack keeps the engine's own stack untouched, so tests that look at the engine's
    // lists can still call this helper.
    r::move_stack st(r::max_moves);
    r::gen_all(&st, &p, static_cast<int>(p.side), 0);
    std::vector<r::move_word> out;
    // The list of ply 0 starts at index 0 and ends where the list of ply 1 would start, which is
    // list_idx[1].
    for (int i = 0; i < st.list_idx[1]; ++i) out.push_back(st.moves[i].move);
    return out;
  }
  static std::vector<r::move_word> legal(r::position& p) {
    std::vector<r::move_word> out;
    // Legality is settled by trying the move: make_move refuses a move that is not legal and
    // leaves the position alone, so unmake_move may follow a successful make only. The result
    // keeps the generation order.
    for (r::move_word m : generated(p))
      if (p.make_move(m)) {
        out.push_back(m);
        p.unmake_move();
      }
    return out;
  }
  // Searches the pseudo-legal moves, so the word found may still be refused by make_move; the
  // refusal tests depend on that. A promotion needs its letter, as in e7e8q, and 0 means that no
  // generated move has this text.
  static r::move_word find(r::position& p, const char* text) {
    for (r::move_word m : generated(p))
      if (r::move_text(m) == text) return m;
    return 0;
  }

  static r::chess* engine_;
};
r::chess* R194aBoard::engine_ = nullptr;

// Every field but the undo history, for before/after comparisons.
struct snapshot {
  // The fields are copied by hand into vectors, so a field added to the position goes unchecked
  // until it is listed here too. The casts are needed because braces do not allow a narrowing
  // conversion from unsigned to int.
  explicit snapshot(const r::position& p)
      : board(p.board, p.board + 64),
        color(p.color, p.color + 64),
        words{p.white_pawns,  p.white_knights,  p.white_bishops,  p.white_rooks,
              p.white_queens, p.white_occupied, p.black_pawns,    p.black_knights,
              p.black_bishops, p.black_rooks,   p.black_queens,   p.black_occupied,
              p.occupied,     p.occupied_rl45,  p.occupied_rr45,  p.occupied_rl90,
              p.hash_key,     p.pawn_key,       p.material_key},
        ints{p.king_square[0], p.king_square[1], p.ply, p.fifty, static_cast<int>(p.side),
             static_cast<int>(p.xside), static_cast<int>(p.castle_rights), p.ep_square,
             static_cast<int>(p.last_move), p.material_evaluation[0], p.material_evaluation[1],
             p.black_pieces, p.white_pieces, p.pawn_count[0], p.pawn_count[1], p.in_check,
             p.has_castled[0], p.has_castled[1], static_cast<int>(p.phase)} {}
  // The defaulted comparison goes member by member through the four vectors, so one differing
  // square, key or counter makes two snapshots unequal.
  bool operator==(const snapshot&) const = default;
  std::vector<unsigned char> board, color;
  std::vector<u64> words;
  std::vector<int> ints;
};

// Written from the live fields, this text lets a second position be set up from scratch and
// compared with one reached by moves. It carries the en-passant square, which the hash key depends
// on.
std::string fen_of(const r::position& p) {
  return vesk::core::fen_string(p.board, p.color, p.side, p.castle_rights, p.ep_square, p.fifty, p.ply);
}

// ---------------------------------------------------------------- move word

TEST_F(R194aBoard, MoveWordLayout) {
  struct row {
    int from, to, captured, promotion, piece, flags;
    r::move_word word;
  };
  // From takes bits 0 to 5, to bits 6 to 11, captured starts at bit 12, promotion at 16, piece at
  // 20 and flags at 24. For e2e4, 52 + 36 * 64 = 0x934, piece 1 adds 0x100000 and flags 9 add
  // 0x9000000. In the flags, 1 marks a White move, 2 castling, 4 en passant and 8 a double push.
  const row rows[] = {
      {52, 36, 0, 0, 1, 9, 0x09100934u},  // e2e4, White double push
      {60, 62, 0, 0, 6, 3, 0x03600FBCu},  // e1g1
      {4, 6, 0, 0, 6, 2, 0x02600184u},    // e8g8
      {35, 44, 1, 0, 1, 4, 0x04101B23u},  // Black d4xe3 en passant
      {12, 3, 4, 5, 1, 1, 0x011540CCu},   // e7xd8=Q
  };
  for (const row& c : rows) {
    // Both forms of encode_move, the returned word and the one written through a pointer, must
    // agree, and decoding must give back the six inputs.
    EXPECT_EQ(r::encode_move(c.from, c.to, c.captured, c.promotion, c.piece, c.flags), c.word);
    r::move_word out = 0;
    r::encode_move(c.from, c.to, c.captured, c.promotion, c.piece, c.flags, &out);
    EXPECT_EQ(out, c.word);
    int f, t, cap, pr, pc, fl;
    r::decode_move(c.word, &f, &t, &cap, &pr, &pc, &fl);
    EXPECT_EQ(std::make_tuple(f, t, cap, pr, pc, fl),
              std::make_tuple(c.from, c.to, c.captured, c.promotion, c.piece, c.flags));
  }
  // Each field is cut to its width.
  EXPECT_EQ(r::encode_move(64 + 52, 64 + 36, 16, 16, 16 + 1, 16 + 9), 0x09100934u);
}

TEST_F(R194aBoard, GeneratorsWriteTheFlaggedWords) {
  set(vesk::core::start_fen);
  std::vector<r::move_word> start = generated(pos());
  EXPECT_NE(std::find(start.begin(), start.end(), 0x09100934u), start.end());

  set("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");  // no rights: castling is still listed
  // The generator does not look at castling rights; make_move does. Code that takes a move from
  // the list therefore cannot treat a listed castling move as playable.
  std::vector<r::move_word> w = generated(pos());
  EXPECT_NE(std::find(w.begin(), w.end(), 0x03600FBCu), w.end());
  set("r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1");
  std::vector<r::move_word> b = generated(pos());
  EXPECT_NE(std::find(b.begin(), b.end(), 0x02600184u), b.end());

  set("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  // The move is played rather than set up from text, so that the en-passant square comes from
  // make_move. The pawn on d4 stands beside e4, which is what makes e3 available to Black.
  ASSERT_NE(engine().play("e2e4"), 0u);
  EXPECT_EQ(pos().ep_square, sq("e3"));
  std::vector<r::move_word> ep = generated(pos());
  EXPECT_NE(std::find(ep.begin(), ep.end(), 0x04101B23u), ep.end());
}

// ---------------------------------------------------------------- move stack

TEST_F(R194aBoard, StackHoldsPlyListsOneAfterAnother) {
  set(vesk::core::start_fen);
  r::move_stack& st = *engine().stack;
  // Captures and quiet moves of one ply share a single list: the start position has no captures,
  // so list_idx[1] stays 0, and the quiet moves are then appended from there up to 20.
  EXPECT_EQ(r::gen_captures(&st, &pos(), r::white, 0), 0);
  EXPECT_EQ(st.list_idx[1], 0);
  r::gen_quiets(&st, &pos(), r::white, 0);
  ASSERT_EQ(st.list_idx[1], 20);
  EXPECT_EQ(st.top, 20);
  int doubles = 0;
  for (int i = 0; i < 20; ++i) {
    // White's plain moves carry flag 1 and double pushes 8 + 1 = 9. The 20 moves are 8 single
    // pushes, 8 double pushes and 4 knight moves.
    const int fl = r::move_flags(st.moves[i].move);
    EXPECT_TRUE(fl == 1 || fl == 9) << i;
    doubles += fl == 9;
  }
  EXPECT_EQ(doubles, 8);

  std::vector<r::move_word> ply0;
  for (int i = 0; i < 20; ++i) ply0.push_back(st.moves[i].move);
  ASSERT_TRUE(pos().make_move(st.moves[0].move));
  // The list of ply 1 begins at list_idx[1], so Black's 20 replies fill entries 20 to 39 and the
  // moves of ply 0 below them must survive. A search relies on this when it returns to the earlier
  // ply.
  r::gen_all(&st, &pos(), static_cast<int>(pos().side), 1);
  EXPECT_EQ(st.list_idx[1], 20);
  EXPECT_EQ(st.list_idx[2], 40);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(st.moves[i].move, ply0[i]);
  pos().unmake_move();

  // Setting the top for ply 0 keeps that ply's list and drops what lies above it, so the top falls
  // from 40 to 20; reset_stack drops the rest.
  st.set_stack_top(0);
  EXPECT_EQ(st.top, 20);
  st.reset_stack();
  EXPECT_EQ(st.top, 0);
}

// A search path of full lists at every ply fits; a stack without room for a
// full list refuses the ply instead of writing past its end.
TEST_F(R194aBoard, StackNeverOverflows) {
  // 218 legal moves, the most a position can have.
  set("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
  // The legal count equals the generated count checked below, so no move here is lost to legality
  // and the stack gets the full 218 entries.
  EXPECT_EQ(legal(pos()).size(), 218u);
  r::move_stack& st = *engine().stack;
  // The same position is generated again at each ply without making a move, which stacks max_ply
  // lists of 218, a heavier load than a real line of play would give.
  for (int ply = 0; ply < r::max_ply; ++ply) {
    r::gen_all(&st, &pos(), r::white, ply);
    ASSERT_EQ(st.count(ply), 218) << "ply " << ply;
  }
  EXPECT_LE(st.top, st.capacity());

  // After the first list 300 - 218 = 82 entries remain, too few for a second one. The ply must
  // then come out empty, not cut short, since a partial list would look like a complete one to the
  // caller.
  r::move_stack small(300);
  r::gen_all(&small, &pos(), r::white, 0);
  EXPECT_EQ(small.count(0), 218);
  r::gen_all(&small, &pos(), r::white, 1);
  EXPECT_EQ(small.count(1), 0);
  EXPECT_LE(small.top, small.capacity());
  r::move_stack tiny(8);
  r::gen_all(&tiny, &pos(), r::white, 0);
  EXPECT_EQ(tiny.count(0), 0);
  EXPECT_LE(tiny.top, tiny.capacity());
  // Ply 100 is beyond the index array as well as the move array: a stack of capacity 8 has
  // list_idx entries 0 to 8.
  r::gen_all(&tiny, &pos(), r::white, 100);  // no list entry for that ply
  EXPECT_LE(tiny.top, tiny.capacity());
}

// ---------------------------------------------------------------- set-up and keys

u64 piece_terms(const r::position& p) {
  u64 k = 0;
  for (int s = 0; s < 64; ++s)
    if (p.board[s]) k ^= vesk::core::zobrist_piece[vesk::core::zobrist_row(p.board[s], p.color[s])][s];
  return k;
}

TEST_F(R194aBoard, KeysOfTheSetUp) {
  using vesk::core::zobrist_piece;
  set(vesk::core::start_fen);
  // The last constant is zobrist_side[1], the term for White to move; the ones before it are the
  // castling terms, absent when the text gives no rights.
  EXPECT_EQ(pos().hash_key, piece_terms(pos()) ^ 0xA0174BAFC312EE3DULL ^ 0x368AF7D0122FD9ADULL ^
                                0xFB6BF8D4FD3FA5F1ULL ^ 0xDC88365E8A2EEDFBULL ^ 0x2BFC698C48DDA22BULL);
  // Each man other than a king toggles the same entry for its kind and colour, so the key records
  // parity, not numbers: eight pawns and pairs of knights, bishops and rooks cancel, and the
  // single queen of each side remains.
  EXPECT_EQ(pos().material_key, zobrist_piece[5][0] ^ zobrist_piece[11][0]);
  EXPECT_EQ(pos().phase, 0u);
  EXPECT_EQ(pos().material_evaluation[0], 4075);
  EXPECT_EQ(pos().has_castled[0] + pos().has_castled[1], 0);
  const u64 start_material = pos().material_key;

  // A knight for a pawn: the knight and pawn parities change, nothing else.
  set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPN/RNBQKBNR w KQkq - 0 1");
  // White now has seven pawns and three knights, both odd, so both entries appear in the key.
  EXPECT_EQ(pos().material_key, start_material ^ zobrist_piece[1][0] ^ zobrist_piece[2][0]);

  // No rights, Black to move: no castling term, the side term is entry 0.
  set("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - - 0 1");
  EXPECT_EQ(pos().hash_key ^ piece_terms(pos()), 0x5D73A5FFDF5FF619ULL);
  EXPECT_EQ(r::zobrist_side[0], 0x5D73A5FFDF5FF619ULL);
  EXPECT_EQ(r::zobrist_side[1], 0x2BFC698C48DDA22BULL);
  // A set-up text without castling rights marks the sides as having castled already, unlike the
  // start position above, where the sum is 0.
  EXPECT_EQ(pos().has_castled[0] + pos().has_castled[1], 2);

  // An en-passant square from the text is keyed by its entry.
  set("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(pos().hash_key ^ piece_terms(pos()),
            vesk::core::zobrist_castle_ep[sq("d6")] ^ 0x2BFC698C48DDA22BULL);

  set("4k3/8/8/8/8/8/8/4K3 w - - 37 20");
  // Phase rises as material goes: 0 for the full set, 2 for bare kings. Kings leave the material
  // key at 0.
  EXPECT_EQ(pos().phase, 2u);
  EXPECT_EQ(pos().material_key, 0u);
  // The counters in the text, 37 and 20, are read past: a set-up starts both at 0.
  EXPECT_EQ(pos().fifty, 0);
  EXPECT_EQ(pos().ply, 0);
}

TEST_F(R194aBoard, TextThatIsNoPositionIsRefused) {
  set(kiwipete);
  // Castling first takes the position away from anything a fresh set-up would give: a ply is on
  // record, the king has moved and the rights have changed. A set_board that wrote fields before
  // finding the text bad would then show up in the comparison.
  ASSERT_TRUE(pos().make_move(find(pos(), "e1g1")));
  const snapshot before(pos());
  const char* const bad[] = {
      "8/8/8/8/8/8/8/8 w - - 0 1",                                       // no kings
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR w KQkq - 0 1",        // two White kings
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",          // no White king
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                                  // pawn on the last rank
      "4k3/8/8/8/8/8/8/p3K3 b - - 0 1",                                  // pawn on the first rank
      "4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/NNNNKNNN w - - 0 1",                // too many men
      "",
  };
  for (const char* fen : bad) {
    EXPECT_FALSE(pos().set_board(fen)) << fen;
    EXPECT_TRUE(snapshot(pos()) == before) << fen;
  }
}

TEST_F(R194aBoard, DoublePushSetsEnPassantOnlyBesideOnTheRank) {
  struct row {
    const char* fen;
    const char* move;
    int ep;
  };
  // The squares beside the target have to be tested by file as well as by index, because indexes
  // run on across the board edge: h5 is 31 and a4 is 32, h4 is 39 and a3 is 40, h6 is 23 and a5 is
  // 24.
  const row rows[] = {
      {"4k3/8/8/7p/8/8/P7/4K3 w - - 0 1", "a2a4", -1},   // h5 precedes a4 by index only
      {"4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", sq("a3")},
      {"4k3/8/8/8/8/p7/7P/4K3 w - - 0 1", "h2h4", -1},   // a3 follows h4 by index only
      {"4k3/8/8/8/6p1/8/7P/4K3 w - - 0 1", "h2h4", sq("h3")},
      {"4k3/8/8/8/3pp3/8/8/4K3 w - - 0 1", "e1e2", -1},
      {"4k3/p7/7P/8/8/8/8/4K3 b - - 0 1", "a7a5", -1},    // h6 precedes a5 by index only
      {"4k3/p7/8/1P6/8/8/8/4K3 b - - 0 1", "a7a5", sq("a6")},
      {"4k3/4p3/8/5P2/8/8/8/4K3 b - - 0 1", "e7e5", sq("e6")},
      {vesk::core::start_fen, "e2e4", -1},
  };
  for (const row& c : rows) {
    set(c.fen);
    const r::move_word m = engine().play(c.move);
    ASSERT_NE(m, 0u) << c.fen << " " << c.move;
    EXPECT_EQ(pos().ep_square, c.ep) << c.fen << " " << c.move;
    auto fresh = std::make_unique<r::position>();
    // The fresh position computes its key from the text, en-passant square included. A move that
    // set the square without its key term, or the reverse, gives two different keys.
    fresh->set_board_unchecked(fen_of(pos()).c_str());
    EXPECT_EQ(pos().hash_key, fresh->hash_key) << c.fen << " " << c.move;
  }
}

// ---------------------------------------------------------------- make and unmake

TEST_F(R194aBoard, RefusedMovesLeaveEverythingAsItWas) {
  struct row {
    const char* fen;
    const char* move;
  };
  // The moves are pseudo-legal, so the refusal has to come from make_move. In the last row d5xe6
  // takes both pawns off the fifth rank at once and opens it from the rook on h5 to the king on
  // c5, which a plain pin test on d5 does not see.
  const row rows[] = {
      {"r3k2r/8/8/3pP3/2b5/8/8/R3K2R w KQkq d6 0 1", "e1g1"},  // f1 attacked, e.p. square kept
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 3 9", "e1g1"},          // no right 1
      {"r3k2r/8/8/8/8/7n/8/R3K2R w KQkq - 0 1", "e1g1"},        // g1 attacked
      {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq - 0 1", "e1c1"},       // in check
      {"r3k2r/8/8/8/8/8/8/R2RK2R b KQkq - 0 1", "e8c8"},        // d8 attacked, right 8 held
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQk - 0 1", "e8c8"},          // no right 8
      {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3"},            // pinned bishop
      {"4k3/8/8/2KPp2r/8/8/8/8 w - e6 0 1", "d5e6"},            // e.p. capture exposing the king
  };
  for (const row& c : rows) {
    set(c.fen);
    const r::move_word m = find(pos(), c.move);
    ASSERT_NE(m, 0u) << c.fen << " " << c.move;
    const snapshot before(pos());
    EXPECT_FALSE(pos().make_move(m)) << c.fen << " " << c.move;
    EXPECT_TRUE(snapshot(pos()) == before) << c.fen << " " << c.move;
  }
  set("r3k2r/8/8/8/8/7n/8/R3K2R w KQkq - 0 1");
  // The knight on h3 covers g1 but neither d1 nor c1, so castling to the other side must still be
  // accepted.
  EXPECT_TRUE(pos().make_move(find(pos(), "e1c1")));
}

// The null move of 1.94a passes the turn but keeps the side key: the key
// loses only its en-passant term.  Taking it back restores everything.
TEST_F(R194aBoard, NullMoveKeepsTheSideKey) {
  set("4k3/8/8/8/3pP3/8/8/4K3 b - e3 9 1");
  // The set-up leaves the counter at 0, so these fields are given values by hand; otherwise
  // neither the clearing by make_null nor the restoring by unmake_null could be told from doing
  // nothing.
  pos().fifty = 9;
  pos().last_move = 1;
  pos().in_check = 0;
  const snapshot before(pos());
  const u64 key = pos().hash_key;
  r::null_undo u;
  pos().make_null(&u);
  EXPECT_EQ(pos().side, static_cast<vesk::core::u32>(vesk::core::white));
  EXPECT_EQ(pos().ep_square, -1);
  EXPECT_EQ(pos().fifty, 0);
  EXPECT_EQ(pos().last_move, 0u);
  // The side passes to White but the side term in the key stays that of Black, so this key differs
  // from that of a fresh set-up with White to move. Comparing it with compute_hash_key after a
  // null move would fail.
  EXPECT_EQ(pos().hash_key, key ^ vesk::core::zobrist_castle_ep[sq("e3")]);
  // A search may change the check flag below the null move; changing it here proves that
  // unmake_null brings back the saved value.
  pos().in_check = 1;
  pos().unmake_null(&u);
  EXPECT_TRUE(snapshot(pos()) == before);
}

TEST_F(R194aBoard, CapturesAndPromotionsKeepMaterialKeyAndPhaseExact) {
  struct row {
    const char* fen;
    const char* move;
  };
  const row rows[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"},       // en passant
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q"},        // promotion without capture
      {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n"},       // capture and promotion
      {"4k3/8/8/8/8/8/3p4/2R3K1 b - - 0 1", "d2c1q"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8"},    // takes a right away
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3"},
  };
  for (const row& c : rows) {
    set(c.fen);
    const snapshot before(pos());
    const r::move_word m = find(pos(), c.move);
    ASSERT_NE(m, 0u) << c.move;
    ASSERT_TRUE(pos().make_move(m)) << c.move;
    // The keys and phase are updated move by move, so they are held against the values computed
    // from the whole board. An error in a capture or promotion would otherwise travel on through
    // all later moves.
    EXPECT_EQ(pos().material_key, pos().compute_material_key()) << c.move;
    EXPECT_EQ(pos().phase, r::phase_of(pos().material_evaluation[0] + pos().material_evaluation[1]))
        << c.move;
    EXPECT_EQ(pos().hash_key, pos().compute_hash_key()) << c.move;
    EXPECT_EQ(pos().pawn_key, pos().compute_pawn_key()) << c.move;
    pos().unmake_move();
    EXPECT_TRUE(snapshot(pos()) == before) << c.move;
  }
  // The en-passant capture took the pawn behind d6.
  set("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_TRUE(pos().make_move(find(pos(), "e5d6")));
  // The captured pawn stands on d5, not on the target square d6, so its board entry, count and key
  // terms have to be cleared at a different square from the one moved to.
  EXPECT_EQ(pos().board[sq("d5")], 0);
  EXPECT_EQ(pos().pawn_count[r::black], 0);
  EXPECT_EQ(fen_of(pos()), "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1");
}

TEST_F(R194aBoard, HistoryRefusesMovesNearItsEnd) {
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  // Four moves that bring the position back, so the line can be repeated without end and nothing
  // but the length of the history can stop it.
  const char* const cycle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  int made = 0;
  // The loop may run past the capacity, so it is the refusal that ends it and not the loop bound.
  // Repetition and the fifty-move count do not make make_move refuse.
  for (int i = 0; i < r::history_capacity + 8; ++i) {
    const r::move_word m = find(pos(), cycle[i % 4]);
    if (!pos().make_move(m)) break;
    ++made;
  }
  EXPECT_EQ(made, r::history_limit);
  EXPECT_EQ(pos().ply, r::history_limit);
  // No move in the cycle is a capture or a pawn move, so the counter rises by one per ply and
  // equals the number of moves made. It must survive the undo records without being cut.
  EXPECT_EQ(pos().fifty, r::history_limit);  // kept at full width
  for (int i = 0; i < made; ++i) pos().unmake_move();
  EXPECT_EQ(pos().ply, 0);
  EXPECT_EQ(pos().fifty, 0);
  // At ply 0 there is no record to read; unmake_move has to return without stepping the ply below
  // 0.
  pos().unmake_move();  // nothing to take back
  EXPECT_EQ(pos().ply, 0);
}

// At every node of the trees: every legal move, made and taken back, restores
// every field, and the incremental keys equal those of a fresh set-up.
class R194aWalk : public R194aBoard {
 protected:
  // Walks the tree depth first. For each generated move it either confirms that a refusal changed
  // nothing, or makes the move, compares with a fresh set-up, goes deeper, takes it back and
  // compares with the snapshot.
  void walk(int depth) {
    if (depth == 0) return;
    // The moves are a copy held by this call, so the recursion below cannot overwrite the list
    // being looped over.
    for (r::move_word m : generated(pos())) {
      const snapshot before(pos());
      if (!pos().make_move(m)) {
        ASSERT_TRUE(snapshot(pos()) == before) << fen_of(pos()) << " refused " << r::move_text(m);
        continue;
      }
      const std::string fen = fen_of(pos());
      // There is one fresh_ for all depths and the recursive call overwrites it, so the
      // comparisons with it must stay before walk(depth - 1).
      fresh_->set_board_unchecked(fen.c_str());
      ASSERT_EQ(pos().hash_key, fresh_->hash_key) << fen;
      ASSERT_EQ(pos().pawn_key, fresh_->pawn_key) << fen;
      ASSERT_EQ(pos().material_key, fresh_->material_key) << fen;
      ASSERT_EQ(pos().phase, fresh_->phase) << fen;
      ASSERT_EQ(pos().occupied_rl90, fresh_->occupied_rl90) << fen;
      ASSERT_EQ(pos().occupied_rl45, fresh_->occupied_rl45) << fen;
      ASSERT_EQ(pos().occupied_rr45, fresh_->occupied_rr45) << fen;
      ASSERT_EQ(pos().white_occupied | pos().black_occupied, fresh_->occupied) << fen;
      ASSERT_EQ(pos().material_evaluation[0], fresh_->material_evaluation[0]) << fen;
      ASSERT_EQ(pos().material_evaluation[1], fresh_->material_evaluation[1]) << fen;
      ASSERT_EQ(pos().white_pieces, fresh_->white_pieces) << fen;
      ASSERT_EQ(pos().black_pieces, fresh_->black_pieces) << fen;
      ASSERT_EQ(pos().king_square[0], fresh_->king_square[0]) << fen;
      ASSERT_EQ(pos().king_square[1], fresh_->king_square[1]) << fen;
      ASSERT_EQ(pos().last_move, m);
      ASSERT_EQ(pos().ply_history[pos().ply - 1].move, m);
      walk(depth - 1);
      // A fatal assertion in the deeper call returns from that call alone. Without this check the
      // loop would go on from a position whose move was never taken back and report errors that
      // follow from the first.
      if (HasFatalFailure()) return;
      pos().unmake_move();
      ASSERT_TRUE(snapshot(pos()) == before) << fen_of(pos()) << " after " << r::move_text(m);
      ++nodes_;
    }
  }
  std::unique_ptr<r::position> fresh_ = std::make_unique<r::position>();
  std::uint64_t nodes_ = 0;
};

TEST_F(R194aWalk, MakeUnmakeAndIncrementalKeys) {
  struct row {
    const char* fen;
    int depth;
  };
  const row rows[] = {
      {vesk::core::start_fen, 3}, {kiwipete, 3}, {endgame3, 4}, {position4, 3}, {position5, 3},
      // promotions with and without capture, en passant, castling both ways for both sides
      {"r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1", 3},
  };
  for (const row& c : rows) {
    set(c.fen);
    nodes_ = 0;
    walk(c.depth);
    if (HasFatalFailure()) return;
    // An empty walk would pass every comparison, so at least one move must have been made and
    // taken back.
    EXPECT_GT(nodes_, 0u) << c.fen;
  }
}

// ---------------------------------------------------------------- move text

TEST_F(R194aBoard, PlayFindsGeneratedMovesAndKeepsTheirUndo) {
  set(vesk::core::start_fen);
  const r::move_word m = engine().play("e2e4");
  EXPECT_EQ(m, 0x09100934u);
  EXPECT_EQ(pos().ply, 1);
  const r::ply_record& rec = pos().ply_history[0];
  EXPECT_EQ(rec.move, m);
  EXPECT_EQ(rec.from, sq("e2"));
  EXPECT_EQ(rec.to, sq("e4"));
  EXPECT_EQ(rec.flags, 9);
  EXPECT_EQ(rec.piece, 1);
  EXPECT_EQ(rec.ep_square, -1);
  // play generates on the engine's stack at ply 0 and so replaces the list held there: the 20
  // start moves are left behind after e2e4.
  EXPECT_EQ(engine().stack->list_idx[1], 20);

  set("k7/4P3/8/8/8/8/8/R3K2R w Q - 0 1");
  const snapshot before(pos());
  {
    vesk::platform::output_capture cap;
    // The squares name a real promotion and the letter is no piece, which is the case that prints
    // a message.
    EXPECT_EQ(engine().play("e7e8x"), 0u);
    EXPECT_EQ(cap.out, "play: illegal promotion\n");
  }
  EXPECT_EQ(engine().play("e1g1"), 0u);  // no right 1
  // The refusals here are of different kinds: an empty from-square, a square off the board, a text
  // too short and a null pointer. All return 0 and must leave the position unchanged.
  EXPECT_EQ(engine().play("e2e4"), 0u);
  EXPECT_EQ(engine().play("z9e4"), 0u);
  EXPECT_EQ(engine().play("e7"), 0u);
  EXPECT_EQ(engine().play(nullptr), 0u);
  EXPECT_TRUE(snapshot(pos()) == before);
  // Without a letter play takes the queen, code 5. san_to_move is stricter and finds no move for a
  // bare e8.
  const r::move_word q = engine().play("e7e8");
  EXPECT_EQ(r::move_promotion(q), 5);
  pos().unmake_move();
  EXPECT_EQ(r::move_promotion(engine().play("e7e8N")), 2);
  pos().unmake_move();
  EXPECT_EQ(engine().play("e1c1"), r::encode_move(60, 58, 0, 0, 6, 3));
}

TEST_F(R194aBoard, Move2strWritesCoordinates) {
  char buf[8];
  {
    vesk::platform::output_capture cap;
    // Promotion code 6 is the king, so no letter is written; the coordinates are still filled in
    // after the message, and the caller gets a usable string.
    r::move2str(r::encode_move(12, 4, 0, 6, 1, 1), buf);
    EXPECT_STREQ(buf, "e7e8");
    EXPECT_EQ(cap.out, "move2str: error in promotion\n");
  }
  vesk::platform::output_capture cap;
  r::move2str(r::encode_move(12, 3, 4, 2, 1, 1), buf);
  EXPECT_STREQ(buf, "e7d8n");
  r::move2str(0x09100934u, buf);
  EXPECT_STREQ(buf, "e2e4");
  EXPECT_EQ(cap.out, "");
}

// A plain SAN writer for the check below: piece letter, the file, rank or
// square that tells it apart from its twins, capture mark, square, promotion.
std::string san_of(r::position& p, r::move_word m, const std::vector<r::move_word>& legal_moves) {
  const int from = r::move_from(m), to = r::move_to(m), piece = r::move_piece(m);
  // Castling is told by its flag and not by the king's path; file 6 is the g-file, so that target
  // gives the short form.
  if (r::move_flags(m) & 2) return (to & 7) == 6 ? "O-O" : "O-O-O";
  const std::string dest = vesk::core::square_names[to];
  const bool capture = r::move_captured(m) != 0;
  if (piece == 1) {
    std::string s;
    if (capture) s = std::string(1, static_cast<char>('a' + (from & 7))) + "x";
    s += dest;
    if (r::move_promotion(m)) s += std::string("=") + " PNBRQK"[r::move_promotion(m)];
    return s;
  }
  bool twin = false, same_file = false, same_rank = false;
  // Twins are sought among legal moves, so a pinned piece that could otherwise reach the square
  // does not add a letter. san_to_move applies the same rule.
  for (r::move_word o : legal_moves) {
    if (o == m || r::move_piece(o) != piece || r::move_to(o) != to) continue;
    twin = true;
    same_file |= (r::move_from(o) & 7) == (from & 7);
    same_rank |= (r::move_from(o) >> 3) == (from >> 3);
  }
  std::string s(1, " PNBRQK"[piece]);
  if (twin) {
    // The file is preferred, then the rank, then the whole square. With knights on b1, b3 and f3
    // that all reach d2, f3 gives Nfd2, b1 gives N1d2, and b3, which shares its file with one and
    // its rank with the other, gives Nb3-d2.
    if (!same_file)
      s += static_cast<char>('a' + (from & 7));
    else if (!same_rank)
      s += static_cast<char>('8' - (from >> 3));
    else
      return s + vesk::core::square_names[from] + (capture ? "x" : "-") + dest;  // long form
  }
  if (capture) s += "x";
  return s + dest;
}

TEST_F(R194aBoard, SanNamesExactlyTheGeneratedWords) {
  const char* const fens[] = {
      vesk::core::start_fen, kiwipete, endgame3, position4, position5,
      "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1",
      "r3k2r/1P4P1/8/8/2pP4/8/1p4p1/R3K2R b KQkq d3 0 1",
      "4k3/8/8/8/8/1N3N2/8/1N2K2N w - - 0 1",  // knights that share files, ranks and targets
      "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
  };
  int checked = 0;
  for (const char* fen : fens) {
    set(fen);
    const std::vector<r::move_word> moves = legal(pos());
    for (r::move_word m : moves) {
      const std::string text = san_of(pos(), m, moves);
      // The whole word must come back, so the captured piece, promotion and flags are compared
      // along with the squares.
      EXPECT_EQ(engine().san_to_move(text.c_str()), m) << fen << " " << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}

TEST_F(R194aBoard, SanReadingCases) {
  struct row {
    const char* fen;
    const char* san;
    const char* expect;  // coordinate text, or "" for no move
  };
  // An empty expectation stands for no move: the text is malformed, fits no legal move or fits
  // more than one. Where the bishop on d4 pins the f6 knight to the king on h8, Nd7 has one legal
  // reading and is accepted although two knights reach d7.
  const row rows[] = {
      {"k6K/8/8/8/8/5n2/8/1n6 b - - 0 1", "Nbd2", "b1d2"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nbd7", "b8d7"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nd7", ""},        // two knights reach d7
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "N8d7", "b8d7"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nf6-d7", "f6d7"},
      {"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Ng1-f3", ""},     // no knight on g1
      {"1n5k/8/5n2/8/3B4/8/8/4K3 b - - 0 1", "Nd7", "b8d7"},   // f6 knight pinned
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "o-o+", "e1g1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O-O", "e1c1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0", ""},      // first character no letter
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O", ""},       // castling is tried too
      {"r3k2r/8/8/8/2b5/8/8/R3K2R w KQkq - 0 1", "O-O", ""},    // through check
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "exd6", ""},         // no e.p. square
      {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", "gxh3", "g4h3"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q", "e7e8q"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8Q", "e7e8q"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=n+", "e7e8n"},
      {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8", ""},            // a promotion must be named
      {vesk::core::start_fen, "  e4", "e2e4"},
      {vesk::core::start_fen, "e2-e4", "e2e4"},
      {vesk::core::start_fen, "e5", ""},
      {vesk::core::start_fen, "Nf3!", "g1f3"},
      {vesk::core::start_fen, "Ng1f3", ""},
      {vesk::core::start_fen, "Pe4", ""},
      {vesk::core::start_fen, "Ke2", ""},                        // own pawn there
      {vesk::core::start_fen, "exd5", ""},
      {vesk::core::start_fen, "", ""},
      {"4k3/8/8/8/8/4p3/4P3/4K3 w - - 0 1", "e4", ""},           // blocked pawn
      {"4k3/8/8/8/8/8/4P3/4K2R w K - 0 1", "R9h4", ""},
      {"4k3/8/8/8/8/8/4P3/4K2R w K - 0 1", "Rh4", "h1h4"},
  };
  for (const row& c : rows) {
    set(c.fen);
    const snapshot before(pos());
    const r::move_word m = engine().san_to_move(c.san);
    EXPECT_EQ(m ? r::move_text(m) : std::string(), c.expect) << c.fen << " " << c.san;
    // Reading a move may try it on the board, as with castling, but must not leave it played.
    EXPECT_TRUE(snapshot(pos()) == before) << c.san;
    if (m) {
      EXPECT_EQ(m, find(pos(), c.expect)) << c.san;  // the generated word, flags included
    }
  }
  set(vesk::core::start_fen);
  // Read before play is called, because play makes the move and e4 would then be looked up for
  // Black.
  const r::move_word by_san = engine().san_to_move("e4");
  EXPECT_EQ(by_san, 0x09100934u);
  EXPECT_EQ(by_san, engine().play("e2e4"));
  EXPECT_EQ(engine().san_to_move(nullptr), 0u);
}

TEST_F(R194aBoard, PrintBitboardLayout) {
  const std::string header = "\n           BLACK\n   A  B  C  D  E  F  G  H\n";
  // The footer starts with a line break because the row of rank 1 does not end with one.
  const std::string footer = "\n   A  B  C  D  E  F  G  H\n           WHITE\n";
  vesk::platform::output_capture cap;
  r::print_bitboard(0);
  EXPECT_EQ(cap.out, header +
                         "8  0  0  0  0  0  0  0  0 \n"
                         "7  0  0  0  0  0  0  0  0 \n"
                         "6  0  0  0  0  0  0  0  0 \n"
                         "5  0  0  0  0  0  0  0  0 \n"
                         "4  0  0  0  0  0  0  0  0 \n"
                         "3  0  0  0  0  0  0  0  0 \n"
                         "2  0  0  0  0  0  0  0  0 \n"
                         "1  0  0  0  0  0  0  0  0 " +
                         footer);
  cap.out.clear();
  // Bit 0 is a8 and comes out at the top left. The three squares show a swap of files or ranks: e4
  // would move to d4 or e5, and the corners to h8 and a1.
  r::print_bitboard(vesk::core::set_mask[sq("a8")] | vesk::core::set_mask[sq("e4")] |
                    vesk::core::set_mask[sq("h1")]);
  EXPECT_EQ(cap.out, header +
                         "8  1  0  0  0  0  0  0  0 \n"
                         "7  0  0  0  0  0  0  0  0 \n"
                         "6  0  0  0  0  0  0  0  0 \n"
                         "5  0  0  0  0  0  0  0  0 \n"
                         "4  0  0  0  0  1  0  0  0 \n"
                         "3  0  0  0  0  0  0  0  0 \n"
                         "2  0  0  0  0  0  0  0  0 \n"
                         "1  0  0  0  0  0  0  0  1 " +
                         footer);
}

// ---------------------------------------------------------------- engine object

TEST(R194aEngine, ConstructionLeavesEverythingZeroAndBuildsTheRays) {
  vesk::core::init_masks();
  auto e = std::make_unique<r::chess>();
  EXPECT_EQ(e->book_records, nullptr);
  EXPECT_EQ(e->book_record_count, 0);
  EXPECT_EQ(e->stack->top, 0);
  EXPECT_EQ(e->stack->capacity(), r::engine_stack_capacity);
  // The index array has one entry more than the capacity, hence the <= here and the < for the
  // moves.
  for (int i = 0; i <= e->stack->capacity(); ++i) ASSERT_EQ(e->stack->list_idx[i], 0) << i;
  for (int i = 0; i < e->stack->capacity(); ++i) ASSERT_EQ(e->stack->moves[i].move, 0u) << i;
  // Compares raw bytes, so arrays of different element types can share one check.
  const auto all_zero = [](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
  };
  EXPECT_TRUE(all_zero(e->history, sizeof e->history));
  EXPECT_TRUE(all_zero(e->pv, sizeof e->pv));
  EXPECT_TRUE(all_zero(e->pv_length, sizeof e->pv_length));
  EXPECT_TRUE(all_zero(e->killer1, sizeof e->killer1));
  EXPECT_TRUE(all_zero(e->killer2, sizeof e->killer2));
  EXPECT_TRUE(all_zero(e->hash_moves, sizeof e->hash_moves));
  EXPECT_TRUE(all_zero(e->move_text, sizeof e->move_text));
  EXPECT_EQ(e->iteration_count, 0);
  EXPECT_EQ(e->legal_check_count, 0);

  // Directions are numbered so that opposite ones differ by 4: 3 leads from a8 to h1 and 7 back.
  // Squares on no common line, such as a8 and b6, give -1.
  EXPECT_EQ(e->direction[sq("a8")][sq("h1")], 3);
  EXPECT_EQ(e->direction[sq("h1")][sq("a8")], 7);
  EXPECT_EQ(e->direction[sq("a8")][sq("b6")], -1);
  u64 diagonal = 0;
  for (const char* s : {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8"})
    diagonal |= vesk::core::set_mask[sq(s)];
  // Both end squares belong to the result, unlike what the name suggests, and squares with no
  // common line give an empty set.
  EXPECT_EQ(e->ray_between(sq("a1"), sq("h8")), diagonal);
  EXPECT_EQ(e->ray_between(sq("a1"), sq("b3")), 0u);
  // Direction 2 runs from a1 to h1, squares 56 to 63, which is the top byte. A ray includes its
  // own starting square, so at the edge, as for direction 0 on a8, that square is all it holds.
  EXPECT_EQ(e->ray[2][sq("a1")], 0xFF00000000000000ULL);
  EXPECT_EQ(e->ray[0][sq("a8")], vesk::core::set_mask[sq("a8")]);
  EXPECT_EQ(e->ray[3][sq("h8")], vesk::core::set_mask[sq("h8")]);
  for (int d = 0; d < 8; ++d)
    for (int s = 0; s < 64; ++s) ASSERT_TRUE(e->ray[d][s] & vesk::core::set_mask[s]);

  // A second engine in the same process works on the same tables.
  auto f = std::make_unique<r::chess>();
  ASSERT_TRUE(f->pos->set_board(vesk::core::start_fen));
  // Twenty moves with twenty replies each give 400. The first engine is still alive here, so this
  // also shows that a second construction does not spoil the tables.
  EXPECT_EQ(f->perft_walk(2, 0), 400u);
}

TEST_F(R194aBoard, RepetitionsCountFromTheUndoHistory) {
  set(vesk::core::start_fen);
  const char* const dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  // The start position returns after the fourth and the eighth ply. The count leaves out the
  // current occurrence, hence 1 and then 2.
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(engine().play(dance[i % 4]), 0u);
    if (i == 3) {
      EXPECT_EQ(r::repetition_count(&pos()), 1);
    }
  }
  EXPECT_EQ(r::repetition_count(&pos()), 2);

  set(vesk::core::start_fen);
  for (const char* m : {"e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_NE(engine().play(m), 0u);
  // After f6g8 the board is as it was after e7e5, one earlier occurrence. The pawn moves cannot be
  // undone by play, so the search back may stop at the last of them.
  EXPECT_EQ(r::repetition_count(&pos()), 1);  // positions before e5 do not count
  set(vesk::core::start_fen);                 // a new set-up forgets the game
  EXPECT_EQ(r::repetition_count(&pos()), 0);
}

// ---------------------------------------------------------------- against 2.00

using move_key = std::tuple<int, int, int>;

// Filters by make and unmake as legal() does, but here the caller supplies the undo record, and it
// must be the one filled by the matching make_move. Sorting removes the difference in generation
// order.
std::vector<move_key> legal_keys_200(vesk::r200::position& p) {
  vesk::r200::move_list list;
  vesk::r200::gen_all(&p, &list);
  std::vector<move_key> out;
  for (int i = 0; i < list.count; ++i) {
    vesk::r200::undo_record u;
    if (p.make_move(list.move[i], &u)) {
      out.emplace_back(vesk::r200::move_from(list.move[i]), vesk::r200::move_to(list.move[i]),
                       vesk::r200::move_promotion(list.move[i]));
      p.unmake_move(&u);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(R194aBoard, RandomGamesFindTheSameLegalMovesAs200) {
  // Despite its name, this holds the position of release 2.00, which follows the same game beside
  // the 1.94a board.
  auto old_board = std::make_unique<vesk::r200::position>();
  const char* const starts[] = {vesk::core::start_fen, kiwipete, position4, position5, endgame3};
  int plies = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The standard fixes the output of this generator for a given seed, so a failing seed and ply
    // can be run again. The 40 seeds give 8 games from each of the five starts.
    std::mt19937 rng(seed);
    const char* fen = starts[seed % 5];
    set(fen);
    ASSERT_TRUE(old_board->set_board(fen));
    for (int ply = 0; ply < 200; ++ply) {
      const std::vector<r::move_word> ours = legal(pos());
      std::vector<move_key> keys;
      for (r::move_word m : ours) keys.emplace_back(r::move_from(m), r::move_to(m), r::move_promotion(m));
      std::sort(keys.begin(), keys.end());
      ASSERT_EQ(keys, legal_keys_200(*old_board)) << "seed " << seed << " ply " << ply << " "
                                                   << fen_of(pos());
      // No legal move means mate or stalemate. Draws by repetition or move count do not end a game
      // here; the 200-ply bound does.
      if (ours.empty()) break;
      const r::move_word m = ours[rng() % ours.size()];
      ASSERT_TRUE(pos().make_move(m));
      vesk::r200::move_list list;
      vesk::r200::gen_all(old_board.get(), &list);
      bool played = false;
      // The move has to be found again in the other release's own words, since a 1.94a word is not
      // passed to the 2.00 position. At most one entry matches all three fields, and played stays
      // false if that move is missing or refused.
      for (int i = 0; i < list.count && !played; ++i) {
        const vesk::r200::move_word o = list.move[i];
        if (vesk::r200::move_from(o) != r::move_from(m) || vesk::r200::move_to(o) != r::move_to(m) ||
            vesk::r200::move_promotion(o) != r::move_promotion(m))
          continue;
        vesk::r200::undo_record u;
        played = old_board->make_move(o, &u);
      }
      ASSERT_TRUE(played) << r::move_text(m);
      // Comparing the 64 squares after each ply catches a faulty make at once, rather than plies
      // later when the legal moves begin to differ.
      ASSERT_EQ(std::vector<unsigned char>(pos().board, pos().board + 64),
                std::vector<unsigned char>(old_board->board, old_board->board + 64));
      ++plies;
    }
  }
  // Guards against games that end so early that the comparison would prove little.
  EXPECT_GT(plies, 1000);
}

}  // namespace
