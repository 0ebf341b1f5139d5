// Position routines that releases 1.61 to 1.85 write once, over their own
// position records: the set-up after the FEN fields are read, the keys, the
// consistency check behind "validate" and the mirrored FEN behind "mirror".
//
// A record needs the field names of the 1.85 position (board, color,
// king_square, search_ply, ply, fifty, side, xside, castle_rights,
// ep_square, last_move, the piece bitboards white_pawns .. black_queens,
// white_occupied / black_occupied, occupied, the three rotated occupancies,
// hash_key, pawn_key, material_evaluation, white_pieces / black_pieces,
// pawn_count, in_check, has_castled).  What the others add plugs in here:
//   - 1.77 and 1.73 add the combined sets white_rooks_queens,
//     white_bishops_queens, black_rooks_queens and black_bishops_queens: the
//     set-up fills them and check_board tests them (has_combined_sets);
//   - 1.61 keeps board and color as 32-bit integers (an empty square has
//     colour -1) and reads its FEN with a parser of its own before calling
//     finish_set_board; check_board and the mirrored FEN take its arrays as
//     they are.
// Keys: no side-to-move term; one constant per castling right held; the
// en-passant square's entry of zobrist_castle_ep when there is one.
#pragma once
#include <cstdint>
#include <string>

#include "core/attacks.h"
#include "core/bits.h"
#include "core/setup.h"
#include "core/tables.h"
#include "core/zobrist.h"
#include "platform/output.h"
#include "releases/r161_194a/keys.h"

namespace vesk::r161_185 {

using namespace vesk::core;
using r161_194a::castle_key;
using i64 = std::int64_t;

// Positions that keep rooks-or-queens and bishops-or-queens sets per colour.
template <class P>
concept has_combined_sets = requires(P& p) {
  p.white_rooks_queens;
  p.white_bishops_queens;
  p.black_rooks_queens;
  p.black_bishops_queens;
};

// The position key from scratch: every piece, the castling constants of the
// rights held and the en-passant square.
template <class P>
u64 position_hash_key(const P& p) {
  u64 key = piece_square_keys(p, false) ^ castle_key(p.castle_rights);
  if (p.ep_square >= 0 && p.ep_square < 64) key ^= zobrist_castle_ep[p.ep_square];
  return key;
}

// The set-up once board, color, side, xside, castle_rights and ep_square
// hold what the FEN text says: bitboards, occupancies, material by the
// record's piece values, counts, keys, castled flags, the move counters (0: those of
// the text are not used) and in_check, which it returns.
template <class P>
u32 finish_set_board(P& p) {
  derive_board_fields(p);
  p.last_move = 0;
  p.search_ply = 0;
  p.ply = 0;
  p.fifty = 0;
  p.hash_key ^= castle_key(p.castle_rights);
  if (p.ep_square >= 0 && p.ep_square < 64) p.hash_key ^= zobrist_castle_ep[p.ep_square];
  p.in_check = is_attacked(p, p.king_square[p.side], static_cast<int>(p.xside)) ? 1 : 0;
  return p.in_check;
}

// Prints one line for every inconsistency between the board arrays and the
// derived fields, in a fixed order; changes nothing.  Returns the number of
// lines printed.
template <class P>
int check_board(const P& p, const i32 value[7]) {
  int problems = 0;
  const auto report = [&problems](const std::string& message) {
    platform::write_out(message + "\n");
    ++problems;
  };
  const u64 white_king = p.king_square[1] < 64 ? set_mask[p.king_square[1]] : 0;
  const u64 black_king = p.king_square[0] < 64 ? set_mask[p.king_square[0]] : 0;
  const u64 white_sets[6] = {p.white_pawns, p.white_knights, p.white_bishops,
                             p.white_rooks, p.white_queens,  white_king};
  const u64 black_sets[6] = {p.black_pawns, p.black_knights, p.black_bishops,
                             p.black_rooks, p.black_queens,  black_king};

  u64 white_all = 0, black_all = 0;
  for (int i = 0; i < 6; ++i) {
    white_all |= white_sets[i];
    black_all |= black_sets[i];
  }
  if (white_all != p.white_occupied) report("ERROR white occupied squares is bad!");
  if (black_all != p.black_occupied) report("ERROR black occupied squares is bad!");

  u64 rl90 = 0, rl45 = 0, rr45 = 0;
  for (int b = 0; b < 64; ++b) {
    if (p.board[rot90_map[b]]) rl90 |= set_mask[b];
    if (p.board[rot45l_map[b]]) rl45 |= set_mask[b];
    if (p.board[rot45r_map[b]]) rr45 |= set_mask[b];
  }
  if (rl90 != p.occupied_rl90) report("ERROR occupied squares (rotated left 90) is bad!");
  if (rl45 != p.occupied_rl45) report("ERROR occupied squares (rotated left 45) is bad!");
  if (rr45 != p.occupied_rr45) report("ERROR occupied squares (rotated right 45) is bad!");

  if constexpr (has_combined_sets<P>) {
    // The union of both colours is compared, as the sets have always been checked.
    if ((p.white_bishops_queens | p.black_bishops_queens) !=
        (p.white_bishops | p.white_queens | p.black_bishops | p.black_queens))
      report("ERROR bishops_queens is bad!");
    if ((p.white_rooks_queens | p.black_rooks_queens) !=
        (p.white_rooks | p.white_queens | p.black_rooks | p.black_queens))
      report("ERROR rooks_queens is bad!");
  }

  u64 any = 0, once = 0;
  for (int i = 0; i < 6; ++i) {
    any |= white_sets[i] | black_sets[i];
    once ^= white_sets[i];
    once ^= black_sets[i];
  }
  if (any != once) report("ERROR two pieces on same square");

  i64 good = 0;
  for (int piece = 1; piece <= 5; ++piece)
    good += static_cast<i64>(pop_count(white_sets[piece - 1]) - pop_count(black_sets[piece - 1])) *
            value[piece];
  const i64 bad = static_cast<i64>(p.material_evaluation[1]) - p.material_evaluation[0];
  if (good != bad)
    report(platform::format("ERROR  material_evaluation is wrong, good=%lld, bad=%lld",
                            static_cast<long long>(good), static_cast<long long>(bad)));

  const int white_count = pop_count(p.white_knights | p.white_bishops | p.white_rooks |
                                    p.white_queens);
  if (white_count != p.white_pieces)
    report(platform::format("ERROR  white_pieces is wrong, good=%d, bad=%d", white_count,
                            static_cast<int>(p.white_pieces)));
  const int black_count = pop_count(p.black_knights | p.black_bishops | p.black_rooks |
                                    p.black_queens);
  if (black_count != p.black_pieces)
    report(platform::format("ERROR  black_pieces is wrong, good=%d, bad=%d", black_count,
                            static_cast<int>(p.black_pieces)));

  for (int c = 1; c >= 0; --c) {
    const u64* sets = c == 1 ? white_sets : black_sets;
    for (int piece = 1; piece <= 6; ++piece) {
      u64 squares = sets[piece - 1];
      while (squares) {
        const int sq = pop_lsb(&squares);
        if (static_cast<int>(p.board[sq]) == piece && static_cast<int>(p.color[sq]) == c) continue;
        report(platform::format("ERROR!  board[%d]=%d, should be %s%d", sq,
                                static_cast<int>(p.board[sq]), c == 1 ? "" : "-", piece));
      }
    }
  }
  return problems;
}

// The FEN of the position turned upside down with the colours exchanged:
// output square i shows board square i ^ 56, White pieces in lower case;
// "w" when Black is to move; castling right 1 written "k", 2 "q", 4 "K",
// 8 "Q"; the en-passant square mirrored; a move number of 1000 or more is
// left out.  Board and colour arrays of any integer type.
template <class B, class C>
std::string mirror_fen_text(const B* board, const C* color, i64 side, u32 castle_rights,
                            i64 ep_square, i64 fifty, i64 ply) {
  static const char letters[] = " PNBRQK";
  std::string s;
  for (int row = 0; row < 8; ++row) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      const int sq = (row * 8 + file) ^ 56;
      const int piece = static_cast<int>(board[sq]);
      if (piece < 1 || piece > 6) {
        ++run;
        continue;
      }
      if (run) s.push_back(static_cast<char>('0' + run));
      run = 0;
      const char upper = letters[piece];
      s.push_back(static_cast<int>(color[sq]) == 1 ? static_cast<char>(upper - 'A' + 'a') : upper);
    }
    if (run) s.push_back(static_cast<char>('0' + run));
    if (row < 7) s.push_back('/');
  }
  s += side == 0 ? " w " : " b ";
  if (castle_rights & 15) {
    if (castle_rights & 1) s.push_back('k');
    if (castle_rights & 2) s.push_back('q');
    if (castle_rights & 4) s.push_back('K');
    if (castle_rights & 8) s.push_back('Q');
  } else {
    s.push_back('-');
  }
  s.push_back(' ');
  s += (ep_square >= 0 && ep_square < 64) ? square_names[ep_square ^ 56] : "-";
  s.push_back(' ');
  s += std::to_string(fifty);
  s.push_back(' ');
  const i64 move_number = ply / 2 + 1;
  if (move_number < 1000) s += std::to_string(move_number);
  return s;
}

// Prints mirror_fen_text followed by a newline.
template <class B, class C>
void print_mirror_fen(const B* board, const C* color, i64 side, u32 castle_rights, i64 ep_square,
                      i64 fifty, i64 ply) {
  platform::write_out(
      mirror_fen_text(board, color, side, castle_rights, ep_square, fifty, ply) + "\n");
}

}  // namespace vesk::r161_185
