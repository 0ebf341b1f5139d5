// Development tool: perft tables and a perft speed benchmark of release 2.00.
//
//   vesk_perft "FEN" DEPTH      prints the perft table of the position
//   vesk_perft --bench          leaves per second on two standard positions
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/perft.h"
#include "shell/chess.h"
#include "tools/perft_bench.h"

using namespace vesk::r200;

int main(int argc, char** argv) {
  vesk::core::init_masks();
  chess engine;
  if (argc >= 2 && std::strcmp(argv[1], "--bench") == 0) {
    return run_perft_bench([&engine](const char* fen, int depth) {
      engine.pos->set_board(fen);
      reset_perft_state();
      perft_state().depth = depth;
      engine.perft_walk(engine.pos, depth, 0);
      return perft_state().moves[depth - 1];
    });
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s \"FEN\" DEPTH | --bench\n", argv[0]);
    return 2;
  }
  if (!engine.pos->set_board(argv[1])) {
    std::fprintf(stderr, "not a playable position: %s\n", argv[1]);
    return 1;
  }
  engine.perft(std::atoi(argv[2]));
  return 0;
}
