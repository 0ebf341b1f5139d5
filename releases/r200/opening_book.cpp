/*
 * Reads a file of fixed-size opening records and chooses a book move by weighted draw. book_open
 * checks the file and, if it is small enough, loads it into an index sorted by key. book_probe
 * then does a binary search there, or scans the file when no index exists. choose_book_move probes
 * a key for each generated move, weighs the moves it finds and draws one of them.
 */
#include "releases/r200/opening_book.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

#include "core/opening_book_legal.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/output.h"
#include "releases/r200/chess.h"
#include "releases/r200/config.h"

namespace vesk::r200 {

namespace {

// Writes the low byte first whatever the machine's own order, so 0x1234 becomes 0x34, 0x12.
void put_u16(unsigned char* p, u16 v) {
  p[0] = static_cast<unsigned char>(v & 0xff);
  p[1] = static_cast<unsigned char>(v >> 8);
}
u16 get_u16(const unsigned char* p) {
  return static_cast<u16>(static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8));
}

}  // namespace

void encode_book_record(const book_record& r, unsigned char out[book_record_size]) {
  // The key fills bytes 0 to 7, lowest first; the four counts follow with two bytes each, ending
  // at byte 15.
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>((r.key >> (8 * i)) & 0xff);
  put_u16(out + 8, r.games);
  put_u16(out + 10, r.white_wins);
  put_u16(out + 12, r.black_wins);
  put_u16(out + 14, r.draws);
}

book_record decode_book_record(const unsigned char in[book_record_size]) {
  book_record r;
  // Starts from the last byte because the highest bits are stored there. Eight shifts replace the
  // whole key.
  for (int i = 7; i >= 0; --i) r.key = (r.key << 8) | in[i];
  r.games = get_u16(in + 8);
  r.white_wins = get_u16(in + 10);
  r.black_wins = get_u16(in + 12);
  r.draws = get_u16(in + 14);
  return r;
}

bool write_book_record(std::FILE* file, const book_record& r) {
  if (file == nullptr) return false;
  unsigned char bytes[book_record_size];
  encode_book_record(r, bytes);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

std::string book_file_name(const std::string& book_path) {
  // A blank path gives an empty name, which book_open treats as a missing file.
  if (path_is_blank(book_path)) return {};
  return platform::native_path(book_path);
}

opening_book::~opening_book() { book_close(); }

void opening_book::book_set_capacity(u32 n) {
  // The old buffer is dropped because its size would no longer match capacity, the limit
  // book_clear loops to. book_alloc has to run again before there are records.
  records.reset();
  capacity = n;
}

bool opening_book::book_alloc() {
  if (capacity == 0) return false;
  // The nothrow form turns a failed allocation into a null pointer, reported as false, and the
  // trailing parentheses value-initialise the records.
  records.reset(new (std::nothrow) book_record[capacity]());
  if (!records) return false;
  platform::write_out("New opening datafile.\nProcessing PGN file...\n");
  return true;
}

void opening_book::book_clear() {
  if (!records) return;
  for (u32 i = 0; i < capacity; ++i) records[i] = book_record{};
}

bool opening_book::book_open() { return book_open(book_path); }

bool opening_book::book_open(const std::string& path) {
  // A file that is already open stays in use even if another path is given; book_close must come
  // first to switch.
  if (file != nullptr) return true;
  const std::string name = book_file_name(path);
  // A FIFO, a device or a directory is no database (and has no length to
  // count): it is a missing file.
  std::FILE* f = name.empty() ? nullptr : platform::open_regular_file(name, "rb");
  struct stat st {};
  if (f != nullptr && ::fstat(fileno(f), &st) != 0) {
    std::fclose(f);
    f = nullptr;
  }
  // The integer division leaves a partial record at the end out of the count.
  const u64 records = f != nullptr ? static_cast<u64>(st.st_size) / book_record_size : 0;
  if (f != nullptr && records > max_records) {
    // Too large for any database the builder makes: indexing it would stall
    // the engine, and so would reading it at every probe.
    platform::out_printf("opening database too large: %llu records, at most %llu\n",
                         static_cast<unsigned long long>(records),
                         static_cast<unsigned long long>(max_records));
    std::fclose(f);
    f = nullptr;
  }
  if (f == nullptr) {
    platform::out_printf("error opening database: %s\n", path.c_str());
    return false;
  }
  file = f;
  records_in_file = records;
  platform::out_printf("Opening database: %llu moves\n",
                       static_cast<unsigned long long>(records_in_file));
  index_.clear();
  indexed_ = false;
  // A larger file stays open without an index, and probes scan it instead.
  if (records_in_file <= index_limit) build_index();
  return true;
}

void opening_book::book_close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  records_in_file = 0;
  index_.clear();
  index_.shrink_to_fit();
  indexed_ = false;
}

void opening_book::build_index() {
  std::vector<book_record> all;
  try {
    // All memory is claimed here, where failure is caught. The loop below never adds more than
    // records_in_file entries, so its push_back calls do not reallocate.
    all.reserve(static_cast<std::size_t>(records_in_file));
  } catch (const std::bad_alloc&) {
    return;  // probes read the file instead
  }
  if (std::fseek(file, 0, SEEK_SET) != 0) return;
  constexpr std::size_t chunk = 256;
  unsigned char buffer[chunk * book_record_size];
  u64 left = records_in_file;
  while (left > 0) {
    const std::size_t want = left < chunk ? static_cast<std::size_t>(left) : chunk;
    const std::size_t got = std::fread(buffer, book_record_size, want, file);
    for (std::size_t i = 0; i < got; ++i) all.push_back(decode_book_record(buffer + i * book_record_size));
    if (got < want) break;  // the file ended early: what was read is what it holds
    left -= want;
  }
  // The sort must be stable: std::unique keeps the first of each run, and that has to be the
  // record that came earliest in the file.
  std::stable_sort(all.begin(), all.end(),
                   [](const book_record& a, const book_record& b) { return a.key < b.key; });
  // Of equal keys the first read is kept, as a scan from the start finds it.
  all.erase(std::unique(all.begin(), all.end(),
                        [](const book_record& a, const book_record& b) { return a.key == b.key; }),
            all.end());
  index_ = std::move(all);
  // Set last, so every early return above leaves probes on the file scan.
  indexed_ = true;
}

// Takes the wanted key from record->key and overwrites the record only on a match. Each call
// starts again from the beginning of the file.
bool opening_book::scan_file(book_record* record) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  unsigned char bytes[book_record_size];
  for (u64 i = 0; i < records_in_file; ++i) {
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) continue;
    const book_record r = decode_book_record(bytes);
    if (r.key == record->key) {
      *record = r;
      return true;
    }
  }
  return false;
}

bool opening_book::book_probe(book_record* record) {
  if (record == nullptr) return false;
  // The first probe opens the configured book_path if nothing has been opened yet.
  if (file == nullptr && !book_open()) return false;
  if (!indexed_) return scan_file(record);
  auto it = std::lower_bound(index_.begin(), index_.end(), record->key,
                             [](const book_record& r, u64 key) { return r.key < key; });
  // lower_bound gives the first key not below the wanted one, so equality still has to be checked.
  if (it == index_.end() || it->key != record->key) return false;
  *record = *it;
  return true;
}

// Draws an index in proportion to whole-number percentages. Weights 3 and 1 become 75 and 25; a
// draw of 180 leaves 80 modulo 100, subtracting 75 leaves 5, and subtracting 25 goes negative, so
// index 1 is picked.
int pick_book_candidate(const book_candidate* candidates, int count, unsigned random_draw) {
  if (candidates == nullptr || count <= 0) return -1;
  long long total = 0;
  for (int i = 0; i < count; ++i) total += candidates[i].weight;
  if (total <= 0) return -1;
  std::vector<int> percent(static_cast<std::size_t>(count));
  long long sum = 0;
  for (int i = 0; i < count; ++i) {
    // Truncation means a share below one percent becomes 0 and cannot be drawn.
    percent[i] = static_cast<int>(candidates[i].weight * 100.0 / static_cast<double>(total));
    sum += percent[i];
  }
  // Many small shares can all truncate to 0, as with 200 equal weights; this also guards the
  // modulo below against zero.
  if (sum <= 0) return -1;
  // The modulo uses the real sum, not 100, since three equal weights give 33 each and add up to
  // 99.
  long long r = static_cast<long long>(random_draw % static_cast<unsigned long long>(sum));
  for (int i = 0; i < count; ++i) {
    r -= percent[i];
    if (r < 0) return i;
  }
  return -1;
}

bool chess::choose_book_move(position* p, move_word* out, const std::function<int()>& random) {
  if (p == nullptr || out == nullptr) return false;
  move_list list;
  tables->gen_captures(p, &list);
  tables->gen_quiets(p, &list);
  const u64 key_before = p->hash_key;
  const bool white_to_move = p->side == white;
  book_candidate found[max_moves];
  int n = 0;
  for (int i = 0; i < list.count && n < max_moves; ++i) {
    const move_word m = list.move[i];
    book_record r;
    // The key combines the move's squares with the position's key from before the move.
    r.key = book_key(move_from(m), move_to(m), key_before);
    // Stays false if the callback is not run, so such a move is skipped like one the book does not
    // hold.
    bool known = false;
    core::with_legal_book_move(*p, m, [&] { known = book.book_probe(&r); });
    if (!known) continue;
    const int wins = white_to_move ? r.white_wins : r.black_wins;
    // Losses add nothing: 5 wins, 3 draws and 10 losses for the side to move weigh 8.
    found[n++] = {m, wins + r.draws};
  }
  if (n == 0) {
    // Counts positions without a known move. If moves are found but their weights give no pick,
    // the function returns false without counting a miss.
    ++book_misses;
    return false;
  }
  // A supplied callable replaces std::rand. The cast to unsigned below keeps a negative draw
  // usable for the modulo.
  const int draw = random ? random() : std::rand();
  const int pick = pick_book_candidate(found, n, static_cast<unsigned>(draw));
  if (pick < 0) return false;
  *out = found[pick].move;
  return true;
}

}  // namespace vesk::r200
