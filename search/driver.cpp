/*
 * Runs a whole search for one move: it generates the root moves, tries the book, then deepens ply
 * by ply until a stop or a limit ends the loop. The root list is shared with search_root, which
 * re-sorts it, so end_of_iteration reads the two leading scores from its front.
 */
#include <cinttypes>

#include "board/movegen.h"
#include "shell/line_io.h"
#include "search/state.h"
#include "search/thinking.h"
#include "search/search.h"
#include "shell/chess.h"

namespace vesk::r200 {

bool set_position(chess& engine, const char* fen) { return engine.pos->set_board(fen); }

void prepare_root(chess& engine) {
  position* p = engine.pos;
  // Set before the ordering, because order_root_moves saves and restores this flag and search_root
  // reads it later.
  p->in_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside)) ? 1 : 0;
  const int n = order_root_moves(engine, p, &root_moves());
  search_vars.currmove_count = n;
  // With one legal move or none there is nothing to choose, so the limits are cut short.
  if (n <= 1) {
    search_vars.limits.fixed_depth = 1;
    search_vars.limits.depth_limit = 4;
  }
}

move_word iterate(chess& engine) {
  search_state& s = search_vars;
  position* p = engine.pos;
  new_search(engine);
  move_list& generated = root_generated();
  engine.tables->gen_captures(p, &generated);
  engine.tables->gen_quiets(p, &generated);
  copy_move_list(&generated, &root_moves());
  s.currmove_count = generated.count;

  if (!s.limits.analyse && engine.book_misses < 3) {
    move_word book = 0;
    if (engine.choose_book_move(p, &book) && book) {
      engine.pv[0] = book;
      engine.pv[1] = 0;
      s.iteration_done = 1;
      s.result.best_move = book;
      print_pv(engine);
      return book;
    }
  }

  prepare_root(engine);
  stopwatch_reset(&s.search_watch);
  stopwatch_start(&s.search_watch);

  // Runs from 90 to 3810, 63 iterations at most; the depth sent is 90 / 60 = 1, then 150 / 60 = 2.
  for (i32 depth = 90; depth <= 3840; depth += 60) {
    ++engine.iteration;
    s.failing_low = 0;
    s.seldepth = engine.iteration;
    search_root(engine, p, depth, -30000, 30000, engine.iteration == 1);
    update_search_clock();
    if (uci_mode)
      send("info depth %d seldepth %d time %.0f nodes %" PRIu64, depth / 60, s.seldepth,
           s.elapsed * 1000.0, static_cast<std::uint64_t>(s.nodes));
    if (s.search_stopped) break;  // the result of the completed part stands
    const move_list& r = root_moves();
    if (end_of_iteration(s, engine.iteration, r.count, r.score[0], r.count > 1 ? r.score[1] : 0))
      break;
  }
  update_search_clock();
  return engine.pv[0];
}

}  // namespace vesk::r200
