// Move text and perft of releases 1.61 and 1.73 over the flags-byte word.
//
// Coordinate text, SAN (out and in), chess::play and the perft walk are the
// routines these releases share with 1.77 and 1.85 (releases/r161_185:
// notation.h, perft.h), read through the word policy flags_word (word.h);
// what 1.61 and 1.73 give them is here:
//
//   play_rules_173, play_rules_161   chess::play: a fifth character must be a
//       promotion letter ("chess::play: illegal promotion"), the letter
//       picks the promotion piece and is ignored on a move that does not
//       promote, a promotion without a letter plays nothing ("chess:play:
//       error in updating promotion"); 1.61 also reports squares off the
//       board ("chess::play: square outside limits 0-63", then the text)
//   perft_rules_173, perft_rules_161 1.73 counts by kind of move, depths 1
//       to 9, with a heading; 1.61 counts moves alone, depths 1 to 7
//   move_list_text    the debug listing of one ply ("pml"): every move with
//       its order score, two to a line
//
// The castling reader (flags_word::castling) gives exactly "O-O" and
// "O-O-O" as the king's move with flags 0x02.  The SAN reader answers only
// moves the generators produce and make_move takes (so "e2-e4" is the
// generated double push, flags 0x08).
#pragma once
#include <string>

#include "core/bits.h"
#include "platform/output.h"
#include "releases/r161_173/move.h"
#include "releases/r161_185/release_rules.h"
#include "releases/r161_194a/move_stack.h"

namespace vesk::r161_173 {

using r161_194a::move_stack;

inline constexpr r161_185::play_rules play_rules_173 = {
    "chess:play: error in updating promotion\n", true, nullptr, "chess::play: illegal promotion\n",
    "chess::play: illegal move\n"};
inline constexpr r161_185::play_rules play_rules_161 = {
    "chess:play: error in updating promotion\n", true, "chess::play: square outside limits 0-63\n",
    "chess::play: illegal promotion\n", "chess::play: illegal move\n"};

inline constexpr r161_185::perft_rules perft_rules_173 = {9, true};
inline constexpr r161_185::perft_rules perft_rules_161 = {7, false};

// The moves of `ply` on the stack with their order scores:
//   - a pawn move (flags 0x10 or 0x08, en passant and promotions included)
//     "e2-e4 [0] ", "e4xd5 [0] " (no promotion letter);
//   - castling "0-0   [0] " for a king going to the g-file, else
//     "0-0-0 [0] ";
//   - another move "Ng1-f3 [0] " with the letter of the mover's colour
//     (White upper case, Black lower case);
// a newline after every move whose place in the whole stack, counted from
// 1, is even; then a newline and "list_idx[P] = N" for the ply and the ply
// after it.  The pieces are read from the board p, before the moves are
// made.
template <class P>
std::string move_list_text(const P& p, const move_stack& st, int ply) {
  static constexpr char white_letters[] = " PNBRQK";
  static constexpr char black_letters[] = " pnbrqk";
  if (!st.ply_in_range(ply) || !st.ply_in_range(ply + 1)) return {};
  std::string out;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    const int score = st.moves[i].score;
    const int from = move_from(m) & 63, to = move_to(m) & 63;
    const u32 f = move_flags(m);
    const char* a = core::square_names[from];
    const char* b = core::square_names[to];
    const char sep = (f & flag_capture) ? 'x' : '-';
    if (f & (flag_promotion | flag_pawn_move | flag_double_push)) {
      out += platform::format("%s%c%s [%d] ", a, sep, b, score);
    } else if (f & flag_castle) {
      out += platform::format((to & 7) == 6 ? "0-0   [%d] " : "0-0-0 [%d] ", score);
    } else {
      const int piece = static_cast<int>(p.board[from]);
      const char* letters =
          static_cast<int>(p.color[from]) == core::white ? white_letters : black_letters;
      const char letter = piece >= 0 && piece <= 6 ? letters[piece] : '?';
      out += platform::format("%c%s%c%s [%d] ", letter, a, sep, b, score);
    }
    if ((i + 1) % 2 == 0) out += "\n";
  }
  out += "\n";
  out += platform::format("list_idx[%d] = %d\n", ply, st.list_idx[ply]);
  out += platform::format("list_idx[%d] = %d\n", ply + 1, st.list_idx[ply + 1]);
  return out;
}

}  // namespace vesk::r161_173
