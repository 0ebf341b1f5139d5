#include <cinttypes>

#include "board/movegen.h"
#include "search/search.h"
#include "search/state.h"
#include "search/thinking.h"
#include "shell/chess.h"
#include "shell/line_io.h"

namespace vesk::r200 {

bool set_position(chess& engine, const char* fen) { return engine.pos->set_board(fen); }

void prepare_root(chess& engine) {
  position* p = engine.pos;
  p->in_check = p->attacked(p->king_square[p->side], static_cast<int>(p->xside)) ? 1 : 0;
  const int n = order_root_moves(engine, p, &root_moves());
  search_vars.currmove_count = n;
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
    s.iteration_done = 1;
    bool failed_low = false;
    if (!s.limits.analyse) {
      if (engine.iteration == 1) {
        const move_list& r = root_moves();
        if (r.count >= 2 && r.score[0] >= r.score[1] + 150) s.easy_move = 1;
      } else {
        failed_low = s.failing_low != 0;
        s.failing_low = 0;
      }
    }
    s.last_score = s.result.score;
    if (s.limits.fixed_depth && engine.iteration >= s.limits.depth_limit) s.limit_reached = 1;
    if (s.limits.time_limited && s.elapsed >= s.limits.soft_limit && !failed_low)
      s.limit_reached = 1;
    if (!s.limits.analyse && s.limits.time_limited) {
      if (s.elapsed >= 0.2 * s.limits.soft_limit && s.easy_move) s.limit_reached = 1;
      if (s.elapsed >= 0.6 * s.limits.soft_limit && !failed_low && !s.root_research)
        s.limit_reached = 1;
    }
    if (s.iteration_done) {
      if (s.stop_requested) break;
      if (s.limit_reached && !s.limits.no_stop) break;
    }
  }
  update_search_clock();
  return engine.pv[0];
}

}  // namespace vesk::r200
