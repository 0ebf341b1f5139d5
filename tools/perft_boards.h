// The board of each release as perft sees it: set up a FEN, count the moves
// below it.  The perft tool and the perft table test run every release
// through this; a new release adds its name to perft_releases and a line to
// perft_board_for.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "releases/r200/perft.h"
#include "core/perft_walk.h"
#include "releases/r161/movegen.h"
#include "releases/r161/position.h"
#include "releases/r173/chess.h"
#include "releases/r177/binding.h"
#include "releases/r185/binding.h"
#include "releases/r161_185/movegen.h"
#include "releases/r194a/chess.h"
#include "releases/r200/chess.h"

namespace vesk::tools {

class perft_board {
 public:
  virtual ~perft_board() = default;
  // False, and the position kept, when the text is no playable position.
  virtual bool set(const char* fen) = 0;
  // The moves `depth` plies below the position, by kind (1 <= depth <= max_depth()).
  virtual core::perft_tally tally(int depth) = 0;
  // The same, leaves only, as fast as the board counts; with
  // make_every_leaf every move of the last ply is made and taken back too.
  virtual std::uint64_t leaves(int depth, bool make_every_leaf) = 0;
  virtual int max_depth() const = 0;
};

// Release 2.00: the walk behind its perft command, with its counters.
class r200_perft_board : public perft_board {
 public:
  bool set(const char* fen) override { return engine_->pos->set_board(fen); }
  core::perft_tally tally(int depth) override {
    using namespace r200;
    reset_perft_state();
    perft_state().depth = depth;
    engine_->perft_walk(engine_->pos, depth, 0);
    return perft_state().at[depth - 1];
  }
  std::uint64_t leaves(int depth, bool make_every_leaf) override {
    using namespace r200;
    reset_perft_state();
    engine_->perft_walk(engine_->pos, depth, 0, make_every_leaf);
    return perft_state().at[depth - 1].moves;
  }
  int max_depth() const override { return r200::perft_max_depth; }

 private:
  std::unique_ptr<r200::chess> engine_ = std::make_unique<r200::chess>();
};

// The releases with a move stack (1.94a down): the walk over the release's
// own make, unmake and generators (Walk: those of 1.94a, or those a
// release of 1.61 to 1.85 binds), from ply 0 of the engine's stack.
template <class Engine, class Walk>
class stack_perft_board : public perft_board {
 public:
  bool set(const char* fen) override { return engine_->pos->set_board(fen); }
  core::perft_tally tally(int depth) override {
    engine_->stack->reset_stack();
    return Walk::tally(*engine_->pos, *engine_->stack, depth, 0);
  }
  std::uint64_t leaves(int depth, bool make_every_leaf) override {
    engine_->stack->reset_stack();
    return Walk::count(*engine_->pos, *engine_->stack, depth, 0, make_every_leaf);
  }
  int max_depth() const override { return r161_194a::stack_plies - 2; }

 private:
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

struct walk_194a {
  template <class... A>
  static core::perft_tally tally(A&&... a) { return r161_194a::perft_tally(a...); }
  template <class... A>
  static std::uint64_t count(A&&... a) { return r161_194a::perft_count(a...); }
};
struct walk_bound {
  template <class... A>
  static core::perft_tally tally(A&&... a) { return r161_185::perft_tally(a...); }
  template <class... A>
  static std::uint64_t count(A&&... a) { return r161_185::perft_count(a...); }
};

// 1.73's walk: its own walker over try_move (releases/r173/position.h).
struct walk_173 {
  static core::perft_tally tally(r173::position& pos, r161_194a::move_stack& stack, int depth,
                                 int ply) {
    r173::stack_walker w{pos, stack};
    return core::perft_tally_below(w, depth, ply);
  }
  static std::uint64_t count(r173::position& pos, r161_194a::move_stack& stack, int depth,
                             int ply, bool make_every_leaf) {
    r173::stack_walker w{pos, stack};
    return core::perft_leaves(w, depth, ply, make_every_leaf);
  }
};

// Release 1.61: its record and a move stack of the engine's size, walked
// with its make, unmake and the generators of 1.73 and 1.61.
class r161_perft_board : public perft_board {
 public:
  bool set(const char* fen) override { return pos_->set_board(fen); }
  core::perft_tally tally(int depth) override {
    stack_->reset_stack();
    return r161::perft_tally(*pos_, *stack_, depth, 0);
  }
  std::uint64_t leaves(int depth, bool make_every_leaf) override {
    stack_->reset_stack();
    return r161::perft_count(*pos_, *stack_, depth, 0, make_every_leaf);
  }
  int max_depth() const override { return r161_194a::stack_plies - 2; }

 private:
  std::unique_ptr<r161::position> pos_ = std::make_unique<r161::position>();
  std::unique_ptr<r161_194a::move_stack> stack_ =
      std::make_unique<r161_194a::move_stack>(r161_194a::engine_stack_capacity);
};

inline constexpr const char* perft_releases[] = {"200", "194a", "185", "177", "173", "161"};

// The board of a release named as in perft_releases; nullptr for another
// name.  The square masks must be built (core::init_masks).
inline std::unique_ptr<perft_board> perft_board_for(const std::string& release) {
  if (release == "200") return std::make_unique<r200_perft_board>();
  if (release == "194a") return std::make_unique<stack_perft_board<r194a::chess, walk_194a>>();
  if (release == "185") return std::make_unique<stack_perft_board<r185::chess, walk_bound>>();
  if (release == "177") return std::make_unique<stack_perft_board<r177::chess, walk_bound>>();
  if (release == "173") return std::make_unique<stack_perft_board<r173::chess, walk_173>>();
  if (release == "161") return std::make_unique<r161_perft_board>();
  return nullptr;
}

}  // namespace vesk::tools
