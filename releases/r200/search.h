// Root, alpha-beta and quiescence search of release 2.00, and the driver.
// Depths are in 60ths of a ply; scores from the side to move's view.
#pragma once
#include "releases/r200/move.h"
#include "releases/r200/position.h"
#include "core/search_steps.h"

namespace vesk::r200 {

class chess;

// What the 2.00 search counts in: depths in 60ths of a ply, the last
// iteration at 3810 (63.5 plies); the scores and order scores are the
// shared ones.  It reduces late moves and cuts depth before the frontier.
inline constexpr core::search_constants constants{
    .ply = 60,
    .first_iteration = 90,
    .last_iteration = 3840,
    .extension = {.check = 60, .single_reply = 30, .recapture = 30, .seventh_rank = 45, .most = 60},
    // Four plies at every depth.
    .null_move = {.min_depth = 180, .reduction = 240, .deep_reduction = 240},
    .deepening = {.min_depth = 180, .reduction = 120},
    .late_moves = {.min_legal = 5, .min_depth = 300, .reduction = 60},
    .depth_cut = {.depth = 120, .margin = 400, .min_pieces = 2},
};

// Moves a principal variation holds at the most (0-terminated when shorter).
inline constexpr int max_pv = 64;

i32 search_root(chess& engine, position* p, i32 depth, i32 alpha, i32 beta, bool full_window);
i32 search(chess& engine, position* p, i32 depth, i32 ply, i32 alpha, i32 beta, int null_window,
           move_word* pv);
i32 qsearch(chess& engine, position* p, i32 alpha, i32 beta, int check_known, i32 ply);
int order_root_moves(chess& engine, position* p, move_list* list);
int rate_moves(position* p, move_list* list);
void pv_update(move_word* pv, const move_word* child, move_word m);
int pv_move_count(const move_word* pv);
void pv_to_hash(chess& engine, position* p);

// The driver.
bool set_position(chess& engine, const char* fen);
void prepare_root(chess& engine);
move_word iterate(chess& engine);

// The two process-wide root lists: the generated moves and the searched list.
move_list& root_generated();
move_list& root_moves();

}  // namespace vesk::r200
