// The book file of releases 1.73 to 1.94a: 24-byte records naming a move by
// the keys of the positions before and after it, read whole into memory.
// The reader, the lookup and the chooser are written once for every release
// that plays from such a file; 1.94a reads "Vesk194.bok", 1.73 to 1.85
// "Vesk.bin".  Release 1.94a only has the book builder's dialogue.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "core/opening_book_legal.h"
#include "platform/file.h"
#include "releases/r161_194a/book_record.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"
#include "releases/r161_194a/movegen.h"

namespace vesk::r161_194a {

inline constexpr int book_record_size = 24;
// Largest book file read: the builder of 1.73 to 1.85 keeps at most this
// many records, so no book it writes is larger.  A larger file (damaged,
// foreign, or a sparse file of gigabytes) is refused as a missing one: read
// whole and searched at every root move it would stall the engine.
inline constexpr i32 book_max_records = 5242880;
// Moves one chooser call lists at most.
inline constexpr int book_candidates_max = 64;

// The key a book stores for a position: hash_key, complemented when White
// is to move.
inline constexpr u64 book_key(u64 hash_key, u32 side) { return side == white ? ~hash_key : hash_key; }

// One record from its 24 bytes (little-endian) and back.
book_move_record decode_book_record(const unsigned char* bytes);
void encode_book_record(const book_move_record& r, unsigned char* bytes);

// Which release's message a missing file gives.
enum class book_messages {
  r194a,        // "\"%s\" not found.\n"
  r173_to_r185  // "Opening binary file \"%s\" not found\n"
};

// Reads the whole file: every complete record (a shorter tail is not
// read).  A book already loaded is replaced ("deleting old book"); when the
// file cannot be opened its message goes to standard error, 0 is returned
// and the loaded book stays.  A name that is no regular file, or a file of
// more than book_max_records records (announced first with "too large"),
// counts as one that cannot be opened.  records is a new[] array (nullptr
// for none).
i32 load_book_file(const char* path, book_messages messages, book_move_record*& records,
                   i32& count);

// The pieces of the reader that do not depend on the record: the file
// opened with its number of whole records of record_size bytes (nullptr,
// after the messages above, when it cannot be read), the "deleting old
// book" line and the line of a short read.
std::FILE* open_book_file(const char* path, book_messages messages, int record_size,
                          i32* record_count);
void note_deleted_book();
void note_short_read(i32 got, i32 n);

// The reader over any book record of Size bytes, decode(bytes) giving a
// record (1.61 reads its 16-byte records with it).
template <int Size, class Record, class Decode>
i32 load_book_records(const char* path, book_messages messages, Record*& records, i32& count,
                      Decode&& decode) {
  i32 n = 0;
  std::FILE* f = open_book_file(path, messages, Size, &n);
  if (!f) return 0;
  if (records) {
    note_deleted_book();
    delete[] records;
    records = nullptr;
    count = 0;
  }
  Record* loaded = n > 0 ? new (std::nothrow) Record[static_cast<std::size_t>(n)] : nullptr;
  i32 got = 0;
  if (loaded) {
    unsigned char bytes[Size];
    while (got < n && std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes)
      loaded[got++] = decode(bytes);
  }
  std::fclose(f);
  note_short_read(got, n);
  if (got == 0) {
    delete[] loaded;
    loaded = nullptr;
  }
  records = loaded;
  count = got;
  return got;
}

// Writes the records, Size bytes each (encode(record, bytes)), to a new or
// truncated regular file.  The number written; -1 when the file cannot be
// created.  Records that cannot be flushed count as none written.
template <int Size, class Record, class Encode>
i32 write_book_records(const char* path, const Record* records, i32 count, Encode&& encode) {
  std::FILE* f = platform::open_regular_file(path ? path : "", "wb");
  if (!f) return -1;
  i32 written = 0;
  unsigned char bytes[Size];
  for (i32 i = 0; i < count && records; ++i) {
    encode(records[i], bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, f) != sizeof bytes) break;
    ++written;
  }
  if (std::fflush(f) != 0) written = 0;
  std::fclose(f);
  return written;
}

// The weight of the first record whose two keys both match; 0 when none
// does or nothing is loaded.
std::int16_t probe_book(const book_move_record* records, i32 count, u64 key_before,
                        u64 key_after);

// The random draw of the chooser (the C library generator by default).
using book_random = std::function<int()>;

struct book_candidate {
  move_word move;
  std::int16_t weight;
};

// Orders the found moves by weight, heaviest first: for each position from
// the first to the second-last, every later entry heavier than the one in
// that position is swapped with it at once.  With stop_when_settled the
// sort ends after a position at which nothing was swapped (so only the
// first entry is sure to be the heaviest).
void order_book_candidates(book_candidate* found, int n, bool stop_when_settled = false);

// How a chooser picks among the moves found: at the first half-move of
// each side (ply 0 or 1), with at least draw_from moves found, one of the
// first three in order by random() mod 3 -- where fewer than three were
// found, the missing one is no move and counts as a miss; otherwise the
// first.  sort_stops_when_settled as for order_book_candidates.
struct book_choice {
  int draw_from = 3;
  bool sort_stops_when_settled = false;
};

// The book move for the position, or 0: the moves of the side to move
// generated at ply 0 of the stack with `generate(stack, position)`, each
// legal one made and its weight asked of weight_after(position) with the
// move made (0 or less: not in the book).  After three positions without
// a book move (misses) it no longer looks.
template <class P, class Generate, class WeightAfter>
move_word choose_book_move_by(P& p, move_stack& stack, i32& misses, Generate&& generate,
                              WeightAfter&& weight_after, const book_choice& rules,
                              const book_random& random) {
  if (misses >= 3) return 0;
  generate(stack, p);
  book_candidate found[book_candidates_max];
  int n = 0;
  const int end = stack.list_idx[1];
  for (int i = stack.list_idx[0]; i < end; ++i) {
    const move_word m = stack.moves[i].move;
    std::int16_t w = 0;
    core::with_legal_book_move(p, m, [&] { w = weight_after(static_cast<const P&>(p)); });
    if (w > 0 && n < book_candidates_max) found[n++] = book_candidate{m, w};
  }
  if (n == 0) {
    ++misses;
    return 0;
  }
  order_book_candidates(found, n, rules.sort_stops_when_settled);
  move_word chosen = found[0].move;
  if (n >= rules.draw_from && (p.ply == 0 || p.ply == 1)) {
    const int r = random ? random() : std::rand();
    const int k = ((r % 3) + 3) % 3;
    chosen = k < n ? found[k].move : 0;
  }
  if (!chosen) ++misses;
  return chosen;
}

// The book move for the position, or 0.  Generates the moves of the side to
// move at ply 0 of the stack with `generate(stack, position)`, makes each
// one and looks its pair of keys up when it is legal.  After three positions without a hit
// (misses) it no longer looks.  With at least three moves found in the first
// half-move of each side (ply 0 or 1) one of the three heaviest is drawn by
// random() mod 3; otherwise the heaviest is played.
template <class P, class Generate>
move_word choose_book_move(P& p, move_stack& stack, const book_move_record* records, i32 count,
                           i32& misses, Generate&& generate, const book_random& random) {
  const u64 before = book_key(p.hash_key, p.side);
  return choose_book_move_by(
      p, stack, misses, generate,
      [&](const P& after) {
        return probe_book(records, count, before, book_key(after.hash_key, after.side));
      },
      book_choice{}, random);
}

// The chooser with the generators of the move stack (captures, then quiet
// moves, at ply 0).
template <class P>
move_word choose_book_move(P& p, move_stack& stack, const book_move_record* records, i32 count,
                           i32& misses, const book_random& random) {
  return choose_book_move(
      p, stack, records, count, misses,
      [](move_stack& st, P& pos) {
        st.reset_stack();
        gen_captures(&st, &pos, static_cast<int>(pos.side), 0);
        gen_quiets(&st, &pos, static_cast<int>(pos.side), 0);
      },
      random);
}

// The answers of the book builder's dialogue.
struct book_dialogue_answers {
  int depth = 5;               // full moves, 5 to 40 (twice as many plies)
  int min_games = 1;           // games a move must have been played in
  bool include_draws = true;   // drawn games count
  int plies() const { return depth * 2; }
};

// The three questions of the book builder, the same in 1.73 to 1.94a:
// "How many moves deep (min = 5, max = 40)? " (the number clamped to 5..40,
// echoed as plies), "Minimum games per move: " (a negative answer becomes 1,
// one above games_max becomes games_max) and "Include draw games?(y/n) "
// (read until an answer that is not empty; one beginning with 'n' leaves
// drawn games out).  Each answer is one whole line: a number answer is the
// number the line begins with, 0 when it begins with none (then clamped as
// above), and whatever else the line holds is let go with it.
book_dialogue_answers ask_book_questions(int games_max);
// The first question alone (1.61's builder asks only it), echoing the plies
// with echo_format (%d); the full moves, 5 to 40.
int ask_book_depth(const char* echo_format);

// Writes the records, 24 bytes each, to a new or truncated regular file.
// The number written; -1 when the file cannot be created.
i32 write_book_file(const char* path, const book_move_record* records, i32 count);

}  // namespace vesk::r161_194a
