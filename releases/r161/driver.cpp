#include "releases/r161/driver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/bench.h"
#include "platform/output.h"
#include "releases/r161/binding.h"
#include "releases/r161/book.h"
#include "releases/r161/clock.h"
#include "releases/r161/config.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161/ordering.h"
#include "releases/r161/search.h"
#include "releases/r161/state.h"

namespace vesk::r161 {

namespace {

using W = r161_173::flags_word;

// Scores beyond this are mates: the driver reports them and stops.
constexpr i32 mate_found_above = 32513;
// The window of an iteration after the first: the last score +- 50.
constexpr i32 aspiration = 50;
// Iterations of a search at most (63 passes: the 64th is not run).
constexpr i32 iteration_limit = 64;

// What the search was started with, to tell afterwards whether a command
// ended it without a move.
struct search_start {
  i32 game_over, force_mode, deferred;
};

search_start note_start() {
  return {session.game_over, session.force_mode, static_cast<i32>(search_vars.deferred)};
}

// "force", "new", "setboard", "result", "resign" or "quit" came while the
// engine searched.
bool ended_by_command(const search_start& start) {
  const r161_185::shell_state& s = session;
  return s.quit_requested || (!start.game_over && s.game_over) ||
         (!start.force_mode && s.force_mode) ||
         (start.deferred == static_cast<i32>(r161_185::deferred_command::none) &&
          search_vars.deferred != r161_185::deferred_command::none);
}

// The side whose clock the engine moves by: the side it plays, or the side
// to move while it plays none (and always under UCI).
int clock_side(const chess& e) {
  if (session.uci_mode) return e.pos->side & 1;
  return r161_185::is_side(e.computer_side) ? e.computer_side : e.pos->side & 1;
}

// The allotment of the move, with the poll interval and the start time.
clock_allotment allot(chess& e, bool pondering) {
  clock_reading c;
  c.uci = session.uci_mode != 0;
  c.pondering = pondering;
  c.depth_mode = e.depth_mode != 0 || (c.uci && e.clock.mode == r161_185::mode_depth);
  c.move_time_mode = e.move_time_mode != 0;
  c.moves_per_control = e.clock.moves_per_control;
  const int side = clock_side(e);
  c.time_left = e.clock.time_left[side];
  c.increment = e.clock.increment[side];
  c.ply = e.pos->ply;
  c.max_depth = e.max_depth;
  const clock_allotment a = allot_time(c);
  e.clock.allotted = a.allotted;
  if (a.moves_to_go) e.clock.moves_to_go = a.moves_to_go;
  e.clock.moves_per_control = a.moves_per_control;
  e.max_depth = a.max_depth;
  search_vars.depth_limited = a.time_stop ? 0 : 1;
  e.node_interval = a.node_interval;
  e.node_counter = 0;
  e.clock.start_time = r161_185::get_time_ms();
  return a;
}

// The root: its repetition record and key, the stage, its moves -- in
// check the legal ones in generation order, otherwise ordered; their
// number.
int prepare_root(chess& e) {
  position& p = *e.pos;
  record_repetition(e, p);
  if (p.fifty >= 0 && p.fifty < key_list_size) e.root_keys[p.fifty] = repetition_key(p);
  set_stage(p);
  move_stack& st = *e.stack;
  st.reset_stack();
  st.list_idx[0] = 0;
  r161_173::gen_captures(&st, &p, p.side, 0);
  r161_173::gen_quiets(&st, &p, p.side, 0);
  p.in_check = core::side_to_move_in_check(p) ? 1 : 0;
  if (p.in_check) {
    const int n = e.collect_legal_moves_compacted(&p, 0);
    score_moves(e, 0);
    return n;
  }
  return order_root_moves(e);
}

// A hopeless game on the console or under xboard: no mate in sight, at
// least 21 half-moves played, the last score at or below minus the resign
// value and at least three half-moves since a capture or pawn move.
bool resigns(const chess& e) {
  const position& p = *e.pos;
  return std::abs(e.pv_score) <= mate_found_above && p.ply >= 21 &&
         e.pv_score <= -settings.resign && p.fifty >= 3;
}

void resign(const chess& e) {
  if ((e.pos->side & 1) == core::white) {
    platform::write_out("0-1 {White resigns}\n");
    game_end_flags.white_resigned = 1;
  } else {
    platform::write_out("1-0 {Black resigns}\n");
    game_end_flags.black_resigned = 1;
  }
}

// The root's principal variation as the accepted line.
void keep_line(chess& e) {
  i32 n = e.pv_length[0];
  if (n < 0) n = 0;
  if (n > max_ply) n = max_ply;
  e.accepted_length = 0;
  for (i32 i = 0; i < n && e.pv[0][i]; ++i) e.accepted_line[e.accepted_length++] = e.pv[0][i];
}

// Whether reply is a legal answer to best in the position (both made and
// taken back; the position is left as it was).
bool answers(chess& e, move_word best, move_word reply) {
  position& p = *e.pos;
  if (!best || !reply || !p.make_move(best)) return false;
  const bool legal = r161_185::text_detail::generated_legal_move(p, W::from(reply), W::to(reply),
                                                                 W::promotion(reply)) == reply;
  p.unmake_move();
  return legal;
}

// pv[0] from the move given: the accepted line when it begins with it;
// else, for a move an unfinished iteration found, that iteration's line
// when its second move is a legal answer to it; else the move alone.  The
// expected reply is the second move of that line, so the move given is
// never paired with the reply of another line.
void leave_line(chess& e) {
  const move_word best = e.best_root_move;
  if (best && e.accepted_length > 0 && e.accepted_line[0] == best) {
    for (i32 i = 0; i < e.accepted_length; ++i) e.pv[0][i] = e.accepted_line[i];
    e.pv_length[0] = e.accepted_length;
  } else if (e.pv_length[0] >= 2 && e.pv[0][0] == best && answers(e, best, e.pv[0][1])) {
    e.pv_length[0] = 2;
  } else {
    e.pv[0][0] = best;
    e.pv_length[0] = best ? 1 : 0;
  }
  if (e.pv_length[0] < max_ply) e.pv[0][e.pv_length[0]] = 0;
  e.predicted_reply = e.pv_length[0] >= 2 ? e.pv[0][1] : 0;
}

// Iterative deepening over the prepared root.
// A ponder search becomes the engine's own at a ponder hit: the mate
// announcement, the resignation and the move's output read the live flag.
bool pondering_now() { return search_vars.pondering != 0; }

void deepen(chess& e) {
  r161_185::shell_state& s = session;
  const bool uci = s.uci_mode != 0;
  i32 alpha = -full_window, beta = full_window;
  // Any depth limit: the passes stop at 63 in any case.
  const std::int64_t last = static_cast<std::int64_t>(e.max_depth) * ply_depth + 30;
  for (i32 d = 90; d <= last; d += ply_depth) {
    ++e.iteration_count;
    if (e.stop_flag || e.iteration_count >= iteration_limit) break;
    if (e.iteration_count > 1) {
      alpha = e.pv_score - aspiration < -full_window ? -full_window : e.pv_score - aspiration;
      beta = e.pv_score + aspiration > full_window ? full_window : e.pv_score + aspiration;
    }
    for (;;) {
      e.aspiration_alpha = alpha;
      e.aspiration_beta = beta;
      const i32 score = search_root(e, d, alpha, beta);
      if (e.stop_flag) {
        e.search_done = 1;
        break;
      }
      print_pv(e, d, score);
      const bool inside = alpha <= score && score <= beta;
      if (inside) {
        e.best_root_move = e.pv[0][0];
        e.pv_score = score;
        e.predicted_reply = e.pv_length[0] >= 2 ? e.pv[0][1] : 0;
        keep_line(e);
        search_vars.accepted_depth = d;
      }
      if (inside && std::abs(score) > mate_found_above && !pondering_now()) {
        s.ponder_mode = 0;
        const i32 n = (mate_score - std::abs(score)) / 2;
        if (n == 0)
          platform::write_out("Checkmate\n");
        else
          platform::out_printf("Mate in %d moves\n", n);
        e.search_done = 1;
        break;
      }
      const bool open = alpha == -full_window && beta == full_window;
      if ((score <= alpha || score >= beta) && !open) {
        alpha = -full_window;
        beta = full_window;
        continue;
      }
      break;
    }
    if (!uci && !pondering_now() && resigns(e)) {
      resign(e);
      break;
    }
    if (e.search_done) break;
  }
}

// The think state's view of the result, for the play state machine and UCI.
void publish(chess& e, bool pondering) {
  r161_185::think_state& v = search_vars;
  if (pondering && !session.uci_mode) {
    v.ponder_r = e.best_root_move;
    v.next_ponder_move = e.predicted_reply;
  } else {
    v.reply_m = e.best_root_move;
    v.ponder_m = e.predicted_reply;
  }
}

}  // namespace

void new_search(chess& e) {
  std::memset(e.history, 0, sizeof e.history);
  std::memset(e.pv, 0, sizeof e.pv);
  std::memset(e.pv_length, 0, sizeof e.pv_length);
  std::memset(e.extended, 0, sizeof e.extended);
  r161_185::clear_killers(e);
  e.stack->reset_stack();
  e.stack->list_idx[0] = 0;
  e.counters = search_counters{};
  e.accepted_length = 0;
  search_vars.accepted_depth = 0;
  e.pos->search_ply = 0;
  e.stop_flag = 0;
  e.search_done = 0;
  hash_tables.null_move_hint = false;
  e.node_counter = 0;
  e.iteration_count = 0;
}

move_word choose_move(chess& e, bool* show) {
  r161_185::shell_state& s = session;
  r161_185::think_state& v = search_vars;
  position& p = *e.pos;
  const search_start start = note_start();
  const bool uci = s.uci_mode != 0;
  const bool pondering = v.pondering != 0;
  *show = true;
  e.best_root_move = e.predicted_reply = 0;
  v.searched_pondering = v.pondering;
  v.searched_ply = static_cast<u32>(p.ply);
  v.last_m = p.last_move;
  v.reply_m = v.ponder_m = v.ponder_r = v.next_ponder_move = 0;
  v.first_root_move_given = 0;
  v.accepted_depth = 0;
  e.accepted_length = 0;
  // Only a move that arrives during this search is the opponent's move.
  e.user_move_text[0] = '\0';
  // A refused FEN left no position to search: no move.
  if (v.no_position) {
    leave_line(e);
    publish(e, pondering);
    return 0;
  }

  if (s.book_in_use == 1) {
    const move_word book = choose_book_move(e);
    if (book) {
      e.best_root_move = book;
      e.clock.start_time = r161_185::get_time_ms();
      e.accepted_length = 0;
      e.pv_length[0] = 0;  // a book move comes without a reply
      leave_line(e);
      publish(e, pondering);
      return book;
    }
  }

  e.stop_flag = 0;
  if (!uci && (game_end_flags.white_resigned || game_end_flags.black_resigned)) {
    s.game_over = 1;
    platform::write_out("best_move: game over\n");
    platform::write_out(game_end_flags.white_resigned ? "0-1 {White resigns}\n"
                                                      : "1-0 {Black resigns}\n");
    *show = false;
    return 0;
  }

  const clock_allotment a = allot(e, pondering);
  if (a.out_of_time) {
    s.game_over = 1;
    if ((p.side & 1) == core::white) {
      platform::write_out("0-1 {White lost on time}\n");
      game_end_flags.white_lost_on_time = 1;
    } else {
      platform::write_out("1-0 {Black lost on time}\n");
      game_end_flags.black_lost_on_time = 1;
    }
    *show = false;
    return 0;
  }

  if (!pondering) {
    hash_tables.next_hash_age();
    decay_lazy_margin();
  }
  e.draw_score[p.side & 1] = 1;
  e.draw_score[(p.side & 1) ^ 1] = -1;
  new_search(e);
  if (p.fifty >= 90) hash_tables.clear_hash();
  if (!uci)
    platform::write_out(s.post_mode ? "Depth Score   Time     Nodes  PV\n"
                        : pondering ? "pondering...\n"
                                    : "thinking...\n");

  const int n = prepare_root(e);
  v.root_moves = n;
  const move_word first_root = n > 0 ? e.stack->moves[e.stack->first(0)].move : 0;
  if (n > 0) deepen(e);
  if (!e.best_root_move && first_root) {
    e.best_root_move = first_root;
    e.predicted_reply = 0;
    v.first_root_move_given = 1;
  }
  leave_line(e);
  publish(e, pondering);
  if (ended_by_command(start)) *show = false;
  return e.best_root_move;
}

void print_best_move(chess& e) {
  const r161_185::shell_state& s = session;
  const bool pondering = pondering_now();
  const move_word best = e.best_root_move;
  if (!s.uci_mode) {
    if (pondering || !best) return;
    // Under xboard "move ..." and then the console's line.
    if (s.xboard_mode == 1) platform::out_printf("move %s\n", W::text(best).c_str());
    const i32 ply = static_cast<i32>(search_vars.searched_ply);
    platform::out_printf("%d.%s%s\n", (ply - 1) / 2 + 1,
                         (e.pos->side & 1) == core::black ? "..." : "", W::text(best).c_str());
  } else {
    std::string line = "bestmove ";
    line += best ? W::text(best) : std::string("0000");
    if (best && e.predicted_reply) {
      line += " ponder ";
      line += W::text(e.predicted_reply);
      // An empty line follows a move with its expected reply.
      line += '\n';
    }
    line += '\n';
    platform::write_out(line);
  }
}

move_word best_move(chess& e) {
  bool show = true;
  const move_word m = choose_move(e, &show);
  if (show) print_best_move(e);
  return m;
}

void print_pv(chess& e, i32 depth, i32 score) {
  const r161_185::shell_state& s = session;
  const i32 plies = depth / ply_depth;
  const std::uint64_t nodes = e.counters.nodes();
  const i32 elapsed = r161_185::ms_since(e.clock.start_time);
  if (!s.uci_mode) {
    r161_185::print_post_line(e, plies, score, s.xboard_mode == 1 ? elapsed / 10 : elapsed / 100,
                              nodes);
    return;
  }
  std::string line = platform::format("info depth %d time %d nodes %llu", plies, elapsed,
                                      static_cast<unsigned long long>(nodes));
  const i32 magnitude = std::abs(score);
  if (magnitude >= mate_bound)
    line += platform::format(" score mate %d", score > 0 ? (mate_score - magnitude + 1) / 2
                                                         : -((mate_score - magnitude) / 2));
  else
    line += platform::format(" score cp %d", score);
  if (elapsed >= 1)
    line += platform::format(
        " nps %llu",
        static_cast<unsigned long long>(nodes * 1000ULL / static_cast<std::uint64_t>(elapsed)));
  line += " pv";
  for (int i = 0; i < e.pv_length[0] && i < max_ply && e.pv[0][i]; ++i) {
    line += ' ';
    line += W::text(e.pv[0][i]);
  }
  line += '\n';
  r161_185::driver_detail::write_thinking(e, line);
}

core::bench_result bench_search(const char* fen, int depth) {
  return core::quiet_bench([&] {
    r161_185::shell_state& s = session;
    r161_185::think_state& v = search_vars;
    const i32 saved_uci = s.uci_mode;
    const i32 saved_book = s.book_in_use;
    set_ini_defaults();
    reset_eval_state();
    game_end_flags.reset();
    chess engine;
    hash_tables.set_hash_size(16);
    hash_tables.clear_hash();
    hash_tables.clear_pawn_hash();
    v.reset();
    v.read_input = 0;
    s.uci_mode = 1;
    s.book_in_use = 0;
    core::bench_result r;
    if (engine.pos->set_board(fen)) {
      engine.clock.mode = r161_185::mode_depth;
      engine.max_depth = depth;
      best_move(engine);
      r.nodes = engine.counters.nodes();
      r.best = engine.best_root_move ? W::text(engine.best_root_move) : "0000";
      r.score = engine.pv_score;
    }
    s.uci_mode = saved_uci;
    s.book_in_use = saved_book;
    v.reset();
    reset_eval_state();
    return r;
  });
}

}  // namespace vesk::r161
