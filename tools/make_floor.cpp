// Development tool: how close 2.00's make and unmake come to the least
// work a make of its record can do.
//
//   vesk_make_floor [ROUNDS]
//
// Over the quiet moves of a few middlegame positions (no capture, castling,
// promotion or pawn move, so every one is a plain move of a piece), round
// after round, it times three make-and-unmake pairs on the same moves:
//   release   position::make_legal_move and unmake_move, as the perft walk
//             calls them;
//   least     a make that does only what no make of this record can leave
//             out for such a move: the undo record's fields, the key
//             history, the piece's sets, the occupancies and the board
//             squares (move_piece), the castling, en-passant and
//             side-to-move key terms, the half-move clock, the side, the
//             ply and the last move; and an unmake that puts exactly those
//             back.  No tests, no branches on the kind of move, no copy;
//   inlined   the same least make and unmake inlined into the loop (the
//             record still lives in memory between a make and its unmake,
//             as in a walk that recurses).
// It prints the best time of each per pair over the rounds, in
// nanoseconds, and the release's pair over the least one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "releases/r200/chess.h"

namespace {

using namespace vesk::r200;
using vesk::core::keying;

constexpr const char* positions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN5/PPP2PPP/R2Q1RK1 w - - 0 12",
};

// One quiet move of a piece, with its position.
struct sample {
  position* pos;
  move_word move;
};

// The least make of a plain quiet piece move (see the head of this file).
[[gnu::always_inline]] inline void make_body(position& p, move_word m, undo_record* u) {
  const int from = move_from(m), to = move_to(m), piece = move_piece(m);
  const int us = static_cast<int>(p.side);
  u->hash_key = p.hash_key;
  u->pawn_key = p.pawn_key;
  u->material_key = p.material_key;
  u->move = m;
  u->last_move = p.last_move;
  u->castle_rights = static_cast<signed char>(p.castle_rights);
  u->ep_square = static_cast<signed char>(p.ep_square);
  u->fifty = p.fifty;
  u->king_square = p.king_square[us];
  u->has_castled = p.has_castled[us];
  u->in_check = p.in_check;
  u->phase = p.phase;
  u->ep_capture = 0;
  p.hash_history[p.ply] = p.hash_key;
  p.hash_key ^= state_key(p);
  vesk::core::move_piece<keying::update>(p, piece, us, from, to);
  p.fifty = p.fifty + 1;
  p.ep_square = vesk::core::no_ep_square;
  p.side = static_cast<u32>(vesk::core::opponent(us));
  p.xside = static_cast<u32>(us);
  ++p.ply;
  p.hash_key ^= state_key(p);
  p.last_move = m;
}

[[gnu::always_inline]] inline void unmake_body(position& p, const undo_record* u) {
  const int us = static_cast<int>(p.xside);
  vesk::core::move_piece<keying::keep>(p, move_piece(u->move), us, move_to(u->move),
                                       move_from(u->move));
  p.hash_key = u->hash_key;
  p.pawn_key = u->pawn_key;
  p.material_key = u->material_key;
  p.last_move = u->last_move;
  p.castle_rights = static_cast<u32>(static_cast<unsigned char>(u->castle_rights));
  p.ep_square = u->ep_square;
  p.fifty = u->fifty;
  p.king_square[us] = u->king_square;
  p.has_castled[us] = u->has_castled;
  p.in_check = u->in_check;
  p.phase = u->phase;
  p.side = static_cast<u32>(us);
  p.xside = static_cast<u32>(vesk::core::opponent(us));
  --p.ply;
}

[[gnu::noinline]] void least_make(position& p, move_word m, undo_record* u) {
  make_body(p, m, u);
}
[[gnu::noinline]] void least_unmake(position& p, const undo_record* u) {
  unmake_body(p, u);
}

// Seconds for `reps` passes over the samples with one kind of pair.
template <class Pair>
double time_pairs(const std::vector<sample>& samples, int reps, Pair pair) {
  undo_record u{};
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r)
    for (const sample& s : samples) pair(*s.pos, s.move, &u);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  vesk::core::init_masks();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
    return 2;
  }
  std::vector<std::unique_ptr<chess>> engines;
  std::vector<sample> samples;
  for (const char* fen : positions) {
    chess& e = *engines.emplace_back(std::make_unique<chess>());
    if (!e.pos->set_board(fen)) {
      std::fprintf(stderr, "not a playable position: %s\n", fen);
      return 1;
    }
    move_list list;
    e.tables->gen_quiets(e.pos, &list);
    for (int k = 0; k < list.count; ++k) {
      const move_word m = list.move[k];
      const int piece = move_piece(m);
      if (piece == vesk::core::pawn || piece == vesk::core::king || move_captured(m)) continue;
      undo_record u;
      if (!e.pos->make_move(m, &u)) continue;  // leaves the king attacked
      e.pos->unmake_move(&u);
      samples.push_back({e.pos, m});
    }
  }
  const int reps = 2'000'000 / static_cast<int>(samples.size()) + 1;
  const double pairs = static_cast<double>(reps) * static_cast<double>(samples.size());

  double best[3] = {1e9, 1e9, 1e9};
  for (int round = 0; round < rounds; ++round) {
    const double t[3] = {
        time_pairs(samples, reps,
                   [](position& p, move_word m, undo_record* u) {
                     p.make_legal_move(m, u);
                     p.unmake_move(u);
                   }),
        time_pairs(samples, reps,
                   [](position& p, move_word m, undo_record* u) {
                     least_make(p, m, u);
                     least_unmake(p, u);
                   }),
        time_pairs(samples, reps, [](position& p, move_word m, undo_record* u) {
          make_body(p, m, u);
          unmake_body(p, u);
        })};
    for (int k = 0; k < 3; ++k)
      if (t[k] < best[k]) best[k] = t[k];
  }
  std::printf("%zu quiet piece moves, %.0f pairs a round, best of %d rounds, ns a pair:\n",
              samples.size(), pairs, rounds);
  std::printf("  release   %6.2f\n  least     %6.2f\n  inlined   %6.2f\n", best[0] / pairs * 1e9,
              best[1] / pairs * 1e9, best[2] / pairs * 1e9);
  std::printf("release / least: %.2fx\n", best[0] / best[1]);
  return 0;
}
