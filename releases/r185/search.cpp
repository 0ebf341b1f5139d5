// The node search of release 1.85 and its benchmark.
#include "releases/r185/search.h"

#include "core/zobrist.h"
#include "releases/r185/gameend.h"
#include "releases/r185/makemove.h"

namespace vesk::r185 {

namespace {

constexpr const search_rules& rules = search_rules_185;
constexpr const core::search_constants& K = rules.k;

// Values of the recapture reduction: a recapture with a piece of the same
// value as the last mover's.
constexpr i32 recapture_value[7] = {0, 100, 300, 300, 500, 1000, 10000};

i32 recapture_value_of(int piece) { return piece >= 0 && piece < 7 ? recapture_value[piece] : 0; }

// What the null move changes, made in place: no undo record, neither
// search_ply nor ply moves.
struct null_move_undo {
  u32 side, xside, fifty, last_move;
  i32 ep_square;
  u64 hash_key;
};

null_move_undo make_null_move(position& p) {
  const null_move_undo u{p.side, p.xside, p.fifty, p.last_move, p.ep_square, p.hash_key};
  if (p.ep_square != core::no_ep_square) p.hash_key ^= core::zobrist_castle_ep[p.ep_square];
  p.side = u.xside;
  p.xside = u.side;
  p.ep_square = core::no_ep_square;
  p.fifty = 0;
  p.last_move = 0;
  return u;
}

void unmake_null_move(position& p, const null_move_undo& u) {
  p.side = u.side;
  p.xside = u.xside;
  p.fifty = u.fifty;
  p.last_move = u.last_move;
  p.ep_square = u.ep_square;
  p.hash_key = u.hash_key;
}

}  // namespace

i32 search(chess& e, i32 depth, i32 alpha, i32 beta, int null_ok, int node_kind) {
  position& p = *e.pos;
  think_state& v = search_vars;
  if (check_input(e)) {
    e.stop_flag = 1;
    return rules.stop_on_entry;
  }
  const int ply = static_cast<int>(p.search_ply);
  if (ply >= K.max_ply) return evaluate(p, alpha, beta);
  e.pv_length[ply] = ply;
  const u32 side = p.side & 1u;
  const auto store = [&](i32 d, i32 bound, i32 score, move_word m, u32 threat) {
    hash_tables.store_hash(p.hash_key, p.side, ply, d, bound, score, m, threat);
  };

  // Draws by the fifty-move rule and by repetition.
  if (static_cast<i32>(p.fifty) >= K.fifty_draw || repetition_count(p) >= 1) {
    store(depth, hash_exact, 0, p.last_move, 0);
    return 0;
  }

  // The table, from the second iteration on and below the root: a bound
  // that decides the node ends it; one that says a null move is no use
  // switches it off.
  e.hash_moves[ply] = 0;
  const i32 pieces = side == core::white ? p.white_pieces : p.black_pieces;
  u32 mate_threat = 0;
  if (e.iteration_count > 1 && ply != 0) {
    i32 score = 0;
    u32 move = 0, threat = 0;
    const i32 answer = hash_tables.probe_hash(p.hash_key, p.side, ply, depth, alpha, beta, &score,
                                              &move, pieces, &threat);
    e.hash_moves[ply] = move;
    mate_threat = threat;
    if (answer == hash_upper || answer == hash_lower || answer == hash_exact) return score;
    if (answer == hash_null_useless) null_ok = 0;
  }

  // Bitbases, in the endgame stage with at most two men besides the kings.
  const int stage_now = stage();
  if (egbb.egbb_loaded && stage_now == 3 && ply >= 6 && core::men_on_board(p) <= K.bitbase_men) {
    int score = 0;
    if (probe_bitbases(p, &score)) return score;
  }

  // Null move, out of the endgame stage, for a side with pieces whose
  // material alone reaches beta.
  const i32 balance = p.material_evaluation[side] - p.material_evaluation[side ^ 1u];
  if (ply != 0 && depth >= K.null_move.min_depth && stage_now < 3 && null_ok == 1 &&
      !p.in_check && pieces != 0 && node_kind != 1 && beta <= balance &&
      !(pieces < 6 && depth >= 112)) {
    i32 r = depth - K.null_move.reduction;
    if (pieces < 3 ? depth > 128 : depth > K.null_move.deep_from)
      r -= K.null_move.deep_reduction - K.null_move.reduction;
    const null_move_undo u = make_null_move(p);
    const std::uint64_t nodes_before = v.nodes;
    const i32 value = r < K.ply ? -qsearch(e, -beta, 1 - beta)
                                : -search(e, r - K.ply, -beta, 1 - beta, 0, node_kind);
    unmake_null_move(p, u);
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
  if (ply != 0 && e.hash_moves[ply] == 0 && null_ok == 1 && depth >= K.deepening.min_depth &&
      node_kind == 1 && stage_now < 3) {
    const i32 d = depth - K.deepening.reduction;
    const i32 score = search(e, d, alpha, beta, 1, 1);
    if (!e.stop_flag && score <= alpha) search(e, d, -K.mate, beta, 1, 1);
    if (e.stop_flag) return rules.stop_on_entry;
    e.hash_moves[ply] = e.pv[ply][ply];
  }

  move_stack& st = *e.stack;
  move_generator<position>::captures(&st, &p, static_cast<int>(p.side), ply);
  move_generator<position>::quiets(&st, &p, static_cast<int>(p.side), ply);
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

  // The recapture reduction: a later move that takes back on the square of
  // the last capture, with a piece other than a pawn of the same value as
  // the last mover, by the side whose material is lower.
  const move_word last = p.last_move;
  const bool after_capture = last != 0 && r194a::move_captured(last) != 0;
  const bool behind = p.material_evaluation[side] < p.material_evaluation[side ^ 1u];
  const bool uci = session.uci_mode != 0;

  const i32 alpha_in = alpha;
  i32 best = K.no_score;
  move_word best_move = 0;
  int legal = 0;
  for (int i = first; i < end; ++i) {
    core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    const int piece = r194a::move_piece(m);
    const bool recapture = after_capture && behind && r194a::move_captured(m) != 0 &&
                           r194a::move_to(m) == r194a::move_to(last) && piece != core::pawn &&
                           recapture_value_of(piece) == recapture_value_of(r194a::move_piece(last));
    if (!p.make_move(m)) continue;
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
    if (null_ok == 1 && ext == 0 && !first_move && recapture)
      ext = -K.ply;
    else if (ext > K.extension.most)
      ext = K.extension.most;
    const i32 d = depth + ext;
    const bool full = d >= K.ply || check;
    i32 score = full ? -search(e, d - K.ply, -upper, -a, 1, kind) : -qsearch(e, -upper, -a);
    if (!e.stop_flag && !first_move && a < score && score < beta)
      score = full ? -search(e, d - K.ply, -beta, 1 - score, 1, kind) : -qsearch(e, -beta, 1 - score);
    p.unmake_move();
    p.in_check = node_in_check;
    if (e.stop_flag) return rules.stop_on_unwind;
    if (score > a) {
      take_pv(e, ply, m);
      e.history[side][r194a::move_from(m)][r194a::move_to(m)] +=
          static_cast<u32>(search_detail::plies_squared(d));
      alpha = score;
      best_move = m;
    }
    if (score > best) best = score;
    if (best >= beta) {
      store(depth, hash_lower, best, m, mate_threat);
      if (!core::packed_move::tactical(m)) update_killers(e, ply, m);
      return best;
    }
  }
  if (legal == 0) return node_in_check ? ply - K.mate : 0;
  if (alpha == alpha_in) {
    store(depth, hash_upper, alpha_in, 0, 0);
    return best;
  }
  store(depth, hash_exact, alpha, best_move, 0);
  e.history[side][r194a::move_from(best_move)][r194a::move_to(best_move)] +=
      static_cast<u32>(search_detail::plies_squared(depth));
  return best;
}

// ------------------------------------------------------------ benchmark

core::bench_result bench_search(const char* fen, int depth) {
  return core::quiet_bench([&] {
    const i32 saved_uci = session.uci_mode;
    const i32 saved_book = session.book_in_use;
    const u8 saved_egbb = egbb.egbb_loaded;
    chess engine;
    set_ini_defaults();
    reset_eval_state();
    set_hash_size(16);
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    search_vars.reset();
    search_vars.read_input = 0;
    session.uci_mode = 1;
    session.book_in_use = 0;
    egbb.egbb_loaded = 0;
    core::bench_result r;
    if (engine.pos->set_board(fen)) {
      engine.clock.mode = mode_depth;
      engine.max_depth = depth;
      iterate(engine);
      r.nodes = search_vars.nodes;
      r.best = engine.best_root_move ? move_text(engine.best_root_move) : "0000";
      r.score = engine.pv_score;
    }
    session.uci_mode = saved_uci;
    session.book_in_use = saved_book;
    egbb.egbb_loaded = saved_egbb;
    search_vars.reset();
    return r;
  });
}

}  // namespace vesk::r185
