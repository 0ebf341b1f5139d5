// Building the opening database of release 2.00 from a PGN file: the
// dialogue behind the first command "create", the replay of the games and
// the table of (position, move) pairs with their results, and the file.
//
// The table is the book's record table: records are placed in the first
// free entry when their key is new, so the used entries form one run in the
// order the pairs were first met, and the file is that run.  A hashed index
// of the keys finds the entry of a known key at once.  Counters stop at 65,535.
#pragma once
#include <cstdio>
#include <memory>
#include <vector>

#include "releases/r200/position.h"
#include "core/pgn.h"
#include "releases/r200/opening_book.h"

namespace vesk::r200 {

class chess;

// What the tag section says about a game.
struct pgn_game_flags {
  bool white_won = false;
  bool black_won = false;
  bool drawn = false;
  bool accept = true;
};

// The state of one build: the book whose table is filled, the index of the
// keys placed in it and the board the games are replayed on (not the
// engine's).
class book_builder {
 public:
  explicit book_builder(opening_book& book);
  book_builder(const book_builder&) = delete;
  book_builder& operator=(const book_builder&) = delete;

  opening_book& book;
  std::unique_ptr<position> board;
  // Open-addressing index of the used entries: entry + 1 per slot, 0 when
  // free; kept at most half full.
  std::vector<u32> index;
  // Entries in use, from the first.
  u32 used = 0;
};

// Reads one game's tag lines and says what they hold: "1/2-1/2" (drawn, or
// not accepted when draws are left out), "1-0", "0-1" (the first of these
// tests a line passes decides), an Elo below the book's minimum (not
// accepted), a FEN tag (not accepted: only games from the start position
// are replayed).
void read_pgn_header(book_builder& builder, core::pgn_reader& pgn, pgn_game_flags* flags);
// Reads one game's moves; when the game is accepted, replays it from the
// start position and records the moves of its first move_deep full moves.
// The replay stops at the first word that names no legal move.
void read_pgn_moves(book_builder& builder, core::pgn_reader& pgn, const pgn_game_flags& flags);
// Adds one record to the table, or merges it into the record of its key;
// dropped when the table is full.
void book_insert(book_builder& builder, const book_record& record);
// Writes the table's records (up to the first empty entry) to the book_path
// file; the number written.  Nothing when the book's database file is open,
// nor when the table holds no record (the file in place is left as it was,
// and a line says so).
u32 book_write(opening_book& book);

// Builds the database from an open PGN file with the book's settings
// (move_deep, minimum_elo, include_draws): allocates a table of capacity
// entries, reads every game, writes the file and reports it.  Returns the
// number of records written, or -1 when the table cannot be allocated.
// The table is released at the end.
long build_book(opening_book& book, std::FILE* pgn, u32 capacity = book_table_entries);

// The dialogue: asks for the PGN file, the number of moves, the minimum Elo
// and whether drawn games count, then builds.  The number of records
// written; -1 when the PGN file cannot be opened (or the table cannot be
// had).
long create_book(opening_book& book);

// The program entry's "create": says so at once when book_path names no file
// that can be written (none set, a directory, a FIFO, no permission), else
// runs the dialogue on the engine's book.  True when a database was written.
bool create_book_entry(chess& engine);

}  // namespace vesk::r200
