// The node search of release 1.85 and its benchmark.
#include "releases/r185/binding.h"

#include "releases/r161_185/bench_search.h"
#include "releases/r161_185/node_search.h"

namespace vesk::r185 {

using namespace vesk::r161_194a;
using namespace vesk::r161_185;

namespace {

constexpr const core::search_constants& K = r161_185::binding<position>::search.k;

// Values of the recapture reduction: a recapture with a piece of the same
// value as the last mover's.
constexpr i32 recapture_value[7] = {0, 100, 300, 300, 500, 1000, 10000};

i32 recapture_value_of(int piece) { return piece >= 0 && piece < 7 ? recapture_value[piece] : 0; }

// Where the 1.85 node differs: the probe, null move and internal deepening
// wait for the first ply, the stage is the root's, bitbases from ply 6, and
// the recapture reduction.
struct node_185 {
  static constexpr bool steps_at_root = false;
  static int stage(const position&) { return r185::stage(); }
  template <class E>
  static bool probes_bitbases(const E&, int ply) {
    return ply >= 6;
  }

  template <class E>
  struct moves {
    // The recapture reduction: a later move that takes back on the square
    // of the last capture, with a piece other than a pawn of the same value
    // as the last mover, by the side whose material is lower.
    move_word last;
    bool after_capture, behind, null_ok;

    moves(E& e, i32, int null_ok_, int, int) {
      const position& p = *e.pos;
      const u32 side = p.side & 1u;
      last = p.last_move;
      after_capture = last != 0 && r161_194a::move_captured(last) != 0;
      behind = p.material_evaluation[side] < p.material_evaluation[side ^ 1u];
      null_ok = null_ok_ == 1;
    }

    i32 extension(const child_move& c) const {
      const move_word m = c.move;
      const int piece = r161_194a::move_piece(m);
      const bool recapture = after_capture && behind && r161_194a::move_captured(m) != 0 &&
                             r161_194a::move_to(m) == r161_194a::move_to(last) && piece != core::pawn &&
                             recapture_value_of(piece) == recapture_value_of(r161_194a::move_piece(last));
      if (null_ok && c.ext == 0 && !c.first && recapture) return -K.ply;
      return c.ext > K.extension.most ? K.extension.most : c.ext;
    }
    void raised(move_word) {}
    void cut(move_word) {}
    void exact(move_word) {}
  };
};

}  // namespace

i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
  return node_search<node_185>(e, depth, alpha, beta, null_ok, node_kind);
}

// ------------------------------------------------------------ benchmark

core::bench_result bench_search(const char* fen, int depth) {
  return bench_search_of<chess>(fen, depth, egbb, [] {
    set_ini_defaults();
    reset_eval_state();
  });
}

}  // namespace vesk::r185
