#include "releases/r200/book_builder.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "releases/r200/notation.h"
#include "core/fen.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/output.h"
#include "releases/r200/chess.h"
#include "releases/r200/config.h"
#include "releases/r200/line_io.h"

namespace vesk::r200 {

namespace {

constexpr u16 counter_max = 0xffff;

// Adds to a 16-bit counter of the file, stopping at its largest value.
void add_saturated(u16& counter, u16 amount) {
  const unsigned sum = static_cast<unsigned>(counter) + amount;
  counter = static_cast<u16>(sum > counter_max ? counter_max : sum);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The decimal number at the start of text as the C library's atoi reads it
// (blanks, a sign, digits), 0 when there is none; clamped to the int range.
int leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

// The rating a line with "Elo" in it gives: the four characters after its
// first double quote, read as a number.  False when the line has no quote.
bool elo_of_line(std::string_view line, int* elo) {
  const std::size_t quote = line.find('"');
  if (quote == std::string_view::npos) return false;
  *elo = leading_number(line.substr(quote + 1, 4));
  return true;
}

constexpr const char spinner[] = "| / - \\ | / - \\ ";

// Opens the PGN file for reading; nullptr when it cannot be opened or is no
// regular file (a directory has no games to read, a FIFO or a device would
// keep the builder waiting or reading without end).
std::FILE* open_pgn(const std::string& name) {
  if (name.empty()) return nullptr;
  return platform::open_regular_file(platform::native_path(name), "r");
}

}  // namespace

book_builder::book_builder(opening_book& b) : book(b), board(std::make_unique<position>()) {}

void read_pgn_header(book_builder& builder, core::pgn_reader& pgn, pgn_game_flags* flags) {
  *flags = pgn_game_flags{};
  const opening_book& book = builder.book;
  while (pgn.peek().kind == core::pgn_item_kind::tag_line) {
    const std::string line = pgn.next().text;
    if (core::pgn_line_has_tag(line, "FEN")) flags->accept = false;
    if (line.find("1/2-1/2") != std::string::npos) {
      if (book.include_draws)
        flags->drawn = true;
      else
        flags->accept = false;
    } else if (line.find("1-0") != std::string::npos) {
      flags->white_won = true;
    } else if (line.find("0-1") != std::string::npos) {
      flags->black_won = true;
    } else if (line.find("Elo") != std::string::npos) {
      int elo = 0;
      if (elo_of_line(line, &elo) && elo < book.minimum_elo) flags->accept = false;
    }
  }
}

void read_pgn_moves(book_builder& builder, core::pgn_reader& pgn, const pgn_game_flags& flags) {
  position& board = *builder.board;
  board.set_board(core::start_fen);
  unsigned numbers = 0;
  long plies = 0;
  bool replaying = flags.accept;
  for (;;) {
    const core::pgn_item& item = pgn.peek();
    if (item.kind == core::pgn_item_kind::end_of_file) return;
    if (item.kind == core::pgn_item_kind::game_end) {
      pgn.next();
      return;
    }
    if (item.kind == core::pgn_item_kind::tag_line) return;  // the next game's tags
    const core::pgn_item word = pgn.next();
    if (!flags.accept) continue;
    if (word.kind == core::pgn_item_kind::move_number) {
      platform::out_printf("%c\r", spinner[numbers % 16]);
      ++numbers;
      continue;
    }
    if (!replaying) continue;
    // Full move of this ply: 1 for the first two plies.
    if (plies / 2 + 1 > builder.book.move_deep) {
      replaying = false;
      continue;
    }
    const move_word m = san_to_move(&board, word.text.c_str());
    if (m == 0) {
      // The game cannot be followed past a word that names no legal move.
      replaying = false;
      continue;
    }
    book_record r;
    r.key = book_key(move_from(m), move_to(m), board.hash_key);
    r.games = 1;
    r.white_wins = flags.white_won ? 1 : 0;
    r.black_wins = flags.black_won ? 1 : 0;
    r.draws = flags.drawn ? 1 : 0;
    book_insert(builder, r);
    undo_record undo;
    if (!board.make_move(m, &undo)) {
      replaying = false;
      continue;
    }
    ++plies;
  }
}

namespace {

std::size_t index_slot(u64 key, std::size_t mask) {
  // The top bits of a key hold the move; fold them into the random low bits.
  return static_cast<std::size_t>(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ULL) >> 17) & mask;
}

// Rebuilds the index with twice the slots (at least 1,024).
void grow_index(book_builder& builder) {
  const std::size_t size = builder.index.empty() ? 1024 : builder.index.size() * 2;
  builder.index.assign(size, 0);
  const std::size_t mask = size - 1;
  for (u32 e = 0; e < builder.used; ++e) {
    std::size_t h = index_slot(builder.book.records[e].key, mask);
    while (builder.index[h] != 0) h = (h + 1) & mask;
    builder.index[h] = e + 1;
  }
}

}  // namespace

void book_insert(book_builder& builder, const book_record& record) {
  opening_book& book = builder.book;
  if (!book.records || record.key == 0) return;
  if (builder.used < book.capacity &&
      builder.index.size() < 2 * (static_cast<std::size_t>(builder.used) + 1))
    grow_index(builder);
  if (builder.index.empty()) return;  // a table of no entries
  const std::size_t mask = builder.index.size() - 1;
  std::size_t h = index_slot(record.key, mask);
  for (; builder.index[h] != 0; h = (h + 1) & mask) {
    book_record& r = book.records[builder.index[h] - 1];
    if (r.key != record.key) continue;
    add_saturated(r.games, 1);
    add_saturated(r.white_wins, record.white_wins);
    add_saturated(r.black_wins, record.black_wins);
    add_saturated(r.draws, record.draws);
    return;
  }
  if (builder.used >= book.capacity) return;  // full: new pairs are dropped
  book.records[builder.used] = record;
  builder.index[h] = builder.used + 1;
  ++builder.used;
}

u32 book_write(opening_book& book) {
  if (book.is_open()) return 0;
  // A build that met no move would leave an empty database: the file in
  // place stays as it is.
  if (!book.records || book.capacity == 0 || book.records[0].key == 0) {
    platform::out_printf("no move recorded: \"%s\" is left as it was\n", book_path.c_str());
    return 0;
  }
  const std::string name = book_file_name(book_path);
  // A FIFO would hold the builder until something reads it: only a regular
  // file (or a new one) is written.
  std::FILE* out = name.empty() ? nullptr : platform::open_regular_file(name, "wb");
  if (out == nullptr) {
    platform::out_printf("error opening file \"%s\"for writing.\n", book_path.c_str());
    return 0;
  }
  u32 written = 0;
  if (book.records) {
    for (u32 i = 0; i < book.capacity && book.records[i].key != 0; ++i) {
      if (!write_book_record(out, book.records[i])) break;
      ++written;
    }
  }
  std::fclose(out);
  return written;
}

long build_book(opening_book& book, std::FILE* pgn, u32 capacity) {
  book.book_set_capacity(capacity);
  if (!book.book_alloc()) {
    platform::out_printf("not enough memory for the opening database table (%u records).\n",
                         capacity);
    book.book_set_capacity(0);
    return -1;
  }
  {
    book_builder builder(book);
    core::pgn_reader reader(pgn);
    pgn_game_flags flags;
    while (!reader.at_end()) {
      read_pgn_header(builder, reader, &flags);
      read_pgn_moves(builder, reader, flags);
    }
  }
  const u32 written = book_write(book);
  platform::out_printf("\n\"%s\"\nmoves = %d\n", book_path.c_str(), static_cast<int>(written));
  book.book_set_capacity(0);  // the table is not needed any more
  return written;
}

long create_book(opening_book& book) {
  std::vector<char> answer(stdin_line_size);
  platform::write_out("book creation.\n\nGive filename with full path.\n");
  platform::write_out(
      "Give number of moves deep, not plies,\nto records for each games in the PGN file.\n\n");
  platform::write_out("1) PGN file name with full path: ");
  read_stdin_line(answer.data());
  const std::string name(answer.data());
  platform::out_printf("%s\n", name.c_str());
  std::FILE* pgn = open_pgn(name);
  if (pgn == nullptr) {
    platform::out_printf("cannot open file: %s\n", name.c_str());
    return -1;
  }

  platform::write_out("2) Number of moves to consider:  ");
  read_stdin_line(answer.data());
  book.move_deep = leading_number(answer.data());
  platform::out_printf("move_deep: %d\n", book.move_deep);

  platform::write_out("3) Minimum Elo for both players:  ");
  read_stdin_line(answer.data());
  book.minimum_elo = leading_number(answer.data());
  if (book.minimum_elo < 1000) book.minimum_elo = 1000;
  platform::out_printf("minimum elo: %d\n", book.minimum_elo);

  platform::write_out("3) Include draw games ( 1 = yes, 0 = no):  ");
  read_stdin_line(answer.data());
  book.include_draws = answer[0] == '0' ? 0 : 1;
  platform::out_printf("Draw games %s included.\n", book.include_draws ? "are" : "are not");

  const long written = build_book(book, pgn);
  std::fclose(pgn);
  return written;
}

bool create_book_entry(chess& engine) {
  // Said before the dialogue: where the database cannot go, there is
  // nothing to ask for.
  const std::string name = book_file_name(book_path);
  if (name.empty()) {
    platform::write_out(
        "no book_path in Vesk200.ini: there is no file to write the opening database to.\n");
    return false;
  }
  if (!platform::can_write_regular_file(name)) {
    platform::out_printf("error opening file \"%s\"for writing.\n", book_path.c_str());
    return false;
  }
  return create_book(engine.book) > 0;
}

}  // namespace vesk::r200
