// Board of release 2.00: bit operations, tables, keys, FEN, attacks,
// generation, make/unmake and the perft command.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "releases/r200/gameend.h"
#include "releases/r200/perft.h"
#include "board_test_util.h"
#include "core/attacks.h"
#include "core/zobrist.h"
#include "perft_cases.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"
#include "releases/r194a/gameend.h"
#include "releases/r200/chess.h"

using namespace vesk::r200;
using vesk::testing::legal_moves;
using vesk::testing::play_moves;
using vesk::testing::sq;

namespace {

class Board : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vesk::testing::init_board_tables(); }
  position pos;
  void set(const char* fen) { ASSERT_TRUE(pos.set_board(fen)) << fen; }
};

u64 bits(std::initializer_list<const char*> names) {
  u64 b = 0;
  for (const char* n : names) b |= 1ULL << sq(n);
  return b;
}

// --- bits and move words -------------------------------------------------

TEST(Bits, ScansAndCounts) {
  vesk::core::init_masks();
  u64 b = 0x8000000000000000ULL;
  EXPECT_EQ(pop_lsb(&b), 63);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(pop_lsb(&b), 99);
  EXPECT_EQ(b, 0u);
  const u64 c = 0x0000000100000000ULL;
  EXPECT_EQ(first_bit(&c), 32);
  EXPECT_EQ(c, 0x0000000100000000ULL);
  const u64 e = 0;
  EXPECT_EQ(first_bit(&e), 99);
  EXPECT_EQ(pop_count(~0ULL), 64);
  EXPECT_EQ(pop_count(0), 0);
  // The table scan and pop_lsb agree on every single bit and on mixed sets.
  for (int i = 0; i < 64; ++i) {
    u64 one = 1ULL << i;
    EXPECT_EQ(first_bit(&one), i);
    u64 mixed = one | (1ULL << 63);
    EXPECT_EQ(pop_lsb(&mixed), i);
  }
  for (int i = 0; i < 64; ++i) EXPECT_EQ(set_mask[i] ^ clear_mask[i], ~0ULL);
}

TEST(Bits, MoveWordsAndSquareText) {
  EXPECT_EQ(encode_move(60, 62, 0, 0, 6), 0x600FBCu);
  EXPECT_EQ(encode_move(52, 36, 0, 0, 1), 0x100934u);
  const move_word m = encode_move(12, 3, 4, 5, 1);
  EXPECT_EQ(m, 0x1540CCu);
  int f, t, c, p, pc;
  decode_move(m, &f, &t, &c, &p, &pc);
  EXPECT_EQ(f, 12);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(p, 5);
  EXPECT_EQ(pc, 1);
  move_word out = 0;
  encode_move(60 + 64, 62, 16, 0, 6, &out);  // each field masked to its width
  EXPECT_EQ(out, 0x600FBCu);
  EXPECT_EQ(sq("e2"), 52);
  EXPECT_EQ(sq("h1"), 63);
  EXPECT_EQ(sq("a8"), 0);
  EXPECT_EQ(vesk::core::raw_square_from_text('a', '1'), 56);
  EXPECT_EQ(vesk::core::square_from_text('i', '1'), -1);
  EXPECT_STREQ(square_names[52], "e2");
}

// --- attack tables -------------------------------------------------------

// Walks a ray on the board by coordinates: the oracle for the tables.
u64 walk(int s, int df, int dr, u64 occ) {
  u64 a = 0;
  int f = s & 7, r = s >> 3;
  for (;;) {
    f += df;
    r += dr;
    if (f < 0 || f > 7 || r < 0 || r > 7) break;
    a |= 1ULL << (r * 8 + f);
    if (occ & (1ULL << (r * 8 + f))) break;
  }
  return a;
}

// Rotated occupancies of a plain occupancy.
void rotate(u64 occ, u64* rl90, u64* rl45, u64* rr45) {
  *rl90 = *rl45 = *rr45 = 0;
  for (int b = 0; b < 64; ++b) {
    if (occ & (1ULL << rot90_map[b])) *rl90 |= 1ULL << b;
    if (occ & (1ULL << rot45l_map[b])) *rl45 |= 1ULL << b;
    if (occ & (1ULL << rot45r_map[b])) *rr45 |= 1ULL << b;
  }
}

TEST(Tables, SlidingAttacksMatchARayWalk) {
  vesk::testing::init_board_tables();
  u64 seed = 0x9E3779B97F4A7C15ULL;
  for (int round = 0; round < 4000; ++round) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const int s = static_cast<int>(seed % 64);
    u64 occ = (seed * 0xD6E8FEB86659FD93ULL) & (seed >> 3);
    occ |= 1ULL << s;  // the piece stands on its square
    u64 rl90, rl45, rr45;
    rotate(occ, &rl90, &rl45, &rr45);
    const u64 rook = walk(s, 1, 0, occ) | walk(s, -1, 0, occ) | walk(s, 0, 1, occ) | walk(s, 0, -1, occ);
    const u64 bishop = walk(s, 1, 1, occ) | walk(s, -1, -1, occ) | walk(s, 1, -1, occ) | walk(s, -1, 1, occ);
    ASSERT_EQ(rank_attack(s, occ) | file_attack(s, rl90), rook) << "square " << s;
    ASSERT_EQ(diag_a8h1_attack(s, rl45) | diag_a1h8_attack(s, rr45), bishop) << "square " << s;
  }
}

TEST(Tables, StepTablesAndEdges) {
  vesk::testing::init_board_tables();
  EXPECT_EQ(knight_attacks[sq("a1")], bits({"b3", "c2"}));
  EXPECT_EQ(knight_attacks[sq("h8")], bits({"g6", "f7"}));
  int valid = 0;
  for (int k = 0; k < 8; ++k) valid += knight_steps[k][sq("a1")] >= 0;
  EXPECT_EQ(valid, 2);
  EXPECT_EQ(king_steps[2][sq("h4")], -1);
  EXPECT_EQ(king_attacks[sq("a1")], bits({"a2", "b2", "b1"}));
  // Rook on d4 with f4 occupied: up to the blocker, not beyond.
  const u64 occ = bits({"d4", "f4"});
  EXPECT_EQ(rank_attack(sq("d4"), occ), bits({"a4", "b4", "c4", "e4", "f4"}));
  EXPECT_EQ(rank_attacks[sq("a8")][0], 0u);
  EXPECT_EQ(diag_a8h1_attacks[sq("a1")][1], 0u);
  for (const i32* idx : {rot90_index, rot45l_index, rot45r_index}) {
    std::set<int> seen(idx, idx + 64);
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 63);
  }
  EXPECT_EQ(rot45l_map[0], sq("a1"));
  EXPECT_EQ(rot45l_map[28], sq("a8"));
  EXPECT_EQ(rot45l_map[35], sq("h1"));
  EXPECT_EQ(rot45r_map[1], sq("a7"));
  EXPECT_EQ(rot45r_map[28], sq("a1"));
  EXPECT_EQ(rot90_map[8], sq("b1"));
  EXPECT_EQ(vesk::core::index_of(rot90_map.data(), 99), -1);
}

// --- position, keys and FEN ----------------------------------------------

TEST(Zobrist, FixedValuesAreInPlace) {
  EXPECT_EQ(zobrist_castle_ep[0], 0x5D73A5FFDF5FF619ULL);
  EXPECT_EQ(zobrist_castle_ep[1], 0x2BFC698C48DDA22BULL);
  EXPECT_EQ(zobrist_castle_ep[15], 0x1B8DA19AB28AD804ULL);
  EXPECT_EQ(zobrist_castle_ep[16], 0x23DCB789481002C6ULL);
  EXPECT_EQ(zobrist_castle_ep[32], 0x7AEA9451B6E5D395ULL);
  EXPECT_EQ(zobrist_piece[1][52], 0x23EE23BA65D19372ULL);
  EXPECT_EQ(zobrist_piece[6][60], 0x7414053041DD2AB0ULL);
  EXPECT_EQ(zobrist_piece[12][4], 0x64247C8819F3618CULL);
  for (int s = 0; s < 64; ++s) EXPECT_EQ(zobrist_piece[0][s], zobrist_piece[1][s]);
  std::set<u64> all(zobrist_castle_ep, zobrist_castle_ep + 64);
  for (int r = 1; r < 13; ++r) all.insert(zobrist_piece[r], zobrist_piece[r] + 64);
  EXPECT_EQ(all.size(), 64u + 12u * 64u);
}

TEST_F(Board, StartPositionSetUp) {
  set(vesk::core::start_fen);
  EXPECT_EQ(pos.material_evaluation[0], 4075);
  EXPECT_EQ(pos.material_evaluation[1], 4075);
  EXPECT_EQ(pos.phase, 0u);
  EXPECT_EQ(pos.white_pieces, 7);
  EXPECT_EQ(pos.black_pieces, 7);
  EXPECT_EQ(pos.pawn_count[0], 8);
  EXPECT_EQ(pos.pawn_count[1], 8);
  EXPECT_EQ(pos.king_square[0], 4);
  EXPECT_EQ(pos.king_square[1], 60);
  EXPECT_EQ(pos.has_castled[0], 0);
  EXPECT_EQ(pos.has_castled[1], 0);
  EXPECT_EQ(pos.in_check, 0);
  u64 pieces = 0;
  for (int s = 0; s < 64; ++s)
    if (pos.board[s]) pieces ^= zobrist_piece[vesk::core::zobrist_row(pos.board[s], pos.color[s])][s];
  EXPECT_EQ(pos.hash_key, pieces ^ zobrist_castle_ep[15] ^ zobrist_castle_ep[32]);
  EXPECT_EQ(pos.occupied, 0xFFFF00000000FFFFULL);
}

TEST_F(Board, KeyTermsForCastlingSideAndEnPassant) {
  const char* body = "4k3/8/8/8/8/8/8/4K3";
  auto piece_keys = [&] {
    return zobrist_piece[6][60] ^ zobrist_piece[12][4];
  };
  set((std::string(body) + " b - - 0 1").c_str());
  EXPECT_EQ(pos.hash_key, piece_keys() ^ zobrist_castle_ep[0] ^ zobrist_castle_ep[16]);
  set((std::string(body) + " w - a6 0 1").c_str());
  EXPECT_EQ(pos.hash_key,
            piece_keys() ^ zobrist_castle_ep[0] ^ zobrist_castle_ep[16] ^ zobrist_castle_ep[32]);
  EXPECT_EQ(pos.phase, 2u);
  EXPECT_EQ(pos.material_key, 0u);
  EXPECT_EQ(pos.white_pieces + pos.black_pieces, 0);
  EXPECT_EQ(pos.has_castled[0], 1);
}

TEST_F(Board, FenFieldsAndRoundTrips) {
  struct row {
    const char* fen;
    u32 side, rights;
    int ep;
  } rows[] = {
      {"8/8/8/8/8/8/8/8 b - - 0 1", 0, 0, -1},
      {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", 1, 0, 44},
      {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", 1, 0, -1},
      {"4k3/8/8/8/8/8/8/4K3 w - e33 0 1", 1, 0, -1},
      {"4k3/8/8/8/8/8/8/4K3 w - j9 0 1", 1, 0, -1},
      {"r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1", 1, 9, -1},
      {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", 0, 0, -1},  // two blanks: Black to move
      {"4k3/8/8/8/8/8/8/4K3", 0, 0, -1},             // fields missing
  };
  for (const auto& r : rows) {
    vesk::core::fen_reader reader;
    reader.set_fen_text(r.fen);
    u8 b[64], c[64];
    u32 side, xside, rights;
    i32 ep;
    reader.parse_fen(b, c, &side, &xside, &rights, &ep);
    EXPECT_EQ(side, r.side) << r.fen;
    EXPECT_EQ(xside, 1 - r.side) << r.fen;
    EXPECT_EQ(rights, r.rights) << r.fen;
    EXPECT_EQ(ep, r.ep) << r.fen;
  }
  set(vesk::core::start_fen);
  EXPECT_EQ(vesk::core::fen_string(pos.board, pos.color, pos.side, pos.castle_rights,
                                   pos.ep_square, pos.fifty, pos.ply),
            vesk::core::start_fen);
  // A full board (71 characters of placement) is read to its last square.
  const char* full = "r1b1k2r/p1ppqpb1/1n2pnp1/3PN1B1/1p2P1P1/2N2Q1p/PPP1BP1P/R3K2R b KQkq - 0 1";
  set(full);
  EXPECT_EQ(vesk::core::fen_string(pos.board, pos.color, pos.side, pos.castle_rights,
                                   pos.ep_square, pos.fifty, pos.ply),
            full);
  EXPECT_EQ(pos.board[63], rook);
  // The FEN's counters are not used: ply and fifty restart.
  set("4k3/8/8/8/8/8/8/4K3 w - - 57 80");
  vesk::platform::output_capture cap;
  pos.print_fen();
  EXPECT_EQ(cap.out, "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n");
}

TEST_F(Board, MalformedFenNeverWritesOutsideTheBoard) {
  // Overlong ranks, too many ranks, junk: the reader clips and the
  // set-up refuses what is not a position.
  const char* junk[] = {
      "rnbqkbnrrrrrrrrr/pppppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "k7/8/8/8/8/8/8/8/8/8/8/K7 w - - 0 1",
      "99999999/99999999/x/y/z w - - 0 1",
      "",
      "/////////////////////////////////////////////////////////////////////////",
      "4k3/8/8/8/8/8/8/4K3 w KQkqKQkqKQkqKQkqKQkq abcdefgh 0 1",
  };
  for (const char* f : junk) {
    position p;
    p.set_board_unchecked(f);  // must not crash or write out of bounds
    vesk::core::fen_reader reader;
    reader.set_fen_text(f);
    u8 b[64], c[64];
    u32 s, xs, cr;
    i32 ep;
    reader.parse_fen(b, c, &s, &xs, &cr, &ep);
    EXPECT_LE(cr, 15u);
  }
}

TEST_F(Board, PositionsThatCannotBePlayedAreRefused) {
  set(vesk::core::start_fen);
  const u64 key = pos.hash_key;
  const char* bad[] = {
      "8/8/8/8/8/8/8/8 w - - 0 1",                                  // no kings
      "4k3/8/8/8/8/8/8/8 w - - 0 1",                                // one king
      "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",                             // two White kings
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                             // pawn on the last rank
      "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",                             // pawn on the first rank
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 x",  // fine: kept below
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(pos.set_board(bad[i])) << bad[i];
    EXPECT_EQ(pos.hash_key, key) << bad[i];
  }
  EXPECT_TRUE(pos.set_board(bad[5]));
  // 17 White men.
  EXPECT_FALSE(pos.set_board("4k3/8/8/8/8/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1"));
}

TEST(BoardText, PrintHexAndBoard) {
  vesk::testing::init_board_tables();
  vesk::platform::output_capture cap;
  print_hex64(0x0000000100000002ULL);
  EXPECT_EQ(cap.out, "0x       1       2\n");
  cap.out.clear();
  position p;
  p.set_board("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  p.print_board();
  const std::string line = "       +---+---+---+---+---+---+---+---+\n";
  std::string want = "\n" + line;
  want += "    8  |   | . |   | . |(K)| . |   | . |\n" + line;
  for (int r = 7; r >= 2; --r) {
    want += vesk::platform::format("   %2d  ", r);
    want += (r % 2 == 0) ? "|   | . |   | . |   | . |   | . |\n" : "| . |   | . |   | . |   | . |   |\n";
    want += line;
  }
  want += "    1  | R |   | . |   | K |   | . |   |\n" + line;
  want += "         a   b   c   d   e   f   g   h\n\n";
  EXPECT_EQ(cap.out, want);
}

// --- attack queries ------------------------------------------------------

TEST_F(Board, AttackQueries) {
  set("4k3/8/8/8/3P4/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(pos.attacked(sq("e5"), 1));
  set("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
  EXPECT_FALSE(pos.attacked(sq("e5"), 1));
  set("4k3/8/8/r7/8/8/8/R3K3 w - - 0 1");
  EXPECT_FALSE(pos.attacked(sq("a8"), 1));
  EXPECT_TRUE(pos.attacked(sq("a5"), 1));
  EXPECT_FALSE(pos.attacked(sq("a5"), 2));
  EXPECT_EQ(pos.count_attackers(sq("a5"), 2), 0);
  set("4k3/8/8/8/7P/8/8/K7 w - - 0 1");
  EXPECT_FALSE(pos.attacked(sq("a4"), 1));
  EXPECT_FALSE(pos.attacked(sq("a5"), 1));  // no wrap from h4 to a5
  set("4k3/8/8/8/2P1P3/8/8/4K3 w - - 0 1");
  EXPECT_EQ(pos.count_attackers(sq("d5"), 1), 1);
  EXPECT_EQ(pos.attackers_to(sq("d5")), bits({"c4"}));
  set("4k3/8/8/2p1p3/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(pos.attackers_to(sq("d4")), bits({"e5"}));
  set("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  i32 out[32];
  EXPECT_EQ(pos.attackers_of_type(2, 1, sq("d2"), out), 2);
  EXPECT_EQ(out[0], 45);
  EXPECT_EQ(out[1], 57);
  EXPECT_EQ(pos.attackers_of_type(1, 1, sq("d2"), out), 0);
  // Queen counted once; a king and a rook both on the square's lines.
  set("4k3/8/8/8/3q4/8/8/3RK3 w - - 0 1");
  EXPECT_EQ(pos.count_attackers(sq("d2"), 1), 2);  // rook d1 and king e1
  EXPECT_EQ(pos.count_attackers(sq("d2"), 0), 1);  // the queen
  EXPECT_EQ(pos.attackers_to(sq("d2")), bits({"d1", "e1", "d4"}));
}

// --- generation ------------------------------------------------------------

std::vector<std::string> texts(const move_list& l, int from = 0) {
  std::vector<std::string> v;
  for (int i = from; i < l.count; ++i) v.push_back(move_text(l.move[i]));
  return v;
}

TEST_F(Board, GenerationOrderAndKinds) {
  attack_tables t;
  move_list l;
  set(vesk::core::start_fen);
  EXPECT_EQ(t.gen_captures(&pos, &l), 0);
  EXPECT_EQ(t.gen_quiets(&pos, &l), 20);
  EXPECT_EQ(texts(l)[0], "b1a3");  // knights first, pushes after
  set("3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  t.gen_captures(&pos, &l);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"e7e8q", "e7d8q", "e7d8r", "e7d8b", "e7d8n"}));
  const int n = l.count;
  t.gen_quiets(&pos, &l);
  std::vector<std::string> q = texts(l, n);
  EXPECT_NE(std::find(q.begin(), q.end(), "e7e8r"), q.end());
  EXPECT_NE(std::find(q.begin(), q.end(), "e7e8n"), q.end());
  EXPECT_EQ(std::find(q.begin(), q.end(), "e7e8q"), q.end());
  EXPECT_EQ(move_captured(l.move[1]), rook);
  // Castling without the right is generated and refused by make_move.
  set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  t.gen_captures(&pos, &l);
  t.gen_quiets(&pos, &l);
  EXPECT_EQ(texts(l)[0], "e1g1");
  undo_record u;
  EXPECT_FALSE(pos.make_move(l.move[0], &u));
  // En passant only with the square set.
  set("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  t.gen_captures(&pos, &l);
  ASSERT_EQ(l.count, 1);
  EXPECT_EQ(move_text(l.move[0]), "e5d6");
  EXPECT_EQ(move_captured(l.move[0]), 1);
  set("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(t.gen_captures(&pos, &l), 0);
  // A king is never captured.
  set("4k3/8/8/8/8/8/8/4KR1r b - - 0 1");
  pos.side = 1;
  pos.xside = 0;
  t.gen_captures(&pos, &l);
  for (const auto& m : texts(l)) EXPECT_NE(m.substr(2), "e8");
}

TEST_F(Board, OnlyRealEnPassantCaptures) {
  // The e.p. square is keyed with the raw-index neighbour rule (h5 beside a4),
  // but no capture is generated that no pawn can make.
  set(vesk::core::start_fen);
  ASSERT_TRUE(play_moves(pos, {"e2e4", "h7h5", "a2a4"}));
  EXPECT_EQ(pos.ep_square, sq("a3"));
  EXPECT_EQ(legal_moves(pos).size(), 21u);
  // A FEN naming an impossible square generates nothing for it either.
  set("4k3/8/8/8/4p3/8/8/4K3 b - e3 0 1");
  EXPECT_EQ(legal_moves(pos).size(), 6u);  // five king moves and e4e3
}

// --- make / unmake ---------------------------------------------------------

struct snapshot {
  u8 board[64], color[64], king_square[2];
  i32 ply, fifty, ep, mat[2], pieces[2], pawns[2];
  u32 side, xside, rights, last, phase;
  u64 bb[13], occ[4], keys[3];
  u8 in_check, castled[2];
  explicit snapshot(const position& p) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    std::memcpy(board, p.board, 64);
    std::memcpy(color, p.color, 64);
    king_square[0] = p.king_square[0];
    king_square[1] = p.king_square[1];
    ply = p.ply;
    fifty = p.fifty;
    ep = p.ep_square;
    mat[0] = p.material_evaluation[0];
    mat[1] = p.material_evaluation[1];
    pieces[0] = p.black_pieces;
    pieces[1] = p.white_pieces;
    pawns[0] = p.pawn_count[0];
    pawns[1] = p.pawn_count[1];
    side = p.side;
    xside = p.xside;
    rights = p.castle_rights;
    last = p.last_move;
    phase = p.phase;
    const u64 b[13] = {p.white_pawns, p.white_knights, p.white_bishops, p.white_rooks,
                       p.white_queens, p.white_occupied, p.black_pawns, p.black_knights,
                       p.black_bishops, p.black_rooks, p.black_queens, p.black_occupied,
                       p.occupied};
    std::memcpy(bb, b, sizeof bb);
    occ[0] = p.occupied_rl45;
    occ[1] = p.occupied_rr45;
    occ[2] = p.occupied_rl90;
    occ[3] = 0;
    keys[0] = p.hash_key;
    keys[1] = p.pawn_key;
    keys[2] = p.material_key;
    in_check = p.in_check;
    castled[0] = p.has_castled[0];
    castled[1] = p.has_castled[1];
  }
  bool operator==(const snapshot& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

TEST_F(Board, MakeMoveEdgeCases) {
  set(vesk::core::start_fen);
  ASSERT_TRUE(play_moves(pos, {"e2e4"}));
  EXPECT_EQ(pos.ep_square, -1);
  EXPECT_EQ(pos.fifty, 0);
  EXPECT_EQ(pos.ply, 1);
  EXPECT_EQ(pos.side, 0u);
  {
    vesk::platform::output_capture cap;
    pos.print_fen();
    EXPECT_EQ(cap.out, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n");
  }
  // Castling through an attacked square or without the right: refused, nothing changed.
  for (const char* fen : {"4k3/8/8/8/8/8/6b1/4K2R w K - 5 1", "4k3/8/8/8/8/8/8/4K2R w - - 5 1"}) {
    set(fen);
    pos.fifty = 7;
    const snapshot before(pos);
    undo_record u;
    EXPECT_FALSE(pos.make_move(encode_move(60, 62, 0, 0, king), &u)) << fen;
    EXPECT_TRUE(snapshot(pos) == before) << fen;
  }
  // A move that exposes the king is refused and leaves no trace.
  set("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
  {
    const snapshot before(pos);
    undo_record u;
    EXPECT_FALSE(pos.make_move(encode_move(sq("e2"), sq("d3"), 0, 0, bishop), &u));
    EXPECT_TRUE(snapshot(pos) == before);
  }
  // Rights go with a rook that moves or is taken on its corner.
  set("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
  ASSERT_TRUE(play_moves(pos, {"h8h1"}));
  EXPECT_EQ(pos.castle_rights, 2u | 8u);
  set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(play_moves(pos, {"a1a2"}));
  EXPECT_EQ(pos.castle_rights, 1u | 4u | 8u);
  // En passant removes the pawn and refreshes the material signature.
  set("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_TRUE(play_moves(pos, {"e5d6"}));
  EXPECT_EQ(pos.board[sq("d5")], 0);
  EXPECT_EQ(pos.pawn_count[0], 0);
  EXPECT_EQ(pos.material_key, pos.compute_material_key());
  EXPECT_EQ(pos.pawn_key, pos.compute_pawn_key());
  // A promotion without capture refreshes phase and material key too.
  set("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  const i32 before = pos.material_evaluation[1];
  ASSERT_TRUE(play_moves(pos, {"a7a8q"}));
  EXPECT_EQ(pos.white_queens, bits({"a8"}));
  EXPECT_EQ(pos.material_evaluation[1] - before, 875);
  EXPECT_EQ(pos.material_key, pos.compute_material_key());
  EXPECT_EQ(pos.phase, phase_of(pos.material_evaluation[0] + pos.material_evaluation[1]));
}

// The null move passes the turn: no en-passant square, clocks cleared, both
// side keys exchanged, so the key is that of the position set up afresh with
// the other side to move; taking it back restores everything.
TEST_F(Board, NullMoveAndBack) {
  set("4k3/8/8/8/3pP3/8/8/4K3 b - e3 9 1");
  pos.last_move = encode_move(sq("e2"), sq("e4"), 0, 0, pawn);
  pos.fifty = 9;
  pos.in_check = 0;
  const snapshot before(pos);
  null_undo u;
  pos.make_null(&u);
  EXPECT_EQ(pos.side, static_cast<u32>(white));
  EXPECT_EQ(pos.xside, static_cast<u32>(black));
  EXPECT_EQ(pos.ep_square, -1);
  EXPECT_EQ(pos.fifty, 0);
  EXPECT_EQ(pos.last_move, 0u);
  EXPECT_EQ(pos.ply, before.ply);
  position fresh;
  ASSERT_TRUE(fresh.set_board("4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1"));
  EXPECT_EQ(pos.hash_key, fresh.hash_key);
  pos.in_check = 1;  // the search sets it below a null move
  pos.unmake_null(&u);
  EXPECT_TRUE(snapshot(pos) == before);
}

TEST_F(Board, HalfMoveClockSurvivesAtFullWidth) {
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  pos.fifty = 300;
  const snapshot before(pos);
  undo_record u;
  ASSERT_TRUE(pos.make_move(encode_move(sq("a1"), sq("a2"), 0, 0, rook), &u));
  EXPECT_EQ(pos.fifty, 301);
  pos.unmake_move(&u);
  EXPECT_TRUE(snapshot(pos) == before);
}

TEST_F(Board, KeyHistoryRefusesMovesBeforeItIsFull) {
  set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  int made = 0;
  for (int i = 0; i < history_capacity + 10; ++i) {
    const bool w = pos.side == white;
    const move_word m = w ? encode_move(sq(i % 4 < 2 ? "a1" : "a2"), sq(i % 4 < 2 ? "a2" : "a1"), 0, 0, rook)
                          : encode_move(sq(i % 4 < 2 ? "e8" : "d8"), sq(i % 4 < 2 ? "d8" : "e8"), 0, 0, king);
    undo_record u;
    if (!pos.make_move(m, &u)) break;
    ++made;
  }
  EXPECT_EQ(made, history_limit);
  EXPECT_LT(pos.ply, history_capacity);
}

// Perft walk that checks, at every node, the incremental keys against a fresh
// set-up and that unmake restores every field.
void checked_walk(position& p, int depth, std::uint64_t* nodes) {
  if (depth == 0) return;
  move_list l;
  gen_all(&p, &l);
  for (int i = 0; i < l.count; ++i) {
    const snapshot before(p);
    undo_record u;
    if (!p.make_move(l.move[i], &u)) {
      ASSERT_TRUE(snapshot(p) == before) << "refused move left a trace: " << move_text(l.move[i]);
      continue;
    }
    ++*nodes;
    position fresh;
    const std::string fen = vesk::core::fen_string(p.board, p.color, p.side, p.castle_rights,
                                                   p.ep_square, 0, 0);
    fresh.set_board_unchecked(fen.c_str());
    ASSERT_EQ(p.hash_key, fresh.hash_key) << fen;
    ASSERT_EQ(p.pawn_key, fresh.pawn_key) << fen;
    ASSERT_EQ(p.material_key, fresh.material_key) << fen;
    ASSERT_EQ(p.occupied_rl90, fresh.occupied_rl90) << fen;
    ASSERT_EQ(p.occupied_rl45, fresh.occupied_rl45) << fen;
    ASSERT_EQ(p.occupied_rr45, fresh.occupied_rr45) << fen;
    ASSERT_EQ(p.phase, fresh.phase) << fen;
    ASSERT_EQ(p.material_evaluation[0], fresh.material_evaluation[0]) << fen;
    ASSERT_EQ(p.material_evaluation[1], fresh.material_evaluation[1]) << fen;
    checked_walk(p, depth - 1, nodes);
    p.unmake_move(&u);
    ASSERT_TRUE(snapshot(p) == before) << "unmake of " << move_text(l.move[i]);
  }
}

// Near the end of the key history make_move refuses every move, and perft
// counts only what make_move takes, at the last ply too.
TEST(Perft, CountsOnlyWhatMakeMoveTakes) {
  vesk::testing::init_board_tables();
  chess engine;
  ASSERT_TRUE(engine.pos->set_board(vesk::core::start_fen));
  engine.pos->ply = history_limit - 1;
  reset_perft_state();
  engine.perft_walk(engine.pos, 2, 0);
  EXPECT_EQ(perft_state().at[0].moves, 20u);
  EXPECT_EQ(perft_state().at[1].moves, 0u);
}

TEST(Perft, EveryNodeKeepsKeysAndUnmakeRestores) {
  vesk::testing::init_board_tables();
  for (const auto& c : vesk::testing::perft_cases()) {
    position p;
    ASSERT_TRUE(p.set_board(c.fen.c_str()));
    std::uint64_t nodes = 0;
    checked_walk(p, 3, &nodes);
    EXPECT_GT(nodes, 0u);
  }
}

TEST(Perft, ReportTable) {
  vesk::testing::init_board_tables();
  chess engine;
  engine.pos->set_board(vesk::core::start_fen);
  vesk::platform::output_capture cap;
  engine.perft(3);
  EXPECT_EQ(cap.out,
            "depth          moves   captures en_passant  promotion     castle\n"
            "perft(1):         20          0          0          0          0\n"
            "perft(2):        400          0          0          0          0\n"
            "perft(3):       8902         34          0          0          0\n");
  const std::string first = cap.out;
  cap.out.clear();
  engine.perft(3);
  EXPECT_EQ(cap.out, first);  // counters restart with every command
  cap.out.clear();
  engine.perft(0);
  engine.perft(11);
  EXPECT_EQ(cap.out,
            "Error (depth must be from 1 to 10): perft 0\n"
            "Error (depth must be from 1 to 10): perft 11\n");
}

// --- game end: the insufficient-material claim ----------------------------

// The draw is claimed only where no sequence of legal moves can mate; both
// engines adjudicate through the same rule.
TEST(GameEnd, InsufficientMaterialOnlyWhereNoMateIsPossible) {
  vesk::testing::init_board_tables();
  const std::string draw = "1/2-1/2 {Vesk: insufficient material}\n";
  struct row {
    const char* fen;
    bool drawn;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},           // bare kings
      {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},          // knight against the bare king
      {"4k3/8/8/8/8/8/8/4KB2 b - - 0 1", true},          // bishop against the bare king
      {"4kn2/8/8/8/8/8/8/4K3 w - - 0 1", true},          // Black's lone knight
      {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},        // bishops on dark squares, one a side
      {"4kb2/8/8/6B1/8/4B3/8/2B1K3 w - - 0 1", true},    // four bishops, all dark
      {"b1b1k3/8/8/8/8/8/8/4K3 b - - 0 1", true},        // two light bishops of one side
      {"4k3/8/8/8/8/8/8/4KNN1 w - - 0 1", false},        // two knights: mate can be helped
      {"4k3/8/8/8/8/8/8/4KNN1 b - - 0 1", false},
      {"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", false},        // minor against minor
      {"4kn2/8/8/8/8/8/8/4KN2 b - - 0 1", false},
      {"4kb2/8/8/8/8/8/8/4KB2 w - - 0 1", false},        // bishops on both colours
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},       // the bishop pair
      {"4k3/8/8/8/8/8/8/3NKB2 w - - 0 1", false},        // bishop and knight
      {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},         // rook
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},        // pawn
      {"4kq2/8/8/8/8/8/8/4K3 w - - 0 1", false},         // queen
      {"bbbbkbbb/bbbbbbbb/8/8/8/8/8/4K3 w - - 0 1", false},  // fifteen bishops, both colours
      {"b1b1k1b1/1b1b1b1b/8/8/8/8/8/4K3 w - - 0 1", true},   // seven, all light: still no mate
  };
  position p;
  vesk::r194a::chess engine194;
  for (const row& r : rows) {
    ASSERT_TRUE(p.set_board(r.fen)) << r.fen;
    EXPECT_EQ(game_end_text(&p), r.drawn ? draw : "") << "2.00: " << r.fen;
    ASSERT_TRUE(engine194.pos->set_board(r.fen)) << r.fen;
    EXPECT_EQ(vesk::r194a::game_end_text(engine194), r.drawn ? draw : "") << "1.94a: " << r.fen;
  }
  // The claim is printed once, by the engine's game-end check.
  chess engine;
  engine.pos->set_board("4k3/8/8/8/8/8/8/4KB2 w - - 0 1");
  vesk::platform::output_capture cap;
  EXPECT_TRUE(engine.check_game_end());
  EXPECT_EQ(cap.out, draw);
}

}  // namespace
