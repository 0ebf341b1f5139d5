// The rules where the node of release 1.77 differs from the node that 1.77
// and 1.85 share (releases/r161_185/node_search.h), per node and per move:
//
//   - its extension rule: only the first legal move of a node keeps an
//     extension that is not a check's (single reply, mate threat), every
//     move at most 16;
//   - the material-margin reduction: a later move that neither gives check
//     nor is extended, at depths 48 to 79 and from ply 4 on, with the window
//     short of the mate scores, goes a ply less deep when the material of
//     the side now to move minus the mover's, plus 1000, is at most alpha;
//   - the late-move reduction: out of the endgame stage, from ply 2 on, at
//     depth 48 or more, the fifth and later legal move, quiet, not giving
//     check, not extended, goes a ply less deep while its success count
//     (side, moving piece, to-square) is below 64;
//   - the success counts: +1 for a move that raises alpha, +1 more for a
//     quiet move that cuts off and for the best move of an exact node.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "releases/r177/binding.h"
#include "releases/r161_185/node_search.h"

namespace vesk::r177 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;
using namespace vesk::r161_177;

using r161_185::child_move;

// Where the 1.77 node differs from 1.85's (the form of
// releases/r161_185/node_search.h): the probe, null move and internal
// deepening from search ply 0 on, the stage of every node, bitbases from
// the ply above half the iteration count, its extension rule, the
// material-margin and late-move reductions and the success counts.
struct node_form {
  static constexpr const core::search_constants& K = r161_185::binding<position>::search.k;
  // A move that has raised alpha (or cut off) this often in this search is
  // not reduced as a late move.
  static constexpr u32 proven_move = 64;

  static constexpr bool steps_at_root = true;
  static int stage(const position& p) { return compute_stage(p); }
  template <class E>
  static bool probes_bitbases(const E& e, int ply) {
    return ply > e.iteration_count / 2;
  }

  template <class E>
  struct moves {
    E& e;
    const position& p;
    u32 side;
    i32 depth;
    bool null_ok;
    int ply;
    int stage;

    moves(E& engine, i32 depth_, int null_ok_, int ply_, int stage_)
        : e(engine), p(*engine.pos), side(engine.pos->side & 1u), depth(depth_),
          null_ok(null_ok_ == 1), ply(ply_), stage(stage_) {}

    u32& success(move_word m) {
      return e.success_count[side][r161_194a::move_piece(m) & 7][r161_194a::move_to(m)];
    }

    // The child's depth is depth + this - 16.
    i32 extension(const child_move& c) {
      // Only the first legal move keeps an extension that is not a check's.
      i32 ext = c.legal > 1 && !c.check ? 0 : c.ext < K.extension.most ? c.ext : K.extension.most;
      // Material margin: at depths 48 to 79, a later move, neither checking
      // nor extended, goes a ply less deep when the material of the side now
      // to move, less the mover's, is at least 1000 below alpha.
      if (!c.first && null_ok && ext == 0 && !c.check && ply >= 4 && std::abs(c.alpha) < 29745 &&
          depth >= 48 && depth < 80) {
        const u32 mover = side, to_move = side ^ 1u;
        const i32 m = p.material_evaluation[to_move] - p.material_evaluation[mover];
        if (m + 1000 <= c.alpha) ext = -K.ply;
      }
      // Late moves: from the fifth legal move on, a quiet move that has
      // seldom raised alpha in this search is searched a ply less deep.
      if (stage != 3 && ply >= 2 && c.kind == 2 && null_ok && c.legal >= 5 && ext == 0 &&
          depth >= 48 && !c.check && !core::packed_move::tactical(c.move) &&
          success(c.move) < proven_move)
        ext -= K.ply;
      return ext;
    }
    void count(move_word m) {
      u32& n = success(m);
      if (n != UINT32_MAX) ++n;
    }
    void raised(move_word m) { count(m); }
    void cut(move_word m) { count(m); }
    void exact(move_word m) { count(m); }
  };
};

}  // namespace vesk::r177
