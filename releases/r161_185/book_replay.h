// Replaying the games of a PGN file for the book builders of 1.61 to 1.85.
//
// The games come from the PGN reader of 2.00's database builder
// (core/pgn.h), so a file is read as found in the wild: moves glued to
// their numbers, comments, variations, annotation glyphs, CR LF line ends.
// What a builder keeps of a game is its own business; what they all do is
// the same walk:
//   1. read the game's tag lines (read_game_tags);
//   2. decide from them how many half-moves of the game to replay (0 or
//      less: the game is passed over, its moves read and dropped);
//   3. at the first word of the game's moves, set the board up for the game;
//   4. replay the moves one by one, each read on the board as a generated
//      legal move, and report each with the colour that made it and the book
//      keys of the positions before and after it.
// A word that names no legal move ends the game's replay there: every later
// move would be read on a position out of step with the game.  A game with a
// FEN tag does not start from the start position; its tags say so and the
// builders pass it over.
//
// The board a builder hands in has
//   u32 mover() const           the colour to move (1 White, 0 Black)
//   u64 book_key() const        the position's key as the book stores it
//   bool play(const std::string& word)
//                               reads the word as a legal move and makes it;
//                               false (the position unchanged) when it names
//                               no legal move
// and nothing else; each release brings its own (its position, its move
// word and its SAN reader).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/pgn.h"

namespace vesk::r161_185 {

// What the tag lines of one game say, as far as the book builders ask.
struct pgn_game_tags {
  enum class result_kind { none, white_won, black_won, drawn, other };
  result_kind result = result_kind::none;  // the Result tag (none: no tag)
  bool has_ply_count = false;
  long ply_count = 0;       // the PlyCount tag, read as atoi reads it
  bool has_setup = false;   // a FEN tag: not a game from the start position
  bool has_tags = false;    // at least one tag line was read
};

// Reads the tag lines at the reader's place (those of the next game).
pgn_game_tags read_game_tags(core::pgn_reader& pgn);

// Reads the rest of the current game (its moves, up to its end) unused.
void skip_game_moves(core::pgn_reader& pgn);

// Replays the moves of the current game (its tags already read) on the
// board: start() at the first word of its moves, then each move word played
// until max_plies half-moves have been made or a word names no legal move;
// the later words of the game are read and dropped.  on_move(mover, key
// before, key after) is told each half-move made; when it answers false the
// reading stops at once and false is returned (the caller reads no further).
// True when the game was read to its end.
template <class Board, class OnStart, class OnMove>
bool replay_game_moves(core::pgn_reader& pgn, Board& board, long max_plies, OnStart&& start,
                       OnMove&& on_move) {
  using core::pgn_item_kind;
  bool started = false;
  bool replaying = max_plies > 0;
  long plies = 0;
  for (;;) {
    const core::pgn_item& item = pgn.peek();
    if (item.kind == pgn_item_kind::end_of_file || item.kind == pgn_item_kind::tag_line) return true;
    if (item.kind == pgn_item_kind::game_end) {
      pgn.next();
      return true;
    }
    const core::pgn_item word = pgn.next();
    if (!started) {
      started = true;
      start();
    }
    if (word.kind != pgn_item_kind::move || !replaying) continue;
    const std::uint32_t mover = board.mover();
    const std::uint64_t before = board.book_key();
    if (!board.play(word.text)) {
      replaying = false;
      continue;
    }
    if (++plies >= max_plies) replaying = false;
    if (!on_move(mover, before, board.book_key())) return false;
  }
}

// The walk over every game of an open file.  plies_for(tags) answers how
// many half-moves of the game to replay (0 or less: none, and start is not
// called); start and on_move as for replay_game_moves.  False when on_move
// stopped the reading, true when the whole file was read.
template <class Board, class PliesFor, class OnStart, class OnMove>
bool replay_book_games(std::FILE* file, Board& board, PliesFor&& plies_for, OnStart&& start,
                       OnMove&& on_move) {
  core::pgn_reader pgn(file);
  while (!pgn.at_end()) {
    const pgn_game_tags tags = read_game_tags(pgn);
    const long plies = plies_for(tags);
    if (plies <= 0) {
      skip_game_moves(pgn);
      continue;
    }
    if (!replay_game_moves(pgn, board, plies, start, on_move)) return false;
  }
  return true;
}

}  // namespace vesk::r161_185
