// The move listing of releases 1.61 and 1.73 ("pml"): every kind of
// flags-byte move in its own shape, the score of each, two moves a line by
// their place in the whole stack, and the two list indices after it.
#include <gtest/gtest.h>

#include <string>

#include "core/tables.h"
#include "releases/r161_173/movegen.h"
#include "releases/r161_173/text.h"
#include "releases/r173/position.h"

namespace {

namespace t = vesk::r161_173;
using vesk::r161_194a::move_stack;

struct listing_case {
  const char* what;
  const char* fen;
  int ply;    // the ply the moves are generated at
  int first;  // where that ply's list starts on the stack
  int score;  // given to every move before listing
  const char* expected;
};

TEST(R161R173MoveListing, EveryKindOfMoveInItsShape) {
  vesk::core::init_masks();
  const listing_case cases[] = {
      {"pushes, double push, castling, a white piece", "4k3/8/8/8/8/8/4P3/4K2R w K - 0 1", 0, 0, 0,
       "0-0   [0] Rh1-h8 [0] \nRh1-h7 [0] Rh1-h6 [0] \nRh1-h5 [0] Rh1-h4 [0] \n"
       "Rh1-h3 [0] Rh1-h2 [0] \nRh1-f1 [0] Rh1-g1 [0] \nKe1-f1 [0] Ke1-d1 [0] \n"
       "Ke1-f2 [0] Ke1-d2 [0] \ne2-e3 [0] e2-e4 [0] \n\nlist_idx[0] = 0\nlist_idx[1] = 16\n"},
      {"Black: en passant, capture-promotion, long castling, lower-case letters, an odd "
       "start",
       "r3k3/8/8/8/3Pp3/8/6p1/5R1K b q d3 0 1", 1, 3, -7,
       "g2-g1 [-7] \ne4xd3 [-7] g2xf1 [-7] \ng2xf1 [-7] g2xf1 [-7] \ng2xf1 [-7] 0-0-0 [-7] "
       "\nra8-a1 [-7] "},
  };
  for (const listing_case& c : cases) {
    // The first stack builds the attack tables the board reads.
    move_stack st(vesk::r161_194a::engine_stack_capacity);
    vesk::r173::position p;
    ASSERT_TRUE(p.set_board(c.fen)) << c.what;
    st.list_idx[c.ply] = c.first;
    st.top = c.first;
    t::gen_all(&st, &p, static_cast<int>(p.side), c.ply);
    for (int i = st.first(c.ply); i < st.last(c.ply); ++i) st.moves[i].score = c.score;
    const std::string got = t::move_list_text(p, st, c.ply);
    EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected) << c.what << "\n" << got;
  }
}

}  // namespace
