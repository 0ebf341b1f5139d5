// The book builder of releases 1.73 to 1.85: the console command
// "book <pgn>" makes "Vesk.bin" from the games of a PGN file.
//
// It asks the three questions of 1.94a's dialogue (releases/r194a/book.h;
// here up to 50 games a move), reads the file with the PGN reader of 2.00
// and replays the first plies of every game it counts with the replay walk
// that 1.61's builder shares (book_replay.h), counts per pair of book keys
// (before and after the move) how the games went, keeps the moves that
// scored well enough and writes them as 24-byte book records, which also
// become the engine's loaded book.
//
// What a game counts for: its Result tag ("1-0", "0-1", and "1/2-1/2" when
// draws are included); a game with a PlyCount below 20 ("number of moves:
// %d"), another or no result, or a FEN tag is not counted.  Counts are 32
// bits wide; a record keeps the wins of both colours, so that a move is
// kept when good = draws + the mover's wins is above 0 and 1.5 x the other
// side's wins is at most good; its weight is good, at most 32,767.  The
// work table keeps at most 5,242,880 pairs, in the order first met, which is
// the order of the file; a hashed index finds a pair at once.
//
// What a release brings: its engine object (book_records and
// book_record_count of engine_base) and a board to replay on -- for 1.85
// and 1.77 book_replay_board over their position (the SAN reader of
// core/san.h, taking only generated legal moves, and the release's
// make_move); 1.73 a board of its own over its move word.  The texts and
// limits are those of book_build_values, the same in the three releases.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/attacks.h"
#include "core/fen.h"
#include "core/san.h"
#include "platform/output.h"
#include "releases/r161_185/book_replay.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/position.h"
#include "releases/r161_194a/book.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/move_stack.h"
#include "releases/r161_194a/notation.h"

namespace vesk::r161_185 {

using r161_194a::book_dialogue_answers;
using r161_194a::book_move_record;

// Pairs the work table keeps at most.
inline constexpr i32 book_work_capacity = 5242880;
// The largest weight a record's 16-bit field takes.
inline constexpr i32 book_weight_max = 32767;

// What the releases 1.73 to 1.85 build with.
struct book_build_values {
  const char* book_file = "Vesk.bin";   // written in the working directory
  i32 capacity = book_work_capacity;    // pairs kept at most
  int games_max = 50;                   // largest "games per move" answer
};

// One (position, move) pair met in the games.
struct book_work_record {
  u64 key_before;
  u64 key_after;
  u32 white_wins;  // games of this move won by White
  u32 black_wins;  // games of this move won by Black
  u32 draws;
  u32 games;
  u32 mover;  // colour that made the move (1 White, 0 Black)
};

// Game results as the builder counts them.
inline constexpr int book_result_none = 0;
inline constexpr int book_result_white = 1;
inline constexpr int book_result_black = 2;
inline constexpr int book_result_draw = 4;

class book_work_table {
 public:
  explicit book_work_table(i32 capacity);
  // Counts a half-move of a game with that result: in the pair's record,
  // or in a new one at the end when the table has room (dropped otherwise).
  void add(u32 mover, u64 key_before, u64 key_after, int result);
  bool full() const { return size() >= capacity_; }
  i32 size() const { return static_cast<i32>(records_.size()); }
  const std::vector<book_work_record>& records() const { return records_; }
  // Lets the memory go.
  void release();

 private:
  std::vector<book_work_record> records_;
  std::vector<u32> index_;  // record + 1 per slot, 0 free; at most half full
  i32 capacity_;
};

// Games read, by what they counted for.
struct book_totals {
  i32 white_wins = 0;
  i32 black_wins = 0;
  i32 draws = 0;
  i32 not_counted = 0;
  void count(int result);
};

// What a game counts for, from its tags (book_result_*); prints "number of
// moves: %d\n" for a PlyCount below 20.
int book_game_result(const pgn_game_tags& tags, bool include_draws);

// The records kept, in table order: played in at least min_games games,
// good above 0 and 1.5 x bad at most good; weight good (at most 32,767),
// the unused bytes zero.
std::vector<book_move_record> select_book_moves(const book_work_table& table, int min_games);

// The progress character of the n-th game replayed.
void print_book_progress(unsigned n);

// Frees the engine's loaded book.
void drop_loaded_book(book_move_record*& records, i32& count);

// Opens the PGN file (a regular file; the Windows path mapped); on failure
// prints "Error opening file: %s\n" and answers nullptr.
std::FILE* open_book_pgn(const char* path);

// What the reading met: "2) max record reached" when the table filled,
// the games by result ("cnt1= " .. "cnt4= ") and "all_moves = " with the
// records of the table (1.61's builder prints the same).
void print_book_reading(const book_work_table& table, const book_totals& totals);

// After the reading: the totals, the selection, the new loaded book and the
// file.  The number of records written.  When no move is selected the file
// is not touched (a line says so) and is read back as the loaded book.
i32 finish_book(book_move_record*& records, i32& count, book_work_table& table,
                const book_totals& totals, int min_games, const book_build_values& values);

// The build after the dialogue: drops the loaded book, reads the PGN file,
// replays the games on the board, and writes the book.  -1 when the PGN
// file cannot be opened (the engine then has no book loaded).
template <class Board>
i32 build_book_from_pgn(book_move_record*& records, i32& count, Board& board, const char* path,
                        const book_dialogue_answers& answers,
                        const book_build_values& values = {}) {
  drop_loaded_book(records, count);
  std::FILE* pgn = open_book_pgn(path);
  if (!pgn) return -1;
  book_work_table table(values.capacity);
  book_totals totals;
  unsigned progress = 0;
  int result = book_result_none;
  replay_book_games(
      pgn, board,
      [&](const pgn_game_tags& tags) -> long {
        result = book_game_result(tags, answers.include_draws);
        totals.count(result);
        return result == book_result_none ? 0 : answers.plies();
      },
      [&] {
        board.start();
        print_book_progress(progress++);
      },
      [&](u32 mover, u64 before, u64 after) {
        table.add(mover, before, after, result);
        if (!table.full()) return true;
        platform::write_out("1) max record reached\n");
        return false;
      });
  std::fclose(pgn);
  return finish_book(records, count, table, totals, answers.min_games, values);
}

// The whole command: the three questions, then the build.
template <class Board>
i32 create_book_with(book_move_record*& records, i32& count, Board& board, const char* path,
                     const book_build_values& values = {}) {
  const book_dialogue_answers answers = r161_194a::ask_book_questions(values.games_max);
  return build_book_from_pgn(records, count, board, path, answers, values);
}

// The PGN file name of a "book" command line: the first word after "book".
std::string book_command_file(const char* line);

// ------------------------------------------------ the board of 1.77 and 1.85

// A position of the 1.77-1.94a move word as the replay walk sees it: the
// moves are read with the SAN reader and taken only when the release's
// generators produce them and make_move finds them legal.
template <class P>
class book_replay_board {
 public:
  explicit book_replay_board(P& pos) : pos_(pos), stack_(r161_194a::max_moves) {}

  // The start position.
  void start() { pos_.set_board(core::start_fen); }
  u32 mover() const { return pos_.side; }
  u64 book_key() const { return r161_194a::book_key(pos_.hash_key, pos_.side); }
  bool play(const std::string& word) {
    const move_word m = read_move(word);
    return m != 0 && pos_.make_move(m);
  }
  // The move word the text names on the position as a generated legal
  // move, or 0; the position is unchanged.
  move_word read_move(const std::string& word) {
    return r161_194a::read_san(view{pos_}, word.c_str(),
                           [this](move_word w) { return generated_and_legal(w); });
  }

 private:
  // What the SAN reader looks at.
  struct view {
    const P& p;
    const u8* board = p.board;
    const u8* color = p.color;
    u32 side = p.side;
    i32 ep_square = p.ep_square;
    int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
      return core::attackers_of_type_list(p, piece, c, square, squares);
    }
  };

  bool generated_and_legal(move_word m) {
    if (m == 0) return false;
    stack_.reset_stack();
    const int n = binding<P>::all(&stack_, &pos_, static_cast<int>(pos_.side), 0);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) found = stack_.moves[stack_.first(0) + i].move == m;
    if (!found || !pos_.make_move(m)) return false;
    pos_.unmake_move();
    return true;
  }

  P& pos_;
  move_stack stack_;
};

// ------------------------------------------------ releases 1.77 and 1.85

// Builds the book from the PGN file, replaying the games on pos; the
// records also become the engine's book.  The number of records written,
// -1 when the PGN file cannot be opened.
template <class E, class P>
i32 create_book(E& engine, P& pos, const char* path) {
  book_replay_board<P> board(pos);
  return create_book_with(engine.book_records, engine.book_record_count, board, path);
}

// The console command "book <pgn>": the games are replayed on a board of
// their own, so the game in progress is left as it stands.
template <class E>
i32 book_command(E& engine, const char* line) {
  using P = std::remove_reference_t<decltype(*engine.pos)>;
  const std::string file = book_command_file(line);
  const auto board = std::make_unique<P>();
  return create_book(engine, *board, file.c_str());
}

}  // namespace vesk::r161_185
