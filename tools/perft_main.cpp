// Development tool: perft tables and a perft speed benchmark of the boards
// of every release built so far.
//
//   vesk_perft [--release R] "FEN" DEPTH   the perft table of the position
//   vesk_perft [--release R] --bench       leaves per second on two standard positions
//   vesk_perft [--release R] --bench --full   the same with every leaf made and taken back
//
// R is 200 (the default), 194a, 185, 177, 173 or 161.  The table gives, for each depth
// from 1 to DEPTH, the moves at that depth and how many of them capture,
// take en passant, promote and castle.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/output.h"
#include "tools/perft_bench.h"
#include "tools/perft_boards.h"

namespace {

using vesk::platform::err_printf;
using vesk::platform::out_printf;

int usage(const char* program) {
  std::string names;
  for (const char* r : vesk::tools::perft_releases) names += names.empty() ? r : std::string("|") + r;
  err_printf("usage: %s [--release %s] \"FEN\" DEPTH | --bench [--full]\n", program,
             names.c_str());
  return 2;
}

void print_table(vesk::tools::perft_board& board, int depth) {
  out_printf("depth          moves   captures en_passant  promotion     castle\n");
  for (int d = 1; d <= depth; ++d) {
    const vesk::core::perft_tally t = board.tally(d);
    out_printf("perft(%d): %10llu %10llu %10llu %10llu %10llu\n", d,
               static_cast<unsigned long long>(t.moves),
               static_cast<unsigned long long>(t.captures),
               static_cast<unsigned long long>(t.en_passant),
               static_cast<unsigned long long>(t.promotions),
               static_cast<unsigned long long>(t.castles));
  }
}

}  // namespace

int main(int argc, char** argv) {
  vesk::core::init_masks();
  std::string release = "200";
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--release") == 0) {
    release = argv[arg + 1];
    arg += 2;
  }
  std::unique_ptr<vesk::tools::perft_board> board = vesk::tools::perft_board_for(release);
  if (!board) return usage(argv[0]);
  if (arg < argc && std::strcmp(argv[arg], "--bench") == 0) {
    const bool full = arg + 2 == argc && std::strcmp(argv[arg + 1], "--full") == 0;
    if (arg + 1 != argc && !full) return usage(argv[0]);
    return run_perft_bench([&board, full](const char* fen, int depth) {
      board->set(fen);
      return board->leaves(depth, full);
    });
  }
  if (arg + 2 != argc) return usage(argv[0]);
  if (!board->set(argv[arg])) {
    err_printf("not a playable position: %s\n", argv[arg]);
    return 1;
  }
  const int depth = std::atoi(argv[arg + 1]);
  if (depth < 1 || depth > board->max_depth()) {
    err_printf("depth must be from 1 to %d\n", board->max_depth());
    return 2;
  }
  print_table(*board, depth);
  return 0;
}
