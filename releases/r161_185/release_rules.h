// What a release of 1.61 to 1.85 supplies to the move text, game end, PGN
// and perft routines they share (notation.h, gameend.h, pgn.h, perft.h):
// the texts it prints, the few rules in which it differs, and how its move
// word is read.  The routines are written once over this description;
// binding<P> names the description of the release whose position is P.
//
// 1.85 and 1.77 use rules_177_185 and the 1.77-1.94a move word
// (r161_194a::bitfield_word); 1.73 and 1.61 the flags-byte word
// (r161_173::flags_word) and the play and perft rules of
// releases/r161_173/text.h, each with its own game-end texts.  A release's
// resignations and losses on time come in through the resigned and
// lost_on_time hooks of its binding (hooks.h).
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
