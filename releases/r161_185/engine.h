// The engine object that releases 1.73, 1.77 and 1.85 share: the position, the move
// stack, the book records and the direction and ray tables of the 1.94a
// object (engine_base), plus what the console shell, the search driver and
// the search keep per engine -- the move texts, the sides, the modes of the
// clock, the clock record, the stop flag, the iteration and node counters,
// the principal variation, killers, hash moves and history.
//
// shell_engine is written over the position type: 1.85 builds it over its
// own position (r185::chess); 1.77 derives from it over its position and
// adds its success counts; 1.73 builds it unchanged over its position.
// Whatever works on the moves of a ply (collect_legal_moves) calls the
// position's own make_move and unmake_move.
// Every field starts at zero (the clock record at mode clock); the new-game
// reset gives them their game values.
#pragma once
#include <cstring>
#include <string>

#include "core/legality.h"
#include "releases/r161_185/gameend.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/notation.h"
#include "releases/r161_185/perft.h"
#include "releases/r161_185/pgn.h"
#include "releases/r161_185/position.h"
#include "releases/r161_185/shell_state.h"
#include "releases/r161_194a/book.h"
#include "releases/r161_194a/engine_base.h"

namespace vesk::r161_185 {

inline constexpr int max_ply = 64;

// The book file of 1.73 to 1.85, in the working directory.
inline constexpr const char* book_file_name = "Vesk.bin";
// Room in the legal-move list: more than any position has (218 at most).
inline constexpr int legal_move_capacity = 256;

struct killer_entry {
  move_word move;
  i32 count;  // hits
};

// BookRecord is the record of the release's book file (1.73 to 1.85: the
// 24-byte record of releases/r161_194a/book_record.h; 1.61 its own).
template <class Position, class BookRecord = r161_194a::book_move_record>
class shell_engine : public r161_194a::engine_base<Position, BookRecord> {
 public:
  shell_engine() = default;
  ~shell_engine() override = default;

  char user_move_text[16]{};    // the last move text typed
  char ponder_move_text[16]{};  // the expected reply while pondering

  // Search driver.
  move_word best_root_move{};
  move_word predicted_reply{};
  i32 pv_score{};
  i32 aspiration_alpha{};
  i32 aspiration_beta{};
  i32 search_done{};
  i32 max_depth{};
  i32 move_time_mode{};

  i32 computer_side{};  // colour the engine plays
  i32 opponent_side{};
  move_word last_user_move{};
  i32 analyse_flag{};
  i32 stop_flag{};   // the running search must end
  i32 depth_mode{};  // the search is limited by depth ("sd")
  time_control clock{};
  i32 iteration_count{};  // 0 before the first iteration, 1 in the first
  i32 node_interval{};    // nodes between two input polls
  i32 node_counter{};

  // The moves of the ply's list on the move stack that make_move takes,
  // copied into legal_moves in list order; their number, which
  // legal_move_count keeps too.  The list of the ply is the one the
  // generators left there; nothing is generated here.  The pins and checkers
  // of the position rule moves out or show them legal (the squares read by
  // the release's move word); the others are made and taken back at once.
  int collect_legal_moves(Position* p, int ply) {
    using W = typename binding<Position>::word;
    legal_move_count = 0;
    move_stack& st = *this->stack;
    if (!st.ply_in_range(ply)) return 0;
    const core::king_safety_filter safety = core::king_safety_filter::of(*p);
    const bool room = p->has_room();
    for (int i = st.first(ply); i < st.last(ply); ++i) {
      const move_word m = st.moves[i].move;
      if (safety.legal(*p, W::from(m), W::to(m), room, [p, m] { return core::takes_move(*p, m); }) &&
          legal_move_count < legal_move_capacity)
        legal_moves[legal_move_count++] = m;
    }
    return legal_move_count;
  }
  i32 legal_move_count{};
  move_word legal_moves[legal_move_capacity]{};

  // Search tables, by ply of the search.
  u32 history[2][64][64]{};  // by side to move, from and to
  i32 pv_length[max_ply]{};
  move_word pv[max_ply][max_ply]{};
  killer_entry killer1[max_ply]{};
  killer_entry killer2[max_ply]{};
  move_word hash_moves[max_ply]{};

  i32 lazy_init_pending{};  // the lazy initialisation has work to do

  // Move text (notation.h).  play: the legal move the coordinate text
  // names, made on the engine's position, or 0 with a message.
  move_word play(const char* text) { return play_text(*this, text); }
  // The SAN of a move legal in p, with its check or mate mark; the text
  // form writes at most san_text_size bytes with the terminator.
  std::string move_to_san(Position* p, move_word m) { return san_text(*this, *p, m); }
  void move_to_san(Position* p, move_word m, char* text) {
    const std::string san = san_text(*this, *p, m);
    std::strncpy(text, san.c_str(), san_text_size - 1);
    text[san_text_size - 1] = '\0';
  }
  // The legal move the SAN text names in p, or 0.
  move_word san_to_move(Position* p, const char* text) { return san_move(*p, text); }

  // Game end (gameend.h) and "save" (pgn.h), over the release's shell state.
  int check_game_end(shell_state& s) { return r161_185::check_game_end(*this, s); }
  void save_pgn(const shell_state& s) { r161_185::save_pgn(*this, s); }

  // perft n: the table of the counts, or a message for a depth out of range.
  bool perft(int depth) { return perft_command(*this, depth, perft_counts); }
  void perft_walk(Position* p, int depth) { r161_185::perft_walk(*this, *p, depth, perft_counts); }
  void perft_report() const {
    platform::write_out(perft_table(perft_counts, binding<Position>::rules.perft));
  }
  perft_counters perft_counts{};
};

// Reads Vesk.bin whole into the engine's book records (1.73 to 1.85); a
// missing file says "Opening binary file ... not found" and keeps the book.
template <class E>
void load_book_bin(E& e) {
  r161_194a::load_book_file(book_file_name, r161_194a::book_messages::r173_to_r185, e.book_records,
                            e.book_record_count);
}

}  // namespace vesk::r161_185
