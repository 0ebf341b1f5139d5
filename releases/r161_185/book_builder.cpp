/*
 * Tallies how games ended for each pair of book keys, then turns the tallies into a weighted book
 * in memory and on disk. Records stay in the order first met, and a separate open-addressing index
 * finds them, so growing the index never reorders the book. The build template passes each game's
 * result from book_game_result into the table with every half-move it replays. finish_book then
 * reports, selects, frees the table, replaces the loaded book and writes the file, in that order.
 */
#include "releases/r161_185/book_builder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/file.h"
#include "platform/library.h"
#include "releases/r161_185/engine.h"

namespace vesk::r161_185 {

namespace {

// The mask must be a power of two minus one. It keeps just the low bits, so the shift folds high
// bits into them first. Multiplying only one key makes a swapped pair hash differently.
std::size_t pair_slot(u64 before, u64 after, std::size_t mask) {
  const u64 k = (before ^ (after * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::size_t>(k ^ (k >> 31)) & mask;
}

// Sticks at the maximum, since wrapping to 0 would make a very frequent move look unplayed.
void add_one(u32& counter) {
  if (counter != UINT32_MAX) ++counter;
}

// Sixteen characters before the terminator, matching the modulus in print_book_progress; odd
// counts print a blank.
constexpr const char progress_text[] = "| / - \\ | / - \\ ";

}  // namespace

book_work_table::book_work_table(i32 capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

void book_work_table::add(u32 mover, u64 key_before, u64 key_after, int result) {
  // Tested before the lookup, with room for one more record: 1,024 slots serve 512 records, and
  // the next call doubles them. Staying half empty guarantees that every probe loop meets a free
  // slot and ends.
  if (index_.size() < 2 * (records_.size() + 1)) {
    // Twice the slots (at least 1,024), the records placed again.
    const std::size_t slots = index_.empty() ? 1024 : index_.size() * 2;
    index_.assign(slots, 0);
    for (std::size_t e = 0; e < records_.size(); ++e) {
      std::size_t h = pair_slot(records_[e].key_before, records_[e].key_after, slots - 1);
      while (index_[h] != 0) h = (h + 1) & (slots - 1);
      index_[h] = static_cast<u32>(e + 1);
    }
  }
  const std::size_t mask = index_.size() - 1;
  std::size_t h = pair_slot(key_before, key_after, mask);
  book_work_record* r = nullptr;
  for (; index_[h] != 0; h = (h + 1) & mask) {
    book_work_record& e = records_[index_[h] - 1];
    if (e.key_before == key_before && e.key_after == key_after) {
      r = &e;
      break;
    }
  }
  if (!r) {
    // A full table drops new pairs but still counts known ones. Otherwise h rests on the free slot
    // that ended the probe, which the new record takes.
    if (full()) return;
    records_.push_back(book_work_record{key_before, key_after, 0, 0, 0, 0, mover});
    index_[h] = static_cast<u32>(records_.size());
    r = &records_.back();
  }
  // Both colours' wins are kept: the loser's are what speaks against a move.
  if (result == book_result_white) add_one(r->white_wins);
  if (result == book_result_black) add_one(r->black_wins);
  if (result == book_result_draw) add_one(r->draws);
  add_one(r->games);
}

void book_work_table::release() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<book_work_record>().swap(records_);
  std::vector<u32>().swap(index_);
}

void book_totals::count(int result) {
  switch (result) {
    case book_result_white: ++white_wins; break;
    case book_result_black: ++black_wins; break;
    case book_result_draw: ++draws; break;
    default: ++not_counted; break;
  }
}

// Later tests override earlier ones: a White win with PlyCount 19 counts for nothing, with 20 it
// counts.
int book_game_result(const pgn_game_tags& tags, bool include_draws) {
  using kind = pgn_game_tags::result_kind;
  int result = book_result_none;
  if (tags.result == kind::white_won) result = book_result_white;
  if (tags.result == kind::black_won) result = book_result_black;
  if (tags.result == kind::drawn && include_draws) result = book_result_draw;
  if (tags.has_ply_count && tags.ply_count < 20) {
    platform::out_printf("number of moves: %ld\n", tags.ply_count);
    result = book_result_none;
  }
  // Its moves start from another position than the one replayed.
  if (tags.has_setup) result = book_result_none;
  return result;
}

std::vector<book_move_record> select_book_moves(const book_work_table& table, int min_games) {
  std::vector<book_move_record> kept;
  for (const book_work_record& r : table.records()) {
    // Widened so that the comparison is signed; a negative min_games would otherwise become a huge
    // unsigned number.
    if (static_cast<long long>(r.games) < min_games) continue;
    const bool white = r.mover == 1;
    // 64 bits keep the sum and the products below from overflowing. With 2 draws and 4 wins good
    // is 6: 4 losses pass (12 against 12), 5 do not (15 against 12).
    const u64 good = static_cast<u64>(r.draws) + (white ? r.white_wins : r.black_wins);
    const u64 bad = white ? r.black_wins : r.white_wins;
    // 1.5 x bad <= good, in whole numbers.
    if (good == 0 || 3 * bad > 2 * good) continue;
    book_move_record b{};
    b.key_before = r.key_before;
    b.key_after = r.key_after;
    // Capped before the cast, as a larger count would not fit the signed 16-bit field.
    b.weight = static_cast<std::int16_t>(std::min<u64>(good, book_weight_max));
    kept.push_back(b);
  }
  return kept;
}

void print_book_progress(unsigned n) { platform::out_printf("%c", progress_text[n % 16]); }

// The array must come from new[] or be null; clearing both references makes a second call
// harmless.
void drop_loaded_book(book_move_record*& records, i32& count) {
  delete[] records;
  records = nullptr;
  count = 0;
}

std::FILE* open_book_pgn(const char* path) {
  const std::string name = path ? path : "";
  std::FILE* f = name.empty() ? nullptr : platform::open_regular_file(platform::native_path(name), "r");
  if (!f) platform::out_printf("Error opening file: %s\n", name.c_str());
  return f;
}

void print_book_reading(const book_work_table& table, const book_totals& totals) {
  if (table.full()) platform::write_out("2) max record reached\n");
  platform::out_printf("cnt1= %d\n", totals.white_wins);
  platform::out_printf("cnt2= %d\n", totals.black_wins);
  platform::out_printf("cnt3= %d\n", totals.draws);
  platform::out_printf("cnt4= %d\n", totals.not_counted);
  platform::out_printf("all_moves = %d\n", table.size());
}

i32 finish_book(book_move_record*& records, i32& count, book_work_table& table,
                const book_totals& totals, int min_games, const book_build_values& values) {
  print_book_reading(table, totals);

  std::vector<book_move_record> kept = select_book_moves(table, min_games);
  // The totals and the selection are already taken from the table, so its memory can go before the
  // book array is allocated.
  table.release();
  const i32 n = static_cast<i32>(kept.size());
  platform::out_printf("good_moves = %d\n", n);
  drop_loaded_book(records, count);
  if (n > 0) {
    records = new book_move_record[static_cast<std::size_t>(n)];
    std::copy(kept.begin(), kept.end(), records);
    count = n;
  }
  platform::out_printf("book_moves = %d\n", n);

  // A build that keeps no move would leave an empty book: the file in place
  // stays as it is and becomes the engine's book again.
  if (n == 0) {
    platform::out_printf("no move selected: \"%s\" is left as it was\n", values.book_file);
    r161_194a::load_book_file(values.book_file, r161_194a::book_messages::r173_to_r185, records,
                              count);
    return 0;
  }

  const i32 written = r161_194a::write_book_file(values.book_file, records, count);
  // A negative count means the file was not created; the new records stay loaded all the same.
  if (written < 0) {
    platform::err_printf("cannot create \"%s\": no book file written\n", values.book_file);
    return 0;
  }
  if (written != n) platform::err_printf("nn=%d not equal index=%d\n", written, n);
  return written;
}

// "book games.pgn" gives "games.pgn", and a bare "book" gives an empty name, which open_book_pgn
// reports as an error. A name ends at its first blank, quoted or not.
std::string book_command_file(const char* line) {
  std::string_view text = line ? line : "";
  if (text.starts_with("book")) text.remove_prefix(4);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  std::size_t end = i;
  while (end < text.size() && !blank(text[end])) ++end;
  return std::string(text.substr(i, end - i));
}

}  // namespace vesk::r161_185
