// Development tool: perft of the release 1.94a board.
//
//   vesk194a_perft "FEN" DEPTH     prints the number of leaves for depths 1..DEPTH
#include <cstdlib>
#include <memory>

#include "board/bits.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    vesk::platform::err_printf("usage: %s \"FEN\" DEPTH\n", argv[0]);
    return 2;
  }
  const int depth = std::atoi(argv[2]);
  if (depth < 1 || depth > vesk::r194a::max_ply - 1) {
    vesk::platform::err_printf("depth must be from 1 to %d\n", vesk::r194a::max_ply - 1);
    return 2;
  }
  vesk::core::init_masks();
  auto engine = std::make_unique<vesk::r194a::chess>();
  if (!engine->pos->set_board(argv[1])) {
    vesk::platform::err_printf("not a playable position: %s\n", argv[1]);
    return 1;
  }
  for (int d = 1; d <= depth; ++d) {
    engine->stack->reset_stack();
    const unsigned long long n = engine->perft_walk(d, 0);
    vesk::platform::out_printf("perft(%d): %llu\n", d, n);
  }
  return 0;
}
