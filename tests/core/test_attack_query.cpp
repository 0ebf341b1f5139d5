// The attack test make and unmake rely on (core::is_attacked, sliders by the
// squares between) against the attackers the rotated-occupancy lookups find
// (core::attackers_to_square), on every square of positions from random
// games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_test_util.h"
#include "core/attacks.h"
#include "random_games.h"
#include "releases/r200/position.h"

namespace {

using vesk::core::u64;

TEST(AttackQuery, AgreesWithRotatedLookupsOnRandomGames) {
  vesk::testing::init_board_tables();
  const std::vector<std::string> starts(std::begin(vesk::testing::mirror_fixtures),
                                        std::end(vesk::testing::mirror_fixtures));
  int positions = 0;
  const bool walked = vesk::testing::walk_random_games(
      34, starts, 60, 80, [&positions](const std::string& fen, int) {
        vesk::r200::position p;
        EXPECT_TRUE(p.set_board(fen.c_str())) << fen;
        for (int s = 0; s < 64; ++s) {
          const u64 attackers = vesk::core::attackers_to_square(p, s);
          for (int c : {vesk::core::black, vesk::core::white}) {
            const bool expected = (attackers & p.occupied_of(c)) != 0;
            EXPECT_EQ(vesk::core::is_attacked(p, s, c), expected)
                << fen << " square " << s << " colour " << c;
          }
          EXPECT_FALSE(vesk::core::is_attacked(p, s, 2)) << "no colour 2";
        }
        ++positions;
        return !::testing::Test::HasFailure();
      });
  EXPECT_TRUE(walked);
  EXPECT_GT(positions, 1000);
}

}  // namespace
