/*
 * Serves the engine object's book by passing its records, with this release's file name, messages,
 * miss counter and random source, to shared book functions. The records belong to the engine
 * object; the miss counter and random source are process-wide, so two engines would share them.
 */
#include "releases/r194a/book.h"

#include <cstdio>
#include <utility>

#include "platform/file.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"

namespace vesk::r194a {

using namespace vesk::r161_194a;

i32 book_misses = 0;

namespace {
book_random g_book_random;
}  // namespace

void set_book_random(book_random random) { g_book_random = std::move(random); }

void reset_book_state() {
  book_misses = 0;
  g_book_random = nullptr;
}

i32 load_book(chess& engine) { return load_book(engine, book_file_name); }

i32 load_book(chess& engine, const char* path) {
  return load_book_file(path, book_messages::r194a, engine.book_records, engine.book_record_count);
}

std::int16_t probe_book(const chess& engine, u64 key_before, u64 key_after) {
  return probe_book(engine.book_records, engine.book_record_count, key_before, key_after);
}

move_word choose_book_move(chess& engine) {
  return choose_book_move(*engine.pos, *engine.stack, engine.book_records,
                          engine.book_record_count, book_misses, g_book_random);
}

int create_book(chess& engine, const char* pgn_path) {
  ask_book_questions(5);

  // The old records go before the path is tried, so a failed open also leaves the engine without a
  // book. Pointer and count are cleared together, so no later probe walks freed memory.
  delete[] engine.book_records;
  engine.book_records = nullptr;
  engine.book_record_count = 0;
  // A null path becomes empty text, which the %s below can print.
  const char* path = pgn_path ? pgn_path : "";
  std::FILE* f = platform::open_regular_file(path, "r");
  if (!f) {
    platform::out_printf("Error opening file: %s\n", path);
    return -1;
  }
  std::fclose(f);
  platform::write_out("2) max record reached\n");
  platform::out_printf("cnt1= %d\n", 0);
  platform::out_printf("cnt2= %d\n", 0);
  platform::out_printf("cnt3= %d\n", 0);
  platform::out_printf("cnt4= %d\n", 0);
  platform::out_printf("all_moves = %d\n", 0);
  platform::out_printf("good_moves = %d\n", 0);
  platform::out_printf("book_moves = %d\n", 0);
  return 0;
}

}  // namespace vesk::r194a
