// The shortcuts of the attack counts the evaluation and the ordering read,
// held to the long way on positions from random games: the attacks around a
// king against count_attackers summed over its squares, and the static
// exchange against the whole exchange walked from the attacker set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_test_util.h"
#include "core/attacks.h"
#include "core/eval_terms.h"
#include "core/see.h"
#include "random_games.h"
#include "releases/r200/position.h"

namespace {

namespace core = vesk::core;
using core::i32;
using core::u64;

std::vector<std::string> starts() {
  return {std::begin(vesk::testing::mirror_fixtures), std::end(vesk::testing::mirror_fixtures)};
}

TEST(AttackCounts, AroundKingAgreesWithPerSquareCounts) {
  vesk::testing::init_board_tables();
  int positions = 0;
  const bool walked =
      vesk::testing::walk_random_games(35, starts(), 40, 80, [&](const std::string& fen, int) {
        vesk::r200::position p;
        EXPECT_TRUE(p.set_board(fen.c_str())) << fen;
        // Every square is tried as the king's square, whether or not a king stands there, so
        // corners with three neighbours and edges with five are covered too.
        for (int k = 0; k < 64; ++k)
          for (int c : {core::black, core::white}) {
            int expected = 0;
            // The sum counts attacks, not attackers: a piece that hits two of the surrounding
            // squares adds 2, and the shortcut must count it the same way.
            for (u64 around = core::king_attacks[k]; around;)
              expected += core::count_attackers_of(p, core::pop_lsb(&around), c);
            EXPECT_EQ(core::attacks_around_king_of(p, k, c), expected)
                << fen << " king square " << k << " colour " << c;
          }
        // 2 is neither colour, so no piece may be counted for it.
        EXPECT_EQ(core::attacks_around_king_of(p, p.king_square[core::white], 2), 0);
        ++positions;
        return !::testing::Test::HasFailure();
      });
  EXPECT_TRUE(walked);
  // Guards against a pass that compared hardly anything.
  EXPECT_GT(positions, 1000);
}

TEST(AttackCounts, StaticExchangeAgreesWithWholeExchange) {
  vesk::testing::init_board_tables();
  static i32 direction[64][64];
  static u64 ray[8][64];
  core::build_direction_and_ray(direction, ray);
  // Indexed by the piece codes held in p.board.
  const i32 value[7] = {0, 100, 325, 335, 500, 975, 10000};
  int exchanges = 0, defended = 0;
  const bool walked =
      vesk::testing::walk_random_games(36, starts(), 40, 80, [&](const std::string& fen, int) {
        vesk::r200::position p;
        EXPECT_TRUE(p.set_board(fen.c_str())) << fen;
        const int them = static_cast<int>(p.xside) & 1;
        for (int to = 0; to < 64; ++to) {
          // Only captures of a piece standing on the target are compared, so quiet moves and en
          // passant are left out.
          if (p.board[to] == core::none || p.color[to] != them) continue;
          const u64 all = core::attackers_to_square(p, to);
          for (u64 mine = all & p.occupied_of(static_cast<int>(p.side)); mine;) {
            const int from = core::pop_lsb(&mine);
            // The capturer has left its square: its bit goes, and a slider behind it on the same
            // line may join the exchange.
            u64 rest = core::static_exchange_xray(p, ray, all & core::clear_mask[from], from,
                                                  direction[to][from]);
            if (rest & p.occupied_of(them)) ++defended;
            // A 100 piece taking a 500 piece starts with 500 won and 100 at stake, with the other
            // side to recapture.
            const i32 expected = core::exchange_after_first_capture(
                p, direction, ray, value, rest, to, value[p.board[to]], value[p.board[from]], them);
            EXPECT_EQ(core::static_exchange(p, direction, ray, value, from, to), expected)
                << fen << " " << from << "-" << to;
            ++exchanges;
          }
        }
        return !::testing::Test::HasFailure();
      });
  EXPECT_TRUE(walked);
  EXPECT_GT(exchanges, 1000);
  // Without a defender the exchange ends at the first capture, so enough cases must have a
  // possible recapture.
  EXPECT_GT(defended, 100);
}

}  // namespace
