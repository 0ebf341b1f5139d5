// The search pieces, driver and input poll are written once over a
// release's binding (releases/r161_185/binding.h); 1.77 and 1.73 bring
// theirs.  Here two stand-in releases on the 1.85 board take the values of
// 1.77 and of 1.73 and a node search of their own, and the shared pieces
// answer with those values: the stop values of 1.77 (-1234567 from the
// quiescence search and the root, also for a root without a move), its
// aspiration window of 60 and the reset of its own table at a new search;
// 1.73's stopped quiescence search answering 0, its captures made through
// its own routine, its mate form from 29,700 and its poll.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "r185_search_fixture.h"
#include "releases/r173/search_rules.h"
#include "releases/r177/binding.h"

namespace r161_185 = vesk::r161_185;

namespace vesk::testing::seam {

using core::i32;
using core::u32;
namespace r185 = vesk::r185;

template <int Release>
struct position : r185::position {};

template <int Release>
class engine : public r161_185::shell_engine<position<Release>> {
 public:
  u32 own_table[2][8][64]{};  // what 1.77 keeps besides (its success counts)
};

template <int Release>
struct state {
  static inline r161_185::think_state vars;
  static inline r161_185::shell_state shell;
  static inline int new_searches = 0;
  static inline int captures_made = 0;
};

// A plain alpha-beta node over the shared pieces: what a release's own node
// search plugs into.
template <int Release>
i32 node(engine<Release>& e, i32 depth, i32 alpha, i32 beta, int, int) {
  using R = r161_185::binding_for<engine<Release>>;
  auto& p = *e.pos;
  if (r161_185::check_input(e)) {
    e.stop_flag = 1;
    return R::search.stop_on_entry;
  }
  const int ply = static_cast<int>(p.search_ply);
  if (ply >= 63 || depth < 16) return r161_185::qsearch(e, alpha, beta);
  e.pv_length[ply] = ply;
  auto& st = *e.stack;
  r161_185::binding<position<Release>>::all(&st, &p, static_cast<int>(p.side), ply);
  r161_185::score_moves(e, ply);
  const u32 in_check = p.in_check;
  i32 best = -50000;
  for (int i = st.first(ply); i < st.last(ply); ++i) {
    const u32 m = st.moves[i].move;
    if (!p.make_move(m)) continue;
    p.in_check = vesk::core::side_to_move_in_check(p) ? 1 : 0;
    const i32 score = -node(e, depth - 16, -beta, -(best > alpha ? best : alpha), 1, 2);
    p.unmake_move();
    p.in_check = in_check;
    if (e.stop_flag) return R::search.stop_on_unwind;
    if (score > best) {
      best = score;
      if (score > alpha) r161_185::take_pv(e, ply, m);
      if (score >= beta) return score;
    }
  }
  if (best == -50000) return in_check ? ply - 30000 : 0;
  return best;
}

}  // namespace vesk::testing::seam

// A stand-in is 1.85 bound over its own state, with the search values of
// 1.77 or 1.73, its own node and the hooks those releases have.
template <int Release>
struct vesk::r161_185::binding<vesk::testing::seam::position<Release>>
    : vesk::r161_185::binding<vesk::r185::position> {
  using S = vesk::testing::seam::state<Release>;
  using engine = vesk::testing::seam::engine<Release>;
  using position = vesk::testing::seam::position<Release>;

  static constexpr search_rules search =
      Release == 177 ? binding<vesk::r177::position>::search : vesk::r173::search_values;
  // 1.77 clears its own table at every new search.
  static void clear_own_table(engine& e) {
    std::memset(e.own_table, 0, sizeof e.own_table);
    ++S::new_searches;
  }
  static constexpr shell_hooks<engine> hooks =
      Release == 177 ? shell_hooks<engine>{.on_new_search = &clear_own_table} : shell_hooks<engine>{};

  static shell_state& shell() { return S::shell; }
  static think_state& vars() { return S::vars; }
  static i32 see(const engine& e, int from, int to) {
    return core::static_exchange(*e.pos, e.direction, e.ray, vesk::r185::piece_value, from, to);
  }
  static i32 node(engine& e, i32 depth, i32 alpha, i32 beta, int null_ok, int kind) {
    return vesk::testing::seam::node(e, depth, alpha, beta, null_ok, kind);
  }
  static bool bitbases_loaded() { return false; }
  static bool probe_bitbases(const position&, int*) { return false; }
  static long long hash_megabytes() { return 8; }
  static void load_book(engine&) {}
  static void eval_command(engine&) {}
  static void book_command(engine&, const char*) {}
  // 1.73 makes its captures with its own routine.
  static bool make_capture(position& p, move_word m) {
    if (Release == 173) ++S::captures_made;
    return p.make_move(m);
  }
};

static_assert(vesk::r161_185::release_binding<
              vesk::r161_185::binding<vesk::testing::seam::position<177>>>);

namespace {

using vesk::core::i32;
using vesk::core::u32;
namespace r185 = vesk::r185;
namespace seam = vesk::testing::seam;

template <int Release>
class StandIn : public ::testing::Test {
 protected:
  using S = seam::state<Release>;
  void SetUp() override {
    vesk::core::init_masks();
    vesk::platform::set_output_capture(&out, &err);
    S::vars.reset();
    S::vars.read_input = 0;
    S::shell.reset();
    S::shell.book_in_use = 0;
    S::new_searches = S::captures_made = 0;
    r185::set_ini_defaults();
    r185::reset_eval_state();
    r185::hash_tables.set_hash_size(8);
    e = std::make_unique<seam::engine<Release>>();
  }
  void TearDown() override {
    vesk::platform::set_output_capture(nullptr, nullptr);
    S::vars.reset();
    S::shell.reset();
    r185::reset_eval_state();
  }
  // The next poll stops the search on the clock.
  void stop_at_next_poll() {
    e->node_interval = 1;
    e->clock.allotted = 0;
    e->clock.start_time = r161_185::get_time_ms();
    S::vars.depth_limited = 0;
  }
  std::string out, err;
  std::unique_ptr<seam::engine<Release>> e;
};

using StandIn177 = StandIn<177>;
using StandIn173 = StandIn<173>;

TEST_F(StandIn177, StopValuesAndStalemate) {
  ASSERT_TRUE(e->pos->set_board(vesk::testing::kiwipete));
  stop_at_next_poll();
  EXPECT_EQ(r161_185::qsearch(*e, -100, 100), -1234567);
  EXPECT_EQ(e->stop_flag, 1);
  // A root without a legal move, out of check.
  ASSERT_TRUE(e->pos->set_board("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
  S::vars.depth_limited = 1;
  e->iteration_count = 1;
  r161_185::prepare_root(*e);
  EXPECT_EQ(r161_185::search_root(*e, 24, -30000, 30000), -1234567);
  // A stopped root.
  ASSERT_TRUE(e->pos->set_board(vesk::testing::kiwipete));
  r161_185::prepare_root(*e);
  stop_at_next_poll();
  EXPECT_EQ(r161_185::search_root(*e, 40, -30000, 30000), -1234567);
}

TEST_F(StandIn177, DriverUsesItsWindowAndClearsItsTable) {
  ASSERT_TRUE(r161_185::shared_new_game(*e, vesk::core::start_fen));
  S::shell.book_in_use = 0;
  S::shell.uci_mode = 1;
  EXPECT_EQ(S::new_searches, 1);  // the new game's reset
  e->own_table[1][2][3] = 7;
  e->clock.mode = r161_185::mode_depth;
  e->max_depth = 2;
  r161_185::iterate(*e);
  EXPECT_EQ(S::new_searches, 2);
  EXPECT_EQ(e->own_table[1][2][3], 0u);
  // The first iteration's score, then the second's window around it.
  const size_t at = out.find("info depth 1 ");
  ASSERT_NE(at, std::string::npos) << out;
  const size_t cp = out.find(" score cp ", at);
  ASSERT_NE(cp, std::string::npos) << out;
  const i32 first = std::stoi(out.substr(cp + 10));
  EXPECT_EQ(e->aspiration_alpha, first - 60) << out;
  EXPECT_EQ(e->aspiration_beta, first + 60) << out;
  EXPECT_EQ(S::vars.accepted_depth, 40);
  EXPECT_NE(S::vars.reply_m, 0u);
  // 1.85's own state is not touched.
  EXPECT_EQ(r185::search_vars.reply_m, 0u);
}

TEST_F(StandIn173, StopValueCapturesMateFormAndPoll) {
  ASSERT_TRUE(e->pos->set_board(vesk::testing::kiwipete));
  S::vars.depth_limited = 1;
  e->node_interval = 512;
  EXPECT_NE(r161_185::qsearch(*e, -30000, 30000), 0);
  EXPECT_GT(S::captures_made, 0);
  stop_at_next_poll();
  EXPECT_EQ(r161_185::qsearch(*e, -100, 100), 0);
  EXPECT_EQ(e->stop_flag, 1);

  // The thinking line prints a mate from 29,700 on.
  S::shell.uci_mode = 1;
  e->pv_length[0] = 0;
  out.clear();
  r161_185::print_pv(*e, 40, 29700);
  EXPECT_NE(out.find(" score mate 151 "), std::string::npos) << out;
  out.clear();
  r161_185::print_pv(*e, 40, 29699);
  EXPECT_NE(out.find(" score cp 29699 "), std::string::npos) << out;

  // Its poll answers "." with " -- " and stops at the allotment itself
  // while not pondering.
  vesk::platform::set_input_string(".\n");
  S::vars.read_input = 1;
  S::vars.depth_limited = 0;
  e->node_interval = 1;
  e->clock.allotted = 1000000;
  e->clock.start_time = r161_185::get_time_ms();
  out.clear();
  EXPECT_EQ(r161_185::check_input(*e), 0);
  EXPECT_EQ(out, " -- \n");
  S::vars.read_input = 0;
  vesk::platform::reset_input();
  e->clock.allotted = 0;
  S::vars.pondering = 1;
  EXPECT_EQ(r161_185::check_input(*e), 0);
  S::vars.pondering = 0;
  EXPECT_EQ(r161_185::check_input(*e), 1);
}

}  // namespace
