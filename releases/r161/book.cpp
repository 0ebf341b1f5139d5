/*
 * Rebuilds the opening book from PGN games, and loads and searches it. The console command leads
 * through the depth question to a replay that counts results per position in a work table; the
 * useful counts become the engine's record array, which is then written to disk. Loading fills the
 * same array, and move choice looks up the positions that moves lead to. Builder and chooser must
 * derive keys through the same book_key function, or lookups would miss.
 */
#include "releases/r161/book.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/fen.h"
#include "platform/output.h"
#include "releases/r161/binding.h"
#include "releases/r161/state.h"
#include "releases/r161_185/book_builder.h"
#include "releases/r161_194a/book.h"

namespace vesk::r161 {

namespace {

using r161_185::book_work_table;
using r161_185::pgn_game_tags;

// Takes the lowest byte first in the file, whatever the host's byte order: bytes 1, 2 and six
// zeros give 513.
u64 read_u64(const unsigned char* b) {
  u64 v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

// The game's result as the builder counts it: 1 White won, 2 Black won, 4
// drawn, 0 another result or none.
int game_result(const pgn_game_tags& tags) {
  switch (tags.result) {
    case pgn_game_tags::result_kind::white_won:
      return r161_185::book_result_white;
    case pgn_game_tags::result_kind::black_won:
      return r161_185::book_result_black;
    case pgn_game_tags::result_kind::drawn:
      return r161_185::book_result_draw;
    default:
      return r161_185::book_result_none;
  }
}

// The position a game is replayed on: its moves read as SAN (the engine's
// reader, answering only legal moves) and made with make_move.
class replay_board {
 public:
  replay_board(chess& e, position& p) : e_(e), p_(p) {}
  void start() { p_.set_board(core::start_fen); }
  u32 mover() const { return static_cast<u32>(p_.side); }
  u64 book_key() const { return r161_194a::book_key(p_.hash_key, static_cast<u32>(p_.side)); }
  bool play(const std::string& word) {
    const move_word m = e_.san_to_move(&p_, word.c_str());
    // The test against 0 comes first, so a word that yields no move never reaches make_move.
    return m != 0 && p_.make_move(m);
  }

 private:
  chess& e_;
  position& p_;
};

// The records kept: every position with games won by the side that moved
// there or drawn, weighted by their number (at most 32,767).
std::vector<book_key_record> kept_records(const book_work_table& table) {
  std::vector<book_key_record> kept;
  for (const r161_185::book_work_record& r : table.records()) {
    // Widening before the sum keeps two large counts from wrapping. With White as mover, 2 draws,
    // 3 White wins and 4 Black wins give 5; losses add nothing, so a position that was only lost
    // is dropped below.
    const u64 weight =
        static_cast<u64>(r.draws) + (r.mover == core::white ? r.white_wins : r.black_wins);
    if (weight == 0) continue;
    book_key_record b{};
    b.key = r.key_after;
    // The cap must precede the narrowing: 40,000 cast directly to 16 bits would turn negative.
    b.weight = static_cast<std::int16_t>(std::min<u64>(weight, r161_185::book_weight_max));
    kept.push_back(b);
  }
  return kept;
}

}  // namespace

book_key_record decode_book_record(const unsigned char* bytes) {
  book_key_record r{};
  r.key = read_u64(bytes);
  // Low byte first, joined as unsigned before the sign is applied: 0x2C, 0x01 gives 300.
  r.weight = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)));
  for (int i = 0; i < 6; ++i) r.unused[i] = bytes[10 + i];
  return r;
}

// The exact inverse of decode_book_record, so both must change together; bytes needs room for
// book_record_bytes.
void encode_book_record(const book_key_record& r, unsigned char* bytes) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(r.key >> (8 * i));
  const auto w = static_cast<std::uint16_t>(r.weight);
  bytes[8] = static_cast<unsigned char>(w & 0xFF);
  bytes[9] = static_cast<unsigned char>(w >> 8);
  for (int i = 0; i < 6; ++i) bytes[10 + i] = r.unused[i];
}

i32 load_book(chess& e) {
  return r161_194a::load_book_records<book_record_bytes>(
      book_file_name, r161_194a::book_messages::r173_to_r185, e.book_records, e.book_record_count,
      decode_book_record);
}

// A linear scan, since the records are not sorted by key. The builder drops zero weights, so for
// its records 0 can only mean not found.
std::int16_t probe_book(const chess& e, u64 key) {
  if (!e.book_records) return 0;
  for (i32 i = 0; i < e.book_record_count; ++i)
    if (e.book_records[i].key == key) return e.book_records[i].weight;
  return 0;
}

move_word choose_book_move(chess& e) {
  r161_185::think_state& v = search_vars;
  return r161_194a::choose_book_move_by(
      *e.pos, *e.stack, v.book_misses,
      [](move_stack& st, position& p) {
        // Both generators fill the list of ply 0, so the stack is reset and that list's start set
        // before they run.
        st.reset_stack();
        st.list_idx[0] = 0;
        r161_173::gen_captures(&st, &p, p.side, 0);
        r161_173::gen_quiets(&st, &p, p.side, 0);
      },
      [&e](const position& after) {
        return probe_book(e, r161_194a::book_key(after.hash_key, static_cast<u32>(after.side)));
      },
      r161_194a::book_choice{.draw_from = 2, .sort_stops_when_settled = true}, v.book_random);
}

i32 build_book(chess& e, position& pos, const char* path, int moves) {
  const long plies = 2L * moves;
  // The PGN file first: a file that cannot be opened keeps the book loaded.
  std::FILE* pgn = r161_185::open_book_pgn(path);
  if (!pgn) return -1;
  // Pointer and count are cleared together, so the engine holds an empty book, not a dangling one,
  // if no position is kept.
  delete[] e.book_records;
  e.book_records = nullptr;
  e.book_record_count = 0;

  book_work_table table(book_work_limit);
  r161_185::book_totals totals;
  unsigned progress = 0;
  int result = r161_185::book_result_none;
  replay_board board(e, pos);
  r161_185::replay_book_games(
      pgn, board,
      [&](const pgn_game_tags& tags) -> long {
        if (tags.result == pgn_game_tags::result_kind::none) return 0;
        // Shared with the position callback below, which credits this result to the positions of
        // the game being replayed.
        result = game_result(tags);
        totals.count(result);
        // The half-move count starts at 1 and stays below twice the moves.
        return result == r161_185::book_result_none || tags.has_setup ? 0 : plies - 1;
      },
      [&] {
        board.start();
        r161_185::print_book_progress(progress++);
        platform::write_out("\r");
      },
      [&](u32 mover, u64, u64 after) {
        table.add(mover, 0, after, result);
        // Checked after the add, so the record that fills the table is still kept.
        if (!table.full()) return true;
        platform::write_out("1) max record reached\n");
        return false;
      });
  std::fclose(pgn);
  r161_185::print_book_reading(table, totals);

  // The survivors are copied out before the table gives up its records.
  const std::vector<book_key_record> kept = kept_records(table);
  table.release();
  const i32 n = static_cast<i32>(kept.size());
  platform::out_printf("good_moves = %d\n", n);
  if (n > 0) {
    e.book_records = new book_key_record[static_cast<std::size_t>(n)];
    std::copy(kept.begin(), kept.end(), e.book_records);
    e.book_record_count = n;
  }
  platform::out_printf("book_moves = %d\n", n);

  const i32 written = r161_194a::write_book_records<book_record_bytes>(
      book_file_name, e.book_records, e.book_record_count, encode_book_record);
  if (written < 0) {
    platform::err_printf("cannot create \"%s\": no book file written\n", book_file_name);
    // The new book stays usable in memory although 0 is returned.
    return 0;
  }
  if (written != n) platform::err_printf("nn=%d not equal index=%d\n", written, n);
  return written;
}

i32 create_book(chess& e, position& pos, const char* path) {
  const int moves = r161_194a::ask_book_depth("max_depth = %d plies\n");
  return build_book(e, pos, path, moves);
}

i32 book_command(chess& e, const char* line) {
  const std::string file = r161_185::book_command_file(line);
  // The replay runs on the engine's own position, so the current game position is lost once the
  // PGN file opens.
  return create_book(e, *e.pos, file.c_str());
}

}  // namespace vesk::r161
