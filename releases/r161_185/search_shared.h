// The search pieces of releases 1.73 to 1.85, written once over the engine
// object (shell_engine and what derives from it) and the release's binding
// (binding.h):
//
//   - killers: update_killers, clear_killers (two slots a ply with hit
//     counts; 1.61 to 1.85);
//   - ordering: score_moves and rate_moves of the main search, the
//     quiescence order, order_root_moves, print_moves;
//   - qsearch (1.73 to 1.85): stand pat, captures passing the material
//     threshold, best first; a stopped search answers the release's values;
//   - search_root (1.77 and 1.85): one iteration over the legal root moves,
//     calling the release's own node search R::node for every move;
//   - print_moves and print_moves_see, the debug listings.
//
// Depths are in sixteenths of a ply; scores in centipawns from the side to
// move's view; moves live on the engine's move stack, one list a search
// ply.  Every routine that makes a move takes it back before it returns,
// also when the search is stopped.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "core/legality.h"
#include "core/ordering.h"
#include "core/search_steps.h"
#include "platform/output.h"
#include "releases/r161_185/engine.h"
#include "releases/r161_185/hash_table.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/polling.h"
#include "releases/r161_185/search_rules.h"
#include "releases/r161_185/think_state.h"

namespace vesk::r161_185 {

namespace search_detail {

using stack_view = core::record_list<r161_194a::scored_move>;

// a + b for list scores, held inside the 32-bit range.
inline i32 saturating_add(i32 a, std::int64_t b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<i32>(s);
}

inline i32 plies_squared(i32 depth) {
  const i32 q = depth / 16;
  return q * q;
}

}  // namespace search_detail

// ------------------------------------------------------------ killers

// The move cut off at `ply`: a move already in a slot counts one more hit;
// a new one replaces the slot with fewer hits (the first on equal counts),
// with one hit.  The slots of the next two plies are cleared.
template <class E>
void update_killers(E& e, int ply, move_word m) {
  if (ply < 0 || ply >= max_ply) return;
  killer_entry& k1 = e.killer1[ply];
  killer_entry& k2 = e.killer2[ply];
  if (k1.move == m) {
    if (k1.count < INT32_MAX) ++k1.count;
  } else if (k2.move == m) {
    if (k2.count < INT32_MAX) ++k2.count;
  } else if (k1.count > k2.count) {
    k2 = killer_entry{m, 1};
  } else {
    k1 = killer_entry{m, 1};
  }
  for (int q = ply + 1; q <= ply + 2 && q < max_ply; ++q)
    e.killer1[q] = e.killer2[q] = killer_entry{0, 0};
}

template <class E>
void clear_killers(E& e) {
  for (int q = 0; q < max_ply; ++q) e.killer1[q] = e.killer2[q] = killer_entry{0, 0};
}

// ------------------------------------------------------------ ordering

// The main-search order of the moves of `ply` (out of check):
//   - a capture of a king -2,000,000 (the king capture score);
//   - a promotion: the promoted piece's value + the captured piece's +
//     1,000,000;
//   - a capture of a piece worth more than the mover: the difference +
//     1,000,000; else by static exchange s: s + 1,000,000 above 0, 100,000
//     at 0, 0 below;
//   - a quiet move 0, but the first four of the list in list order their
//     history count + 300,000.
template <class E>
void score_moves(E& e, int ply) {
  using R = binding_for<E>;
  using W = word_of<E>;
  constexpr const core::search_constants& K = R::search.k;
  const i32(&value)[7] = R::piece_values();
  const auto& p = *e.pos;
  move_stack& st = *e.stack;
  const u32 side = p.side & 1u;
  int quiet_seen = 0;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    const int captured = W::captured(p, m);
    const int promotion = W::promotion(m);
    const int piece = W::piece(p, m);
    i32 s = 0;
    if (captured == core::king) {
      s = K.order.king_capture;
    } else if (promotion) {
      s = core::field_value(value, promotion) + core::field_value(value, captured) +
          core::winning_capture_bonus;
    } else if (captured) {
      if (core::field_value(value, captured) > core::field_value(value, piece)) {
        s = core::field_value(value, captured) - core::field_value(value, piece) +
            core::winning_capture_bonus;
      } else {
        const i32 see = R::see(e, W::from(m), W::to(m));
        s = see > 0 ? see + core::winning_capture_bonus : see == 0 ? 100000 : 0;
      }
    } else {
      if (quiet_seen < 4)
        s = search_detail::saturating_add(
            300000, e.history[side][W::from(m)][W::to(m)]);
      ++quiet_seen;
    }
    st.moves[i].score = s;
  }
}

// The order of a ply in check, and its number of legal moves: an illegal
// move -50,000, a capture or promotion 50,000, a pawn move 25,000, another
// move 0 (the pins and checkers rule moves out or show them legal; each
// other move is made and taken back).
template <class E>
int rate_moves(E& e, int ply) {
  using R = binding_for<E>;
  auto& p = *e.pos;
  move_stack& st = *e.stack;
  search_detail::stack_view v{st.moves};
  using W = word_of<E>;
  const core::king_safety_filter safety = core::king_safety_filter::of(p);
  const bool room = p.has_room();
  return core::rate_moves<R::search.k, W>(v, st.first(ply), st.last(ply), [&p, &safety, room](move_word m) {
    return safety.legal(p, W::from(m), W::to(m), room, [&p, m] { return core::takes_move(p, m); });
  });
}

// The quiescence order of the captures of `ply`: a king capture -2,000,000
// (never searched), a promotion or the capture of a more valuable piece its
// values + 1,000,000, other captures their static exchange value.
template <class E>
void score_qs_captures(E& e, int ply) {
  using R = binding_for<E>;
  const i32(&value)[7] = R::piece_values();
  move_stack& st = *e.stack;
  const auto see = [&e](int from, int to) { return R::see(e, from, to); };
  for (int i = st.first(ply); i < st.last(ply); ++i)
    st.moves[i].score = core::qs_capture_score<word_of<E>>(*e.pos, st.moves[i].move, value, see,
                                                           R::search.k.order.king_capture);
}

// ------------------------------------------------------------ quiescence

// The capture search: a stop noticed on entry answers stop_on_entry, a
// stopped child stop_on_unwind; from search ply max_ply on the evaluation;
// stand pat; the captures of the ply ordered by score_qs_captures, those at
// or below the material threshold (opponent's material - own + alpha -
// 100) and king captures passed over.  Never below alpha.
template <class E>
i32 qsearch(E& e, i32 alpha, i32 beta);

// ------------------------------------------------------------ the principal variation

// pv[ply] := m followed by the line of ply + 1.
template <class E>
void take_pv(E& e, int ply, move_word m) {
  if (ply < 0 || ply >= max_ply) return;
  e.pv[ply][ply] = m;
  int end = ply + 1;
  if (ply + 1 < max_ply) {
    end = e.pv_length[ply + 1];
    if (end < ply + 1) end = ply + 1;
    if (end > max_ply) end = max_ply;
    for (int j = ply + 1; j < end; ++j) e.pv[ply][j] = e.pv[ply + 1][j];
  }
  e.pv_length[ply] = end;
}

// ------------------------------------------------------------ root

// Legal root moves, best first, as the root list (ply 0): a move giving
// check scores 0, another -qsearch(-w, w) of the position after it; a move
// of the last principal variation gains 2,000,000, an under-promotion
// loses 50.  Sorted (equal scores keep their order), the bonus taken back.
// The number of legal moves.
template <class E>
int order_root_moves(E& e) {
  using R = binding_for<E>;
  constexpr const core::search_constants& K = R::search.k;
  auto& p = *e.pos;
  move_stack& st = *e.stack;
  const u32 root_in_check = p.in_check;
  const int first = st.first(0), end = st.last(0);
  int pv_moves = e.pv_length[0];
  if (pv_moves < 0) pv_moves = 0;
  if (pv_moves > max_ply) pv_moves = max_ply;
  r161_194a::scored_move legal[r161_194a::max_moves];
  int n = 0;
  for (int i = first; i < end; ++i) {
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    const i32 score = core::root_order_score<K>(
        check, core::line_holds(e.pv[0], pv_moves, m), word_of<E>::promotion(m),
        [&] { return -qsearch(e, -R::search.root_order_window, R::search.root_order_window); });
    p.unmake_move();
    p.in_check = root_in_check;
    if (n < r161_194a::max_moves) legal[n++] = r161_194a::scored_move{m, score};
  }
  search_detail::stack_view sorted{legal};
  core::sort_root_moves<K>(sorted, n);
  for (int i = 0; i < n; ++i) st.moves[first + i] = legal[i];
  st.list_idx[1] = first + n;
  st.top = first + n;
  return n;
}

// One iteration at `depth` over the root list: the first legal move with
// the window (alpha, beta) and no null move below it, later ones with the
// null window above the best so far and, when that fails inside (best,
// beta), the window (score - 1, beta); a checking move one ply deeper.  The
// first iteration keeps the list order (scores 0), later ones take the
// move with the most nodes searched under it first.  A new best move takes
// the principal variation; a fail high is stored as a lower bound.
template <class E>
i32 search_root(E& e, i32 depth, i32 alpha, i32 beta);

// ------------------------------------------------------------ debugging

// The moves of `ply` in short text ("e4", "exd5", "e8-Q", "0-0",
// "Ng1-f3"), ten a line, then "list_idx[%d] = %d" for ply and ply + 1.
template <class E>
void print_moves(const E& e, int ply) {
  using W = word_of<E>;
  static constexpr char letters[] = " PNBRQK";
  const auto& p = *e.pos;
  const move_stack& st = *e.stack;
  if (!st.ply_in_range(ply) || !st.ply_in_range(ply + 1)) return;
  std::string out;
  int n = 0;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const move_word m = st.moves[i].move;
    const int from = W::from(m), to = W::to(m);
    const int captured = W::captured(p, m), promotion = W::promotion(m);
    const int piece = W::piece(p, m);
    const char* f = core::square_names[from];
    const char* t = core::square_names[to];
    const char letter = piece >= 0 && piece <= 6 ? letters[piece] : '?';
    const char promoted = promotion >= 0 && promotion <= 6 ? letters[promotion] : '?';
    if (W::castle(m)) {
      out += (to & 7) == 6 ? "0-0 " : "0-0-0 ";  // a king going to g1 or g8
    } else if (piece == core::pawn && promotion) {
      out += captured ? platform::format("%s%c%s-%c ", f, 'x', t, promoted)
                      : platform::format("%s-%c ", t, promoted);
    } else if (piece == core::pawn) {
      out += captured ? platform::format("%s%c%s ", f, 'x', t) : platform::format("%s ", t);
    } else {
      out += platform::format("%c%s%c%s ", letter, f, captured ? 'x' : '-', t);
    }
    if (++n % 10 == 0) out += "\n";
  }
  if (n % 10 != 0 || n == 0) out += "\n";
  out += platform::format("list_idx[%d] = %d\n", ply, st.list_idx[ply]);
  out += platform::format("list_idx[%d] = %d\n", ply + 1, st.list_idx[ply + 1]);
  platform::write_out(out);
}

// The moves of the ply-0 list with their exchange values (the console
// command "." of 1.77 and 1.73): "(C)from-to value," for a capture,
// "(M)from-to value," for another move, a newline after every tenth (none
// after a last shorter group).
template <class E>
void print_moves_see(const E& e) {
  using W = word_of<E>;
  const move_stack& st = *e.stack;
  if (!st.ply_in_range(0)) return;
  std::string out;
  int n = 0;
  for (int i = st.first(0); i < st.last(0); ++i) {
    const move_word m = st.moves[i].move;
    const int from = W::from(m), to = W::to(m);
    out += platform::format(W::capture(m) ? "(C)%s-%s %d," : "(M)%s-%s %d,",
                            core::square_names[from], core::square_names[to],
                            static_cast<int>(binding_for<E>::see(e, from, to)));
    if (++n % 10 == 0) out += "\n";
  }
  platform::write_out(out);
}

// ------------------------------------------------------------ definitions

template <class E>
i32 qsearch(E& e, i32 alpha, i32 beta) {
  using R = binding_for<E>;
  using P = position_of<E>;
  constexpr const search_rules& rules = R::search;
  constexpr const core::search_constants& K = rules.k;
  if (check_input(e)) {
    e.stop_flag = 1;
    return rules.stop_on_entry;
  }
  P& p = *e.pos;
  const int ply = static_cast<int>(p.search_ply);
  if (ply >= K.max_ply) return R::evaluate(p, alpha, beta);
  e.pv_length[ply] = ply;
  const i32 stand = R::evaluate(p, alpha, beta);
  if (core::stand_pat(stand, beta, alpha)) return stand;
  move_stack& st = *e.stack;
  binding<P>::captures(&st, &p, static_cast<int>(p.side), ply);
  const i32 threshold = core::capture_threshold<K>(p, alpha);
  score_qs_captures(e, ply);
  think_state& v = R::vars();
  search_detail::stack_view list{st.moves};
  return core::quiescence_loop<K>(
      list, st.first(ply), st.last(ply), true, threshold, alpha, beta,
      [&e] { return e.stop_flag != 0; }, rules.stop_on_unwind,
      [&](move_word m, i32 a, i32 b, i32* score) {
        if (!R::make_capture(p, m)) return false;
        R::hash().prefetch_pawn_entry(p.pawn_key, p.side == core::white);
        ++v.nodes;
        *score = -qsearch(e, a, b);
        p.unmake_move();
        return true;
      });
}

template <class E>
i32 search_root(E& e, i32 depth, i32 alpha, i32 beta) {
  using R = binding_for<E>;
  using P = position_of<E>;
  constexpr const search_rules& rules = R::search;
  constexpr const core::search_constants& K = rules.k;
  P& p = *e.pos;
  move_stack& st = *e.stack;
  think_state& v = R::vars();
  const bool uci = R::shell().uci_mode != 0;
  e.stop_flag = 0;
  e.hash_moves[0] = 0;
  e.pv_length[0] = 1;
  const std::uint64_t root_start = v.nodes;
  const u32 root_in_check = p.in_check;
  const int first = st.first(0), end = st.last(0);
  search_detail::stack_view list{st.moves};
  const bool first_iteration = e.iteration_count <= 1;
  if (first_iteration)
    for (int i = first; i < end; ++i) st.moves[i].score = 0;
  i32 best = K.no_score;
  int legal = 0;
  for (int i = first; i < end; ++i) {
    if (!first_iteration) core::pick_best_to(list, i, end);
    const move_word m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    R::hash().prefetch_probe(p.hash_key, p.side);
    ++v.nodes;
    ++legal;
    const bool check = core::side_to_move_in_check(p);
    p.in_check = check ? 1 : 0;
    const bool first_move = best == K.no_score;
    const i32 a = best > alpha ? best : alpha;
    const i32 d = depth + (check ? K.extension.check : 0) - K.ply;
    if (uci) v.seldepth = 0;
    i32 score;
    if (first_move) {
      score = -R::node(e, d, -beta, -alpha, 0, 1);
    } else {
      score = -R::node(e, d, -a - 1, -a, 1, 2);
      if (!e.stop_flag && a < score && score < beta) score = -R::node(e, d, -beta, 1 - score, 1, 2);
    }
    if (e.stop_flag) {
      p.unmake_move();
      p.in_check = root_in_check;
      return rules.root_stopped;
    }
    if (uci && e.iteration_count >= 2)
      platform::write_out(platform::format("info depth %d seldepth %d currmove %s currmovenumber %d\n",
                                           e.iteration_count, v.seldepth, move2str<word_of<E>>(m),
                                           i - first + 1));
    p.unmake_move();
    p.in_check = root_in_check;
    const std::int64_t searched = static_cast<std::int64_t>(v.nodes - root_start);
    if (score > a) {
      take_pv(e, 0, m);
      st.moves[i].score = search_detail::saturating_add(st.moves[i].score, searched);
    }
    if (score > best) best = score;
    if (best >= beta) {
      st.moves[i].score = search_detail::saturating_add(st.moves[i].score, searched);
      R::hash().store_hash(p.hash_key, p.side, 1, depth, hash_lower, best, m, 0);
      return best;
    }
  }
  if (legal == 0) return root_in_check ? -K.mate : rules.root_stalemate;
  return best;
}

}  // namespace vesk::r161_185
