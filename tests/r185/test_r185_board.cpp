// The position of release 1.85 (set-up, keys, consistency check, mirrored
// FEN) and its engine object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "platform/output.h"
#include "releases/r185/binding.h"
#include "releases/r185/config.h"
#include "releases/r185/position.h"
#include "releases/r194a/chess.h"

namespace {

namespace r = vesk::r185;
using vesk::core::set_mask;
using vesk::core::u64;
using vesk::core::zobrist_castle_ep;
using vesk::core::zobrist_piece;

// Squares count from a8 = 0 along each rank to h1 = 63, so "a1" is 56 and "e3" is 44. Two
// characters are read without a length check; the name needs both.
int sq(const char* name) { return vesk::core::square_from_text(name[0], name[1]); }

const char* const start = vesk::core::start_fen;
const char* const kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const endgame3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
// No black pawn can take on e3 here, yet the FEN names the square. The tests below expect it to be
// kept in ep_square and keyed all the same.
const char* const after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// The castling constants, written out here rather than taken from the code.
const u64 right_keys[4] = {0xA0174BAFC312EE3DULL, 0x368AF7D0122FD9ADULL, 0xFB6BF8D4FD3FA5F1ULL,
                           0xDC88365E8A2EEDFBULL};

// Holds one position per test, as gtest builds a fresh fixture object for each. The masks and
// attack tables are shared by the suite and built once, before the first test runs.
class R185Board : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vesk::core::init_masks();
    vesk::core::build_attack_tables();
  }
  // The piece values are globals, and SetUpFields changes one of them. Restoring the defaults on
  // both sides of a test keeps such a change from reaching its neighbours, even when an assertion
  // ends the test early.
  void SetUp() override { r::set_ini_defaults(); }
  void TearDown() override { r::set_ini_defaults(); }

  r::position& pos() { return *pos_; }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
  // whatever position the object then holds.
  void set(const char* fen) { ASSERT_TRUE(pos().set_board(fen)) << fen; }

  // check_board's output on the current position.
  std::string check_output() {
    // The capture lives for this one call, so the text holds just this check's lines; an empty
    // string means that nothing was reported.
    vesk::platform::output_capture cap;
    pos().check_board();
    return cap.out;
  }

  std::unique_ptr<r::position> pos_ = std::make_unique<r::position>();
};

TEST_F(R185Board, StartPosition) {
  set(start);
  const r::position& p = pos();
  // 8 pawns at 100, 4 minor pieces at 325, 2 rooks at 500 and a queen at 975 make 800 + 1300 +
  // 1000 + 975 = 4075. The king adds nothing.
  EXPECT_EQ(p.material_evaluation[0], 4075);
  EXPECT_EQ(p.material_evaluation[1], 4075);
  EXPECT_EQ(p.pawn_count[0], 8);
  EXPECT_EQ(p.pawn_count[1], 8);
  // Counts the men that are neither pawn nor king: two knights, two bishops, two rooks and the
  // queen.
  EXPECT_EQ(p.black_pieces, 7);
  EXPECT_EQ(p.white_pieces, 7);
  EXPECT_EQ(p.king_square[0], sq("e8"));
  EXPECT_EQ(p.king_square[1], sq("e1"));
  EXPECT_EQ(p.has_castled[0], 0u);
  EXPECT_EQ(p.has_castled[1], 0u);
  EXPECT_EQ(p.in_check, 0u);
  EXPECT_EQ(p.side, 1u);
  EXPECT_EQ(p.xside, 0u);
  EXPECT_EQ(p.castle_rights, 15u);
  EXPECT_EQ(p.ep_square, -1);
  // Bit 0 is a8, so White's two home ranks fill the top 16 bits and Black's the bottom 16.
  EXPECT_EQ(p.white_occupied, 0xFFFF000000000000ULL);
  EXPECT_EQ(p.black_occupied, 0x000000000000FFFFULL);
  EXPECT_EQ(p.occupied, 0xFFFF00000000FFFFULL);

  // Keys: every piece, the four castling constants, no side-to-move term.
  u64 pieces = 0, pawns = 0;
  for (int s = 0; s < 64; ++s) {
    if (!p.board[s]) continue;
    // White's pieces use rows 1 to 6 of the key table and Black's rows 7 to 12: a white king reads
    // row 6, a black pawn row 7. Empty squares have been skipped, so the else branch means Black.
    const u64 k = zobrist_piece[p.color[s] == 1 ? p.board[s] : 6 + p.board[s]][s];
    pieces ^= k;
    if (p.board[s] == 1) pawns ^= k;
  }
  EXPECT_EQ(p.hash_key, pieces ^ right_keys[0] ^ right_keys[1] ^ right_keys[2] ^ right_keys[3]);
  EXPECT_EQ(p.pawn_key, pawns);

  // The start position is its own mirror image.
  EXPECT_EQ(p.mirror_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b kqKQ - 0 1");
  vesk::platform::output_capture cap;
  p.print_mirror_fen();
  EXPECT_EQ(cap.out, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b kqKQ - 0 1\n");
}

TEST_F(R185Board, MirroredFen) {
  // The mirror flips the ranks and swaps the colours but leaves the files alone. After 1.e4 the
  // white pawn on e4 becomes a black one on e5, the en-passant square e3 becomes e6, and Black to
  // move becomes White to move. The castling letters change case in place, so "Kq" turns into "kQ"
  // and the full set reads "kqKQ".
  struct Case {
    const char* fen;
    const char* mirror;
  };
  const Case cases[] = {
      {after_e4, "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w kqKQ e6 0 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R b kQ - 0 1"},
      {"8/8/8/8/8/8/8/K6k w - - 37 20", "k6K/8/8/8/8/8/8/8 b - - 0 1"},  // counters not read
      {endgame3, "8/4p1p1/8/1r3P1K/kp5R/3P4/2P5/8 b - - 0 1"},
  };
  for (const Case& c : cases) {
    set(c.fen);
    EXPECT_EQ(pos().mirror_fen(), c.mirror) << c.fen;
  }

  // Counters as the position holds them; a move number of 1000 or more is
  // left out after the half-move clock's blank.
  set(start);
  // The last argument counts half-moves: 38 gives move 38 / 2 + 1 = 20. The side passed is the one
  // to move before mirroring, so 1 (White) is written as "b".
  EXPECT_EQ(r::mirror_fen_text(pos().board, pos().color, 1, 0, -1, 37, 38),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 37 20");
  // 1998 half-moves give move 1000, the first number that is dropped; the text then ends in a
  // blank.
  EXPECT_EQ(r::mirror_fen_text(pos().board, pos().color, 0, 0, -1, 5, 1998),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 5 ");

  // The same text from 32-bit arrays with -1 for an empty square.
  set(after_e4);
  std::int32_t board[64], color[64];
  for (int s = 0; s < 64; ++s) {
    board[s] = pos().board[s];
    // The position marks an empty square's colour with 255. Copied as it stands, that would arrive
    // in the 32-bit array as 255, not as the -1 this form uses.
    color[s] = pos().color[s] == 255 ? -1 : pos().color[s];
  }
  EXPECT_EQ(r::mirror_fen_text(board, color, 0, 15, sq("e3"), 0, 0), pos().mirror_fen());
}

TEST_F(R185Board, SetUpFields) {
  set("r3k2r/8/8/8/8/8/8/R3K2R w K - 37 20");
  EXPECT_EQ(pos().fifty, 0u);
  EXPECT_EQ(pos().ply, 0u);
  EXPECT_EQ(pos().search_ply, 0u);
  EXPECT_EQ(pos().last_move, 0u);
  // A FEN cannot tell whether a side has castled, so the set-up derives the flag from the rights:
  // 0 while the side holds at least one, 1 when it holds none, even with king and rooks on their
  // home squares.
  EXPECT_EQ(pos().has_castled[1], 0u);  // holds a right
  EXPECT_EQ(pos().has_castled[0], 1u);  // holds none
  set("r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1");
  EXPECT_EQ(pos().has_castled[0], 1u);
  EXPECT_EQ(pos().has_castled[1], 1u);

  // The en-passant square is keyed; the rest of the key is the same.
  set(after_e4);
  // Saved now because the next set-up overwrites the position.
  const u64 with_ep = pos().hash_key, pawns = pos().pawn_key;
  EXPECT_EQ(pos().ep_square, sq("e3"));
  set("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  // Both positions have the same men, rights and side to move, so their terms cancel in the XOR
  // and what remains is the key of e3 alone.
  EXPECT_EQ(with_ep ^ pos().hash_key, zobrist_castle_ep[sq("e3")]);
  EXPECT_EQ(pos().pawn_key, pawns);

  // in_check, also the result of the tools' set-up.
  EXPECT_EQ(pos().set_board_unchecked("4k3/8/8/8/8/8/8/4K2r w - - 0 1"), 1u);
  EXPECT_EQ(pos().in_check, 1u);
  set("4k3/8/8/8/8/8/8/4K2r b - - 0 1");
  // The flag concerns the side to move. The rook still attacks the white king, but with Black to
  // move it stays 0, and set_board accepts the position.
  EXPECT_EQ(pos().in_check, 0u);

  // The piece values of Vesk.ini count from the next set-up on.
  r::piece_value[2] = 300;
  set(start);
  // Two knights at 300 instead of 325 take 50 off 4075.
  EXPECT_EQ(pos().material_evaluation[1], 4025);
  // The check recomputes material with the same changed values, so it agrees with the stored sum.
  EXPECT_EQ(check_output(), "");
}

TEST_F(R185Board, RefusedFenKeepsThePosition) {
  set(kiwipete);
  // Built from the FEN in a separate object, so the reference shares nothing with the position
  // that the refused texts are tried on.
  const r::position before = [this] {
    r::position copy;
    copy.set_board(kiwipete);
    return copy;
  }();
  const char* const refused[] = {
      nullptr,
      "",
      "not a position",
      "8/8/8/8/8/8/8/8 w - - 0 1",                    // no kings
      "k7/8/8/8/8/8/8/K6K w - - 0 1",                 // two White kings
      "kP6/8/8/8/8/8/8/K7 w - - 0 1",                 // pawn on the last rank
      "k7/8/8/8/8/8/8/Kp6 b - - 0 1",                 // pawn on the first rank
      "k7/8/8/8/PPPPPPPP/PPPPPPPP/8/K7 w - - 0 1",    // 17 White men
  };
  // The position is not set up again between the texts, so damage done by one refusal would also
  // show in the rounds after it.
  for (const char* fen : refused) {
    EXPECT_FALSE(pos().set_board(fen)) << (fen ? fen : "(null)");
    EXPECT_EQ(pos().fen(), before.fen());
    EXPECT_EQ(pos().hash_key, before.hash_key);
    EXPECT_EQ(pos().pawn_key, before.pawn_key);
    EXPECT_EQ(pos().occupied, before.occupied);
    EXPECT_EQ(pos().occupied_rl45, before.occupied_rl45);
    EXPECT_EQ(pos().material_evaluation[0], before.material_evaluation[0]);
    EXPECT_EQ(pos().material_evaluation[1], before.material_evaluation[1]);
    EXPECT_EQ(pos().king_square[0], before.king_square[0]);
    EXPECT_EQ(pos().king_square[1], before.king_square[1]);
    // The consistency check covers fields that are not compared one by one above, such as the
    // board arrays and the other rotated sets.
    EXPECT_EQ(check_output(), "");
  }
  // The tools' form takes any text.
  pos().set_board_unchecked("8/8/8/8/8/8/8/8 w - - 0 1");
  // The empty board that set_board refused above is accepted here and replaces the position.
  EXPECT_EQ(pos().occupied, 0u);
  EXPECT_EQ(pos().material_evaluation[1], 0);
}

TEST_F(R185Board, CheckBoardIsSilentOnSetUps) {
  const char* const fens[] = {
      start, kiwipete, endgame3, position4, position5, after_e4,
      "k7/8/8/8/8/8/QQQ5/K7 w - - 0 1",  // promoted queens
      "4k3/8/8/8/8/8/8/4K2r w - - 0 1",  // in check
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
  };
  for (const char* fen : fens) {
    set(fen);
    vesk::platform::output_capture cap;
    EXPECT_EQ(pos().check_board(), 0) << fen;
    EXPECT_EQ(cap.out, "") << fen;
    // The stored keys are also compared with keys computed afresh, apart from what the check
    // prints.
    EXPECT_EQ(pos().hash_key, pos().compute_hash_key()) << fen;
    EXPECT_EQ(pos().pawn_key, pos().compute_pawn_key()) << fen;
  }
}

TEST_F(R185Board, CheckBoardReportsEachInconsistency) {
  struct Case {
    const char* what;
    std::function<void(r::position&)> spoil;
    // The complete expected output, so the order of the lines counts too.
    std::string report;
  };
  // In a report "good" is recomputed from the piece sets and "bad" is the stored value. Without
  // the a1 rook White's sets are worth 500 less, so the difference White minus Black is -500
  // against a stored 0. The comparison with the board array starts from the sets: a1, now in no
  // set, brings no board line, while d1 with an added bishop does. Black men appear there as
  // negative codes.
  const Case cases[] = {
      {"rook gone from its set", [](r::position& p) { p.white_rooks &= ~set_mask[56]; },
       "ERROR white occupied squares is bad!\n"
       "ERROR  material_evaluation is wrong, good=-500, bad=0\n"
       "ERROR  white_pieces is wrong, good=6, bad=7\n"},
      {"black occupancy", [](r::position& p) { p.black_occupied ^= set_mask[20]; },
       "ERROR black occupied squares is bad!\n"},
      {"rotated 90", [](r::position& p) { p.occupied_rl90 ^= 1; },
       "ERROR occupied squares (rotated left 90) is bad!\n"},
      {"rotated 45 left", [](r::position& p) { p.occupied_rl45 ^= 1ULL << 40; },
       "ERROR occupied squares (rotated left 45) is bad!\n"},
      {"rotated 45 right", [](r::position& p) { p.occupied_rr45 ^= 1ULL << 5; },
       "ERROR occupied squares (rotated right 45) is bad!\n"},
      {"material", [](r::position& p) { p.material_evaluation[1] += 5; },
       "ERROR  material_evaluation is wrong, good=0, bad=5\n"},
      {"piece count", [](r::position& p) { p.black_pieces = 6; },
       "ERROR  black_pieces is wrong, good=7, bad=6\n"},
      {"board array", [](r::position& p) { p.board[57] = 3; },
       "ERROR!  board[57]=3, should be 2\n"},
      {"colour array", [](r::position& p) { p.color[1] = 1; },
       "ERROR!  board[1]=2, should be -2\n"},
      {"bishop set on the queen's square",
       [](r::position& p) { p.white_bishops |= set_mask[59]; },
       "ERROR two pieces on same square\n"
       "ERROR  material_evaluation is wrong, good=325, bad=0\n"
       "ERROR!  board[59]=5, should be 3\n"},
      {"king square", [](r::position& p) { p.king_square[1] = 59; },
       "ERROR white occupied squares is bad!\n"
       "ERROR two pieces on same square\n"
       "ERROR!  board[59]=5, should be 6\n"},
  };
  for (const Case& c : cases) {
    set(start);
    // Each case starts from a fresh start position, so the damage of one does not carry into the
    // next.
    c.spoil(pos());
    vesk::platform::output_capture cap;
    const int lines = pos().check_board();
    EXPECT_EQ(cap.out, c.report) << c.what;
    // The return value is the number of lines printed, counted here by the newlines of the
    // expected report.
    EXPECT_EQ(lines, static_cast<int>(std::count(c.report.begin(), c.report.end(), '\n')))
        << c.what;
  }
}

// A record with the rooks-or-queens and bishops-or-queens sets (the shape
// 1.77 and 1.73 give the position): the shared set-up fills them and the
// shared check tests them.
struct position_with_sets : r::position {
  u64 white_rooks_queens{}, white_bishops_queens{};
  u64 black_rooks_queens{}, black_bishops_queens{};
};
// The extra fields are what switches the shared code to the combined sets; plain r::position lacks
// them and goes without that part.
static_assert(r::has_combined_sets<position_with_sets>);
static_assert(!r::has_combined_sets<r::position>);

TEST_F(R185Board, CombinedSetsPlugIntoSetUpAndCheck) {
  auto p = std::make_unique<position_with_sets>();
  // The two steps of a set-up are called directly so that they receive the derived type with its
  // extra sets. The fields must be read first, as the second step fills the sets from them.
  vesk::core::read_fen_fields(*p, start);
  r::finish_set_board(*p);
  u64 want = 0;
  // The queen on d1 belongs to both combined sets, here with the rooks and below with the bishops.
  for (const char* s : {"a1", "h1", "d1"}) want |= set_mask[sq(s)];
  EXPECT_EQ(p->white_rooks_queens, want);
  want = 0;
  for (const char* s : {"c1", "f1", "d1"}) want |= set_mask[sq(s)];
  EXPECT_EQ(p->white_bishops_queens, want);
  want = 0;
  for (const char* s : {"a8", "h8", "d8"}) want |= set_mask[sq(s)];
  EXPECT_EQ(p->black_rooks_queens, want);

  vesk::platform::output_capture cap;
  EXPECT_EQ(r::check_board(*p, r::piece_value), 0);
  EXPECT_EQ(cap.out, "");
  p->white_rooks_queens &= ~set_mask[sq("a1")];
  EXPECT_EQ(r::check_board(*p, r::piece_value), 1);
  // The first damage is repaired before the next is done, so that each call has a single line to
  // report.
  p->white_rooks_queens |= set_mask[sq("a1")];
  p->black_bishops_queens &= ~set_mask[sq("c8")];
  EXPECT_EQ(r::check_board(*p, r::piece_value), 1);
  // Both colours are compared together: a set under the wrong colour passes.
  p->black_bishops_queens |= set_mask[sq("c8")];
  p->white_rooks_queens &= ~set_mask[sq("a1")];
  p->black_rooks_queens |= set_mask[sq("a1")];
  EXPECT_EQ(r::check_board(*p, r::piece_value), 0);
  // The capture spans all four calls: the second and third printed one line each, the first and
  // last none.
  EXPECT_EQ(cap.out, "ERROR rooks_queens is bad!\nERROR bishops_queens is bad!\n");
}

// 1.85 and 1.94a key the same pieces, castling rights and en-passant
// squares; only 1.94a adds a side-to-move term.
TEST_F(R185Board, KeysAgreeWith194aBarTheSideTerm) {
  r::chess e185;
  vesk::r194a::chess e194;
  const char* const fens[] = {start, kiwipete, endgame3, position4, position5, after_e4,
                              "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1"};
  for (const char* fen : fens) {
    ASSERT_TRUE(e185.pos->set_board(fen));
    ASSERT_TRUE(e194.pos->set_board(fen));
    const r::position& a = *e185.pos;
    const vesk::r194a::position& b = *e194.pos;
    // Everything the two keys share cancels, leaving the side term of 1.94a: entry 1 with White to
    // move, entry 0 with Black. Those indices are a8 and b8, which cannot be en-passant squares,
    // so the term does not clash with an en-passant key.
    EXPECT_EQ(a.hash_key ^ b.hash_key, zobrist_castle_ep[a.side == 1 ? 1 : 0]) << fen;
    EXPECT_EQ(a.pawn_key, b.pawn_key) << fen;
    EXPECT_EQ(a.occupied_rl90, b.occupied_rl90) << fen;
    EXPECT_EQ(a.occupied_rl45, b.occupied_rl45) << fen;
    EXPECT_EQ(a.occupied_rr45, b.occupied_rr45) << fen;
    EXPECT_EQ(a.material_evaluation[0], b.material_evaluation[0]) << fen;
    EXPECT_EQ(a.material_evaluation[1], b.material_evaluation[1]) << fen;
    EXPECT_EQ(a.in_check, b.in_check) << fen;
  }
}

TEST_F(R185Board, EngineObject) {
  auto e = std::make_unique<r::chess>();
  ASSERT_NE(e->pos, nullptr);
  ASSERT_NE(e->stack, nullptr);
  // These values are those of a newly built engine, before any set-up or search.
  EXPECT_EQ(e->stack->top, 0);
  EXPECT_EQ(e->book_records, nullptr);
  EXPECT_EQ(e->book_record_count, 0);
  EXPECT_EQ(e->clock.mode, r::mode_clock);
  EXPECT_EQ(e->clock.moves_per_control, 0);
  EXPECT_EQ(e->clock.time_left[0], 0);
  EXPECT_EQ(e->clock.time_left[1], 0);
  EXPECT_EQ(e->lazy_init_pending, 0);
  EXPECT_EQ(e->stop_flag, 0);
  EXPECT_EQ(e->killer1[0].move, 0u);
  EXPECT_EQ(e->killer2[63].count, 0);
  EXPECT_EQ(e->pv[63][63], 0u);
  EXPECT_EQ(e->history[1][63][63], 0u);
  EXPECT_EQ(e->user_move_text[0], '\0');

  // The ray from a1 toward h8 is the long diagonal; a1 and b3 share no line.
  u64 diagonal = 0;
  for (const char* s : {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8"}) diagonal |= set_mask[sq(s)];
  // Both end squares belong to the ray, so a1 to h8 gives eight squares, not the six between them.
  // Squares on no common line give an empty set.
  EXPECT_EQ(e->ray_between(sq("a1"), sq("h8")), diagonal);
  EXPECT_EQ(e->ray_between(sq("a1"), sq("b3")), 0u);

  // The engine's own position takes a set-up straight after construction and counts with the
  // default piece values.
  ASSERT_TRUE(e->pos->set_board(start));
  EXPECT_EQ(e->pos->material_evaluation[1], 4075);
}

}  // namespace
