// Root, alpha-beta and quiescence search of release 2.00, and the driver.
// Depths are in 60ths of a ply; scores from the side to move's view.
#pragma once
#include "board/move.h"
#include "board/position.h"

namespace vesk::r200 {

class chess;

inline constexpr i32 ply_depth = 60;
inline constexpr i32 mate_score = 30000;
inline constexpr i32 minus_infinity = -50000;
inline constexpr i32 stopped_score = 77777;  // a stopped child's result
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
