/*
 * Converts opening-book records between file bytes and structs, opens book files, looks up weights
 * by key pair, sorts candidate moves and holds the builder's console dialogue. Loading and writing
 * pass through the header's templates, which receive the record codecs from here; the loading one
 * also calls back for opening and messages. The record array stays with the caller, as no state is
 * kept here.
 */
#include "releases/r161_194a/book.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "protocol/line_io.h"
#include "protocol/words.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/output.h"

namespace vesk::r161_194a {

namespace {

// Starts at the highest byte so that b[0] ends up lowest, whatever the host's byte order: 01 02
// followed by zeros gives 0x0201, or 513.
u64 read_u64(const unsigned char* b) {
  u64 v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}
void write_u64(u64 v, unsigned char* b) {
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

book_move_record decode_book_record(const unsigned char* bytes) {
  book_move_record r{};
  r.key_before = read_u64(bytes);
  r.key_after = read_u64(bytes + 8);
  // Joined as unsigned first, then taken as signed: FF FF is 65535 and becomes -1.
  r.weight = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[16] | (bytes[17] << 8)));
  for (int i = 0; i < 6; ++i) r.unused[i] = bytes[18 + i];
  return r;
}

void encode_book_record(const book_move_record& r, unsigned char* bytes) {
  write_u64(r.key_before, bytes);
  write_u64(r.key_after, bytes + 8);
  const auto w = static_cast<std::uint16_t>(r.weight);
  bytes[16] = static_cast<unsigned char>(w & 0xFF);
  bytes[17] = static_cast<unsigned char>(w >> 8);
  // Carried along unchanged, so that decoding and encoding a record gives back the same 24 bytes.
  for (int i = 0; i < 6; ++i) bytes[18 + i] = r.unused[i];
}

// On success the caller owns the open file and must close it; on failure record_count is left
// unwritten.
std::FILE* open_book_file(const char* path, book_messages messages, int record_size,
                          i32* record_count) {
  const char* name = path ? path : "";
  // A FIFO, a device or a directory is no book: it is a missing file.
  std::FILE* f = platform::open_regular_file(name, "rb");
  struct stat st {};
  if (f && ::fstat(fileno(f), &st) != 0) {
    std::fclose(f);
    f = nullptr;
  }
  // Division drops an incomplete tail: 100 bytes at 24 each give 4 records. The wide type lets the
  // limit be checked before the count is narrowed.
  const long long whole = f ? static_cast<long long>(st.st_size) / record_size : 0;
  if (f && whole > book_max_records) {
    platform::err_printf("book file \"%s\" too large: %lld records, at most %d\n", name, whole,
                         book_max_records);
    std::fclose(f);
    f = nullptr;
  }
  // An oversized file also arrives here, so it prints both messages.
  if (!f) {
    if (messages == book_messages::r194a)
      platform::err_printf("\"%s\" not found.\n", name);
    else
      platform::err_printf("Opening binary file \"%s\" not found\n", name);
    return nullptr;
  }
  *record_count = static_cast<i32>(whole);
  return f;
}

void note_deleted_book() { platform::write_out("deleting old book\n"); }

void note_short_read(i32 got, i32 n) {
  if (got != n) platform::out_printf("read book diff: rec read = %d and book size = %d\n", got, n);
}

// A result of 0 has two meanings: the file could not be opened and the old book stays, or no
// record was read and the old book is already gone.
i32 load_book_file(const char* path, book_messages messages, book_move_record*& records,
                   i32& count) {
  return load_book_records<book_record_size>(path, messages, records, count, decode_book_record);
}

std::int16_t probe_book(const book_move_record* records, i32 count, u64 key_before,
                        u64 key_after) {
  if (!records) return 0;
  // A linear scan in file order, so the first of duplicate records wins.
  for (i32 i = 0; i < count; ++i)
    if (records[i].key_before == key_before && records[i].key_after == key_after)
      return records[i].weight;
  return 0;
}

void order_book_candidates(book_candidate* found, int n, bool stop_when_settled) {
  for (int i = 0; i + 1 < n; ++i) {
    bool exchanged = false;
    for (int k = i + 1; k < n; ++k)
      if (found[k].weight > found[i].weight) {
        const book_candidate t = found[i];
        found[i] = found[k];
        found[k] = t;
        exchanged = true;
      }
    // Weights 5, 1, 2 stop here after the first pass, leaving 1 ahead of 2; without the flag they
    // become 5, 2, 1.
    if (stop_when_settled && !exchanged) return;
  }
}

namespace {

// One answer of the dialogue: the next whole line of input (empty at the
// end of input), so that an answer never runs on into the next question or
// into the command prompt.
std::string answer_line() {
  std::string line;
  if (!platform::read_line(line)) line.clear();
  return line;
}

// The number an answer line begins with (blanks and a sign allowed), 0 when
// it begins with none.
int answer_number() { return protocol::number_of(answer_line()); }

// "How many moves deep (min = 5, max = 40)? ", the answer clamped to 5..40
// and echoed as plies with echo_format.
int ask_depth(const char* echo_format) {
  platform::write_out("How many moves deep (min = 5, max = 40)? ");
  int depth = answer_number();
  // An empty line or the end of input counts as 0 and so becomes 5.
  if (depth < 5) depth = 5;
  if (depth > 40) depth = 40;
  platform::out_printf(echo_format, depth * 2);
  return depth;
}

}  // namespace

int ask_book_depth(const char* echo_format) { return ask_depth(echo_format); }

book_dialogue_answers ask_book_questions(int games_max) {
  book_dialogue_answers a;
  a.depth = ask_depth("Max depth = %d plies\n");

  platform::write_out("Minimum games per move: ");
  a.min_games = answer_number();
  // Only negatives become 1; an answer of 0 stays 0. The cap comes afterwards, so games_max has
  // the last word.
  if (a.min_games < 0) a.min_games = 1;
  if (a.min_games > games_max) a.min_games = games_max;
  platform::out_printf("Minimum games permove = %d\n", a.min_games);

  platform::write_out("Include draw games?(y/n) ");
  std::vector<char> answer(static_cast<size_t>(protocol::stdin_line_size), '\0');
  do protocol::read_stdin_line(answer.data());
  while (answer[0] == '\0');
  a.include_draws = answer[0] != 'n';
  platform::write_out(a.include_draws ? "Draw games are countered\n"
                                      : "Draw games are not countered\n");
  return a;
}

// A result from 0 to below count means records were lost: writing ends at the first failed record,
// and a failed flush gives 0.
i32 write_book_file(const char* path, const book_move_record* records, i32 count) {
  return write_book_records<book_record_size>(path, records, count, encode_book_record);
}

}  // namespace vesk::r161_194a
