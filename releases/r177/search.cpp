// The node search of release 1.77, its exchange evaluation, "." and the
// benchmark.
#include "releases/r177/search.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/output.h"
#include "releases/r185/bench_search.h"
#include "releases/r185/node_search.h"

namespace vesk::r177 {

r185::shell_state session;
r185::think_state search_vars;

namespace {

using r185::child_move;

constexpr const core::search_constants& K = r185::search_rules_177.k;

// A move searched at least this often above alpha (or cutting off) in this
// search is not reduced as a late move.
constexpr u32 proven_move = 64;

// Where the 1.77 node differs from 1.85's: the probe, null move and
// internal deepening from search ply 0 on, the stage of every node,
// bitbases from the ply above half the iteration count, its extension rule,
// the material-margin and late-move reductions and the success counts.
struct node_177 {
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
      return e.success_count[side][r194a::move_piece(m) & 7][r194a::move_to(m)];
    }

    // The child's depth is depth + this - 16.
    i32 extension(const child_move& c) {
      // Only the first legal move keeps an extension that is not a check's.
      i32 ext = c.legal > 1 && !c.check ? 0 : c.ext < K.extension.most ? c.ext : K.extension.most;
      // Material margin: at 3 and 4 plies a later quiet-enough move of a
      // side whose opponent trails by 1000 below alpha goes a ply less deep.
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

}  // namespace

i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
  return r185::node_search<node_177>(e, depth, alpha, beta, null_ok, node_kind);
}

i32 static_exchange(const chess& e, int from, int to) {
  return core::static_exchange(*e.pos, e.direction, e.ray, piece_value, from, to);
}

void print_moves_see(const chess& e) {
  const r185::move_stack& st = *e.stack;
  if (!st.ply_in_range(0)) return;
  std::string out;
  int n = 0;
  for (int i = st.first(0); i < st.last(0); ++i) {
    const move_word m = st.moves[i].move;
    const int from = r194a::move_from(m), to = r194a::move_to(m);
    out += platform::format(r194a::move_captured(m) != 0 ? "(C)%s-%s %d," : "(M)%s-%s %d,",
                            core::square_names[from], core::square_names[to],
                            static_exchange(e, from, to));
    if (++n % 10 == 0) out += "\n";
  }
  platform::write_out(out);
}

core::bench_result bench_search(const char* fen, int depth) {
  return r185::bench_search_of<chess>(fen, depth, egbb, [] {
    set_ini_defaults();
    reset_eval_state();
  });
}

}  // namespace vesk::r177
