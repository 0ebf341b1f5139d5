/*
 * Chooses a move for the engine's current position: it generates the root moves, tries the opening
 * database, and otherwise orders the root list and deepens iteratively. Both ways leave the answer
 * in pv[0]. The root list is shared state, so it must be filled before prepare_root orders it.
 */
#include "releases/r200/movegen.h"
#include "releases/r200/state.h"
#include "releases/r200/thinking.h"
#include "releases/r200/search.h"
#include "releases/r200/chess.h"

namespace vesk::r200 {

bool set_position(chess& engine, const char* fen) { return engine.pos->set_board(fen); }

void prepare_root(chess& engine) {
  position* p = engine.pos;
  p->in_check = core::side_to_move_in_check(*p) ? 1 : 0;
  core::limit_forced_root<constants>(search_vars, order_root_moves(engine, p, &root_moves()));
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

  // Analysis skips the book. Each failed lookup raises book_misses, so after three the database is
  // no longer consulted.
  if (!s.limits.analyse && engine.book_misses < 3) {
    move_word book = 0;
    if (engine.choose_book_move(p, &book) && book) {
      engine.pv[0] = book;
      // The zero ends the line after one move, hiding what an earlier search left in pv.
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

  // Every iteration has the full window.
  core::deepen<constants>(
      s, engine.iteration,
      [&](i32 depth, bool first) {
        search_root(engine, p, depth, -constants.mate, constants.mate, first);
      },
      [] {
        const core::split_list<move_list> r{&root_moves()};
        return core::top_root_scores(r, root_moves().count);
      });
  update_search_clock();
  return engine.pv[0];
}

}  // namespace vesk::r200
