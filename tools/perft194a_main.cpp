// Development tool: perft of the release 1.94a board.
//
//   vesk194a_perft "FEN" DEPTH     prints the number of leaves for depths 1..DEPTH
//   vesk194a_perft --bench         leaves per second on two standard positions
#include <cstdlib>
#include <cstring>
#include <memory>

#include "board/bits.h"
#include "platform/output.h"
#include "releases/r194a/chess.h"
#include "tools/perft_bench.h"

int main(int argc, char** argv) {
  vesk::core::init_masks();
  auto engine = std::make_unique<vesk::r194a::chess>();
  if (argc >= 2 && std::strcmp(argv[1], "--bench") == 0) {
    return run_perft_bench([&engine](const char* fen, int depth) {
      engine->pos->set_board(fen);
      engine->stack->reset_stack();
      return engine->perft_walk(depth, 0);
    });
  }
  if (argc != 3) {
    vesk::platform::err_printf("usage: %s \"FEN\" DEPTH | --bench\n", argv[0]);
    return 2;
  }
  const int depth = std::atoi(argv[2]);
  if (depth < 1 || depth > vesk::r194a::max_ply - 1) {
    vesk::platform::err_printf("depth must be from 1 to %d\n", vesk::r194a::max_ply - 1);
    return 2;
  }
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
