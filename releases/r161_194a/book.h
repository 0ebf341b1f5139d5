// The book file of releases 1.73 to 1.94a: 24-byte records naming a move by
// the keys of the positions before and after it, read whole into memory.
// The reader, the lookup and the chooser are written once for every release
// that plays from such a file; 1.94a reads "Vesk194.bok", 1.73 to 1.85
// "Vesk.bin".  Release 1.94a only has the book builder's dialogue.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "core/opening_book_legal.h"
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
// that position is swapped with it at once.
void order_book_candidates(book_candidate* found, int n);

// The book move for the position, or 0.  Generates the moves of the side to
// move at ply 0 of the stack with `generate(stack, position)`, makes each
// one and looks its pair of keys up when it is legal.  After three positions without a hit
// (misses) it no longer looks.  With at least three moves found in the first
// half-move of each side (ply 0 or 1) one of the three heaviest is drawn by
// random() mod 3; otherwise the heaviest is played.
template <class P, class Generate>
move_word choose_book_move(P& p, move_stack& stack, const book_move_record* records, i32 count,
                           i32& misses, Generate&& generate, const book_random& random) {
  if (misses >= 3) return 0;
  generate(stack, p);
  const u64 before = book_key(p.hash_key, p.side);
  book_candidate found[book_candidates_max];
  int n = 0;
  const int end = stack.list_idx[1];
  for (int i = stack.list_idx[0]; i < end; ++i) {
    const move_word m = stack.moves[i].move;
    std::int16_t w = 0;
    core::with_legal_book_move(
        p, m, [&] { w = probe_book(records, count, before, book_key(p.hash_key, p.side)); });
    if (w > 0 && n < book_candidates_max) found[n++] = book_candidate{m, w};
  }
  if (n == 0) {
    ++misses;
    return 0;
  }
  order_book_candidates(found, n);
  if (n >= 3 && (p.ply == 0 || p.ply == 1)) {
    const int r = random ? random() : std::rand();
    return found[((r % 3) + 3) % 3].move;
  }
  return found[0].move;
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

// Writes the records, 24 bytes each, to a new or truncated regular file.
// The number written; -1 when the file cannot be created.
i32 write_book_file(const char* path, const book_move_record* records, i32 count);

}  // namespace vesk::r161_194a
