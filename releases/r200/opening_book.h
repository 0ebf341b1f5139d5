// The opening database of release 2.00: a file of 16-byte records, one per
// (position, move) pair, with the results of the games that played it.
//
// Record layout, little-endian, no header, no padding between records:
//   bytes 0-7   key: the position's hash_key before the move with bits 52..63
//               replaced by to x 64 + from of the move
//   bytes 8-9   games
//   bytes 10-11 white wins
//   bytes 12-13 black wins
//   bytes 14-15 draws
// A key of 0 marks an empty place in the builder's table and is never written.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/bits.h"

namespace vesk::r200 {

using namespace vesk::core;
using u16 = std::uint16_t;

struct book_record {
  u64 key = 0;
  u16 games = 0;
  u16 white_wins = 0;
  u16 black_wins = 0;
  u16 draws = 0;
};

inline constexpr int book_record_size = 16;

// Entries of the builder's table (256 MB of records).
inline constexpr u32 book_table_entries = 16777216;

// Key of the record of a move: the low 52 bits of key, to x 64 + from above.
inline constexpr u64 book_key(int from, int to, u64 key) {
  return (key & ((u64{1} << 52) - 1)) |
         (static_cast<u64>((to & 63) * 64 + (from & 63)) << 52);
}

// The record in its file form and back, byte by byte.
void encode_book_record(const book_record& r, unsigned char out[book_record_size]);
book_record decode_book_record(const unsigned char in[book_record_size]);
// Appends one record in its file form; false when the write fails.
bool write_book_record(std::FILE* file, const book_record& r);

// The file name the database path stands for on this system: empty for a
// blank path (which names no file), else the path with Windows separators
// and drive turned into local ones.
std::string book_file_name(const std::string& book_path);

class opening_book {
 public:
  opening_book() = default;
  ~opening_book();
  opening_book(const opening_book&) = delete;
  opening_book& operator=(const opening_book&) = delete;

  // Builder's table: forgets the records and sets the number of entries.
  void book_set_capacity(u32 n);
  // Allocates capacity zeroed records and announces the new database.
  // False when capacity is 0 or the memory cannot be had (nothing written).
  bool book_alloc();
  // Zeroes every entry of the table.
  void book_clear();

  // Opens the database named by book_path (the configuration setting) for
  // probing; true when it is open.  A failure writes
  // "error opening database: <path>": a missing file, a name that is no
  // regular file, or a file of more than max_records records (announced
  // first with "opening database too large").
  bool book_open();
  bool book_open(const std::string& path);
  // Closes the database file when one is open.
  void book_close();
  bool is_open() const { return file != nullptr; }

  // record.key is the key wanted; on success the four counters are filled
  // from the first record of the file with that key.  Opens the database
  // first when it is not open (and fails, with the open message, when that
  // fails).
  bool book_probe(book_record* record);

  // Builder's in-memory table (absent when not building).
  std::unique_ptr<book_record[]> records;
  u32 capacity = 0;
  // The database file while open for probing.
  std::FILE* file = nullptr;
  // Number of whole 16-byte records in the open file.
  u64 records_in_file = 0;
  // Builder settings.
  i32 move_deep = 0;
  i32 minimum_elo = 0;
  u8 include_draws = 1;

  // Files of at most this many records are read once at open into a sorted
  // index; larger ones are read from the start at every probe.
  u64 index_limit = u64{1} << 24;
  // Larger files are refused.  No database the builder writes holds more
  // records than its table; a bigger file (a damaged or foreign one, or a
  // sparse file of gigabytes) would take the engine seconds to minutes to
  // read before its first move, at open or at every probe.
  u64 max_records = book_table_entries;

 private:
  bool scan_file(book_record* record);
  void build_index();
  // Sorted by key; for a key present several times the record met first.
  std::vector<book_record> index_;
  bool indexed_ = false;
};

// One move the database knows at the root, with its weight for the side to
// move (its wins plus draws).
struct book_candidate {
  u32 move;
  int weight;
};

// The weighted choice among candidates: each gets weight x 100 / total
// percent (truncated), a draw r is taken modulo the sum of percents and the
// moves' percents are taken off it in order; the move that makes it
// negative is chosen.  -1 when no move can be chosen (sum of percents 0).
int pick_book_candidate(const book_candidate* candidates, int count, unsigned random_draw);

}  // namespace vesk::r200
