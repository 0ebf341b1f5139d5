// Positions for the colour-mirror tests: a list of middlegame and endgame
// fixtures, and random games from given starts (fixed seed, so the same
// positions every run), walked on the 2.00 board.
#pragma once
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "releases/r200/movegen.h"
#include "releases/r200/position.h"
#include "core/fen.h"

namespace vesk::testing {

inline const char* const mirror_fixtures[] = {
    core::start_fen,
    "3rkb1r/p2nqppp/5n2/1B2p1B1/4P3/1Q6/PPP2PPP/2KR3R w k - 0 13",
    "1r2k2r/pbppnppp/1bn5/4P2q/Q3N3/B1PB1N2/P4PPP/R3R1K1 w k - 0 17",
    "r2q1rk1/pp2ppbp/2p2np1/2Q3B1/n2PP1b1/2N2N2/PP3PPP/3RKB1R w K - 0 12",
    "3Q1bk1/1p3p1p/2p3p1/3b4/8/7P/r4nPK/4N3 w - - 0 31",
    "2kr3r/1b1nqp1p/p1pp1npQ/1p2p3/3PP3/P1N2P2/1PP3PP/1KNR1B1R w - - 0 14",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/pppp1ppp/4p3/8/8/3PP3/PPP2PPP/RNBQKBNR b KQkq - 0 2",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2kr3r/ppp2ppp/2n5/8/8/2N5/PPP2PPP/2KR3R w - - 0 1",
    "r2q1rk1/pp3ppp/2n1bn2/3p4/3N4/2N1B3/PP2BPPP/R2Q1RK1 w - - 0 1",
    "r1bq1rk1/pp3ppp/2n5/3p4/3P4/2N5/PP3PPP/R1BQ1K1R b - - 0 1",
    "r2q1rk1/B1p2ppp/1pn5/8/8/6P1/PPP2P1b/R2QK2R w KQ - 0 1",
    "4k3/p1p2pp1/1p1p3p/3P4/2P2P2/1P4P1/P4P1P/4K3 w - - 0 1",
    "4k3/ppp2ppp/8/8/8/8/PPPN4/4K3 w - - 0 1",
    "8/5pk1/6p1/R7/P7/6P1/r4PK1/8 w - - 0 1",
    "8/5k2/1p4p1/p1pb3p/P1P4P/1P2B1P1/5K2/8 w - - 0 1",
    "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1",
    "4k2r/8/8/8/8/8/8/R2NK3 b - - 0 1",
    "r3k2r/1n1bq1pN/p1pp2n1/1p2p3/4P3/1BN5/PPPQ1PPP/R2R2K1 w q - 0 1",
    "6k1/5pp1/7p/8/8/6PP/5PK1/8 w - - 0 1",
    "r4rk1/1pp2ppp/p1n5/3p4/3P4/P1N5/1PP2PPP/R4RK1 w - - 0 1",
    "2r3k1/pp3ppp/2n5/3p4/3P4/2P2N2/P4PPP/2R3K1 b - - 0 1",
    "6k1/pp4pp/2p5/8/3P4/2P3P1/q4PKP/8 w - - 0 1",
};

// Plays `games` games of at most `plies` half-moves, game g from
// starts[g % size], each move drawn at random among the legal ones, and
// calls visit(fen, ply) on every position before its move (counters 0 1).
// A visit that answers false ends the walk; so does a start that is not a
// position (the answer is then false).
template <class Visit>
bool walk_random_games(unsigned seed, const std::vector<std::string>& starts, int games, int plies,
                       Visit&& visit) {
  std::mt19937 rng(seed);
  for (int game = 0; game < games; ++game) {
    r200::position p;
    if (!p.set_board(starts[static_cast<std::size_t>(game) % starts.size()].c_str())) return false;
    for (int ply = 0; ply < plies; ++ply) {
      const std::string fen =
          core::fen_string(p.board, p.color, p.side, p.castle_rights, p.ep_square, 0, 1);
      if (!visit(fen, ply)) return true;
      r200::move_list list;
      r200::gen_all(&p, &list);
      std::vector<r200::move_word> legal;
      for (int i = 0; i < list.count; ++i) {
        r200::undo_record u;
        if (p.make_move(list.move[i], &u)) {
          legal.push_back(list.move[i]);
          p.unmake_move(&u);
        }
      }
      if (legal.empty()) break;
      r200::undo_record u;
      p.make_move(legal[rng() % legal.size()], &u);
    }
  }
  return true;
}

inline std::vector<std::string> mirror_starts(std::size_t count = std::size(mirror_fixtures)) {
  return {std::begin(mirror_fixtures), std::begin(mirror_fixtures) + count};
}

}  // namespace vesk::testing
