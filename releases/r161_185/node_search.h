// The alpha-beta node of releases 1.77 and 1.85, written once over the
// engine object, the release's binding (search_rules.h) and a node form
// that names where the two nodes differ.
//
// The steps, in order: the input poll (a stop answers the release's stop
// value), the evaluation from search ply max_ply on, the draw by the
// fifty-move rule or repetition (stored as exact 0), the transposition
// table from the second iteration on (a deciding bound ends the node, the
// null-move hint switches the null move off), the stage of the node, the
// bitbases in the endgame stage, a null move made in place (its nodes not
// counted; a null search that finds a mate against the side to move sets
// the node's mate threat), internal deepening of a principal-variation node
// without a hash move, the moves generated and ordered (in check by
// legality, a single reply extended), then a principal-variation search
// over them with check and mate-threat extensions and the form's
// reductions, killers and history, and the table store of the result.
//
// A node form supplies, as static members:
//
//   static constexpr bool steps_at_root;       the probe, null move and
//       internal deepening also run at search ply 0
//   static int stage(const P&);                the stage the node's rules read
//   template <class E> static bool probes_bitbases(const E&, int ply);
//   struct moves {                             one per node, made before the
//       moves(E&, i32 depth, int null_ok, int ply, int stage);   move loop
//       i32 extension(const child_move&);      the ext of the child's depth
//       void raised(move_word);                the move raised alpha
//       void cut(move_word);                   a quiet move cut off
//       void exact(move_word);                 the best move of an exact node
//   };
//
// Depths are in sixteenths of a ply.  A node that is stopped takes its move
// back and answers the release's stop values; callers test the stop flag.
#pragma once
#include <cstdint>

#include "core/search_steps.h"
#include "core/zobrist.h"
#include "releases/r161_185/gameend.h"
#include "releases/r161_185/makemove.h"
#include "releases/r161_185/search_shared.h"

namespace vesk::r161_185 {

// The move of the loop that a node form's rules look at, after it is made.
struct child_move {
  move_word move;
  int legal;        // legal moves so far, this one included
  bool check;       // it gives check
  bool first;       // the first legal move of the node
  i32 ext;          // single-reply, mate-threat and check extensions summed
  i32 alpha;        // the lower bound of the child's window (max(alpha, best))
  int kind;         // the child's node_kind: 1 first move, 2 later ones
};

namespace node_detail {

// What the null move changes, made in place: no undo record, neither
// search_ply nor ply moves.
struct null_move_undo {
  u32 side, xside, fifty, last_move;
  i32 ep_square;
  u64 hash_key;
};

template <class P>
null_move_undo make_null_move(P& p) {
  const null_move_undo u{p.side, p.xside, p.fifty, p.last_move, p.ep_square, p.hash_key};
  if (p.ep_square != core::no_ep_square) p.hash_key ^= core::zobrist_castle_ep[p.ep_square];
  p.side = u.xside;
  p.xside = u.side;
  p.ep_square = core::no_ep_square;
  p.fifty = 0;
  p.last_move = 0;
  return u;
}

template <class P>
void unmake_null_move(P& p, const null_move_undo& u) {
  p.side = u.side;
  p.xside = u.xside;
  p.fifty = u.fifty;
  p.last_move = u.last_move;
  p.ep_square = u.ep_square;
  p.hash_key = u.hash_key;
}

}  // namespace node_detail

template <class Form, class E>
i32 node_search(E& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
  using R = binding_for<E>;
  using P = position_of<E>;
  using W = word_of<E>;
  constexpr const search_rules& rules = R::search;
  constexpr const core::search_constants& K = rules.k;
  P& p = *e.pos;
  think_state& v = R::vars();
  auto& table = R::hash();
  if (check_input(e)) {
    e.stop_flag = 1;
    return rules.stop_on_entry;
  }
  const int ply = static_cast<int>(p.search_ply);
  if (ply >= K.max_ply) return R::evaluate(p, alpha, beta);
  e.pv_length[ply] = ply;
  const u32 side = p.side & 1u;
  const auto store = [&](i32 d, i32 bound, i32 score, move_word m, u32 threat) {
    table.store_hash(p.hash_key, p.side, ply, d, bound, score, m, threat);
  };

  // Draws by the fifty-move rule and by repetition.
  if (static_cast<i32>(p.fifty) >= K.fifty_draw || repetition_count(p) >= 1) {
    store(depth, hash_exact, 0, p.last_move, 0);
    return 0;
  }

  // The table, from the second iteration on: a bound that decides the node
  // ends it; one that says a null move is no use switches it off.
  const bool inner = ply != 0 || Form::steps_at_root;
  e.hash_moves[ply] = 0;
  const i32 pieces = side == core::white ? p.white_pieces : p.black_pieces;
  u32 mate_threat = 0;
  if (e.iteration_count > 1 && inner) {
    i32 score = 0;
    u32 move = 0, threat = 0;
    const i32 answer =
        table.probe_hash(p.hash_key, p.side, ply, depth, alpha, beta, &score, &move, pieces, &threat);
    e.hash_moves[ply] = move;
    mate_threat = threat;
    if (answer == hash_upper || answer == hash_lower || answer == hash_exact) return score;
    if (answer == hash_null_useless) null_ok = 0;
  }

  // Bitbases, in the endgame stage with at most two men besides the kings.
  const int stage = Form::stage(p);
  if (R::bitbases_loaded() && stage == 3 && Form::probes_bitbases(e, ply) &&
      core::men_on_board(p) <= K.bitbase_men) {
    int score = 0;
    if (R::probe_bitbases(p, &score)) return score;
  }

  // Null move, out of the endgame stage, for a side with pieces whose
  // material alone reaches beta.
  const i32 balance = p.material_evaluation[side] - p.material_evaluation[side ^ 1u];
  if (inner && depth >= K.null_move.min_depth && stage < 3 && null_ok == 1 && !p.in_check &&
      pieces != 0 && node_kind != 1 && beta <= balance && !(pieces < 6 && depth >= 112)) {
    i32 r = depth - K.null_move.reduction;
    if (pieces < 3 ? depth > 128 : depth > K.null_move.deep_from)
      r -= K.null_move.deep_reduction - K.null_move.reduction;
    const node_detail::null_move_undo u = node_detail::make_null_move(p);
    table.prefetch_probe(p.hash_key, p.side);
    const std::uint64_t nodes_before = v.nodes;
    const i32 value = r < K.ply ? -qsearch(e, -beta, 1 - beta)
                                : -R::node(e, r - K.ply, -beta, 1 - beta, 0, node_kind);
    node_detail::unmake_null_move(p, u);
    v.nodes = nodes_before;
    if (e.stop_flag) return rules.stop_on_entry;
    if (value >= beta) {
      store(r, hash_lower, value, 0, 0);
      return value;
    }
    if (value <= ply - (K.mate - 2)) mate_threat = 1;
  }

  // Internal deepening: the principal variation of a shallower search of
  // this node gives the move to try first.
  if (inner && e.hash_moves[ply] == 0 && null_ok == 1 && depth >= K.deepening.min_depth &&
      node_kind == 1 && stage < 3) {
    const i32 d = depth - K.deepening.reduction;
    const i32 score = R::node(e, d, alpha, beta, 1, 1);
    if (!e.stop_flag && score <= alpha) R::node(e, d, -K.mate, beta, 1, 1);
    if (e.stop_flag) return rules.stop_on_entry;
    e.hash_moves[ply] = e.pv[ply][ply];
  }

  move_stack& st = *e.stack;
  R::captures(&st, &p, static_cast<int>(p.side), ply);
  R::quiets(&st, &p, static_cast<int>(p.side), ply);
  const int first = st.first(ply), end = st.last(ply);
  const u32 node_in_check = p.in_check;
  i32 single_reply = 0;
  if (node_in_check) {
    if (rate_moves(e, ply) == 1) single_reply = K.extension.single_reply;
  } else {
    score_moves(e, ply);
  }
  search_detail::stack_view list{st.moves};
  core::put_hash_and_killers_first<K>(list, first, end, e.hash_moves[ply], e.killer1[ply].move,
                                      e.killer2[ply].move);
  if (first == end) return node_in_check ? ply - K.mate : 0;

  typename Form::template moves<E> rule(e, depth, null_ok, ply, stage);
  const bool uci = R::shell().uci_mode != 0;
  const i32 alpha_in = alpha;
  i32 best = K.no_score;
  move_word best_move = 0;
  int legal = 0;
  for (int i = first; i < end; ++i) {
    core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    table.prefetch_pawn_entry(p.pawn_key, p.side == core::white);
    ++v.nodes;
    ++legal;
    if (uci && ply + 1 > v.seldepth) v.seldepth = ply + 1;
    i32 ext = single_reply;
    if (mate_threat) ext += K.extension.mate_threat;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    if (check) ext += K.extension.check;
    const bool first_move = best == K.no_score;
    const i32 a = best > alpha ? best : alpha;
    const i32 upper = first_move ? beta : a + 1;
    const int kind = first_move ? 1 : 2;
    const i32 d = depth + rule.extension(child_move{m, legal, check, first_move, ext, a, kind});
    const bool full = d >= K.ply || check;
    if (full && e.iteration_count > 1) table.prefetch_probe(p.hash_key, p.side);  // the child probes
    i32 score = full ? -R::node(e, d - K.ply, -upper, -a, 1, kind) : -qsearch(e, -upper, -a);
    if (!e.stop_flag && !first_move && a < score && score < beta)
      score = full ? -R::node(e, d - K.ply, -beta, 1 - score, 1, kind) : -qsearch(e, -beta, 1 - score);
    p.unmake_move();
    p.in_check = node_in_check;
    if (e.stop_flag) return rules.stop_on_unwind;
    if (score > a) {
      take_pv(e, ply, m);
      e.history[side][W::from(m)][W::to(m)] +=
          static_cast<u32>(search_detail::plies_squared(d));
      rule.raised(m);
      alpha = score;
      best_move = m;
    }
    if (score > best) best = score;
    if (best >= beta) {
      store(depth, hash_lower, best, m, mate_threat);
      if (!W::tactical(m)) {
        update_killers(e, ply, m);
        rule.cut(m);
      }
      return best;
    }
  }
  if (legal == 0) return node_in_check ? ply - K.mate : 0;
  if (alpha == alpha_in) {
    store(depth, hash_upper, alpha_in, 0, 0);
    return best;
  }
  store(depth, hash_exact, alpha, best_move, 0);
  e.history[side][W::from(best_move)][W::to(best_move)] +=
      static_cast<u32>(search_detail::plies_squared(depth));
  rule.exact(best_move);
  return best;
}

}  // namespace vesk::r161_185
