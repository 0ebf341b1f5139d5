// The book of release 1.94a: "Vesk194.bok" in the 24-byte records of 1.73
// to 1.94a (releases/r161_194a/book.h), the misses of its chooser and the
// dialogue of "create", which builds no book.
#pragma once
#include <cstdint>

#include "releases/r161_194a/book.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

class chess;

inline constexpr const char* book_file_name = "Vesk194.bok";

// Root positions without a book hit since the last new game; at 3 the book
// is no longer asked.  The protocol handlers set it to 0 at a new game.
extern i32 book_misses;
// The random draw of the chooser; empty means the C library generator.
void set_book_random(book_random random);
// For tests: misses 0 and the C library generator.
void reset_book_state();

// Reads "Vesk194.bok" from the working directory, or the file at path.
i32 load_book(chess& engine);
i32 load_book(chess& engine, const char* path);
std::int16_t probe_book(const chess& engine, u64 key_before, u64 key_after);
move_word choose_book_move(chess& engine);

// The dialogue of "create <pgn path>": asks for the depth, the games per
// move and whether to count draws, drops the loaded book, checks that the
// PGN file opens and reports an empty result; no book is built and no file
// is written.  -1 when the PGN file cannot be opened, else 0.
int create_book(chess& engine, const char* pgn_path);

}  // namespace vesk::r194a
