// The opening book of release 1.61: Vesk.bin of 16-byte records, each the
// key of the position a book move reaches (its hash_key, complemented when
// White is to move in it), a weight above 0 and six bytes of 0, in the
// order in which the builder first met the positions.
//
//   load_book         reads the file whole into the engine's records (the
//                     shared reader, releases/r161_194a/book.h)
//   probe_book        the weight of the first record with the key
//   choose_book_move  the move of the engine's position (the shared chooser
//                     over 1.61's keys): the heaviest legal move whose
//                     position the book holds; in the first half-move of
//                     each side, with two or more found, one of the first
//                     three by rand() mod 3 (a missing third is no move);
//                     three positions without a move end the book for the
//                     game
//   create_book       the console command "book": asks how many moves deep
//                     (5..40), replays that many half-moves less one of every
//                     game with a result of a PGN file (the shared PGN reader
//                     and replay walk, releases/r161_185/book_replay.h),
//                     counts per position reached the games won by the side
//                     that moved there and the draws (32-bit counts), and
//                     keeps every position with a count above 0, weighted
//                     by it (at most 32,767)
// A PGN file that cannot be opened says "Error opening file: ..." and keeps
// the book that is loaded.
#pragma once
#include <string>

#include "releases/r161/chess.h"

namespace vesk::r161 {

inline constexpr const char* book_file_name = "Vesk.bin";
inline constexpr int book_record_bytes = 16;
// Positions the builder keeps at most.
inline constexpr i32 book_work_limit = 5000000;

book_key_record decode_book_record(const unsigned char* bytes);
void encode_book_record(const book_key_record& r, unsigned char* bytes);

// Records read (0 when the file is missing: the book loaded stays).
i32 load_book(chess& e);
// The weight of the first loaded record whose key is `key`, 0 when none.
std::int16_t probe_book(const chess& e, u64 key);
// The book move of the engine's position, or 0 (a miss is counted).
move_word choose_book_move(chess& e);

// Asks the depth, then builds the book from the PGN file at `path` by
// replaying the games on `pos` (left where the last game ended); the
// records also become the engine's book.  The number written, -1 when the
// PGN file cannot be opened.
i32 create_book(chess& e, position& pos, const char* path);
// The build after the depth question (`moves` full moves, 5..40).
i32 build_book(chess& e, position& pos, const char* path, int moves);
// "book <pgn>" on the engine's position.
i32 book_command(chess& e, const char* line);

}  // namespace vesk::r161
