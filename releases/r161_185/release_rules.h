// What a release of 1.61 to 1.85 supplies to the move text, game end, PGN
// and perft routines they share (notation.h, gameend.h, pgn.h, perft.h):
// the texts it prints, the few rules in which it differs, and how its move
// word is read.  The routines are written once over this description;
// binding<P> names the description of the release whose position is P.
//
// 1.85 and 1.77 use rules_185 and the 1.77-1.94a move word unchanged.  What
// the older releases give (each specialises release_of for its position):
//
//   1.73  its flags-byte move word (a policy with the members of
//         flagged_move_word); chess::play takes the first generated move
//         with the text's squares, a promotion letter picks the promotion
//         piece and is ignored on a move that does not promote, a promotion
//         without a letter prints "chess:play: error in updating
//         promotion\n" and plays nothing; game end, PGN and perft as 1.85,
//         with its loss on time tested after the draws (lost_on_time).
//   1.61  play as 1.73, and squares off the board print
//         "chess::play: square outside limits 0-63\n" then the text;
//         game end: its resignations first (resigned), then insufficient
//         material ("1/2-1/2 {Vesk claims a draw: insufficient
//         material}\n"), the fifty-move rule at 99 half-moves ("1/2-1/2
//         {draw by fifty-move-rule}\n"), its repetition ("1/2-1/2 {draw by
//         repetition claims by White}\n" or "... Black}\n" by the side to
//         move, counted over its own game-key list), then "1-0 {White
//         mates}", "0-1 {Black mates}", "1/2-1/2 {Stalemate}"; perft counts
//         moves only, printed without a heading ("perft(%d): %llu\n"), to
//         depth 7.
//
// Optional members of binding<P> (found by their names when present):
//   static core::game_end resigned(const Engine&)      tested before the draws
//   static core::game_end lost_on_time(const Engine&)  tested after the draws
#pragma once
#include "core/gameend.h"
#include "core/perft_walk.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/notation.h"

namespace vesk::r161_185 {

using core::u32;
using r161_194a::move_word;

struct play_rules {
  // A four-character text naming a promotion: nullptr plays the first such
  // move generated (a queen); otherwise this line is printed and nothing
  // is played.
  const char* bare_promotion;
  // A promotion letter after a move that does not promote is ignored
  // (true), or the text names no move (false).
  bool letter_ignored_on_plain_move;
  // Squares off the board: nullptr says nothing; otherwise this line, then
  // "move = ", the text and a newline.
  const char* outside_board;
  const char* illegal_promotion;
  const char* illegal_move;
};

struct perft_rules {
  int max_depth;  // depths 1 .. max_depth are counted, others refused
  bool by_kind;   // a heading and the capture, en-passant, promotion and
                  // castling columns; otherwise the moves alone
};

struct pgn_rules {
  const char* path;     // in the working directory
  const char* tags[6];  // Event .. Black, each a whole line; Result follows
  const char* start_fen;
};

struct release_rules {
  play_rules play;
  core::game_end_texts game_end;
  perft_rules perft;
  pgn_rules pgn;
};

// The rules of 1.85, which 1.77 shares as they stand.
inline constexpr release_rules rules_177_185 = {
    {nullptr, false, nullptr, "chess::play: illegal promotion\n", "chess::play: illegal move\n"},
    {{core::draw_test::repetition, core::draw_test::fifty_moves, core::draw_test::material},
     {"1/2-1/2 {Vesk: draw by 3-fold repetition}\n", "1/2-1/2 {Vesk: draw by 3-fold repetition}\n"},
     "1/2-1/2 {Vesk: draw by fifty-move-rule}\n",
     "1/2-1/2 {Vesk: insufficient material}\n",
     "1/2-1/2 {Stalemate}\n",
     "1-0 {White mates}\n",
     "0-1 {Black mates}\n",
     100},
    {9, true},
    {"Vesk.pgn",
     {"[Event \"Chess game\"]\n", "[Site \"My computer\"]\n", "[Date \"2004.01.31\"]\n",
      "[Round \"1\"]\n", "[White \"Vesk\"]\n", "[Black \"Vesk\"]\n"},
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}};

}  // namespace vesk::r161_185
