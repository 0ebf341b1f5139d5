// The engine object of release 1.61: the object that releases 1.61 to 1.85
// share (r161_185::shell_engine: the position, the move stack, the book
// records, the direction and ray tables, the clock record at full width,
// the principal variation, killers, hash moves and history) over 1.61's
// board and its 16-byte book record, with what 1.61's own search keeps:
//
//   - draw_score: what a draw is worth to the side to move at a node (+1
//     for the colour to move at the root of the search, -1 for the other);
//   - the extension flags by ply (a ply already extended for a check);
//   - the best move found at each ply, for the hash table;
//   - the node counters of the thinking lines and the search statistics;
//   - the two key lists indexed by the fifty-move counter: the keys of the
//     search roots (the repetition test inside the tree) and of the game's
//     positions (the third repetition); each has a slot for every value the
//     counter can reach (it never passes the position's history).
//
// Construction (r161_194a::engine_base): the position, the move stack, no
// book, the direction and ray tables; everything else starts at 0 and the
// clock record at mode clock.
#pragma once
#include <cstdint>

#include "releases/r161/book_record.h"
#include "releases/r161/makemove.h"
#include "releases/r161/position.h"
#include "releases/r161_185/engine.h"

namespace vesk::r161 {

using r161_185::max_ply;
using r161_194a::move_stack;

// Scores of the 1.61 search: being mated p plies from the root scores
// p - 32768; -99999 is below every score; the first window of the driver
// is (-32768, 32768).
inline constexpr i32 mate_score = 32768;
inline constexpr i32 no_score = -99999;
inline constexpr i32 full_window = 32768;
// Depths are in sixtieths of a ply.
inline constexpr i32 ply_depth = 60;

// What one search counts; the thinking lines print root + main + quiescence.
struct search_counters {
  std::uint64_t root_nodes = 0;
  std::uint64_t main_nodes = 0;
  std::uint64_t quiescence_nodes = 0;
  std::uint64_t cutoffs = 0;
  std::uint64_t first_move_cutoffs = 0;
  std::uint64_t deepening_runs = 0;
  std::uint64_t deepening_successes = 0;

  std::uint64_t nodes() const { return root_nodes + main_nodes + quiescence_nodes; }
};

// A slot for every value of the fifty-move counter (at most the position's
// history length).
inline constexpr int key_list_size = history_capacity;

class chess : public r161_185::shell_engine<position, book_key_record> {
 public:
  chess() = default;
  ~chess() override = default;

  // collect_legal_moves, and then the legal moves also written back to the
  // front of the ply's list, which ends after them (the next ply's list
  // starts there).  Their number.
  int collect_legal_moves_compacted(position* p, int ply);

  i32 draw_score[2]{};          // [0] Black, [1] White
  i32 extended[max_ply + 2]{};  // by ply: a check there has been extended
  move_word best_at_ply[max_ply]{};
  search_counters counters{};
  u64 root_keys[key_list_size]{};
  u64 game_keys[key_list_size]{};
  // The principal variation of the last completed iteration, from the
  // root: the driver leaves it in pv[0] (its best move and expected reply
  // first) when a later iteration was stopped.
  move_word accepted_line[max_ply]{};
  i32 accepted_length{};
};

// The key the repetition lists hold: hash_key, complemented when Black is
// to move.
inline u64 repetition_key(const position& p) { return p.side == 0 ? ~p.hash_key : p.hash_key; }

}  // namespace vesk::r161
