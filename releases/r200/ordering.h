// Move ordering of release 2.00: the main-search ordering score, the
// quiescence capture order, the selection step and the root sort.  The
// engine methods that need the killers, history and line tables (score_move,
// score_moves, capture_is_safe, score_tactical, history_score,
// score_qs_captures, static_exchange, static_exchange_xray) are declared
// with the engine object in chess.h and defined in ordering.cpp.
#pragma once
#include "releases/r200/move.h"
#include "releases/r200/position.h"
#include "core/ordering.h"

namespace vesk::r200 {

using core::first_killer_score;
using core::hash_move_score;
using core::history_lookups_per_pass;
using core::history_offset;
using core::history_score_cap;
using core::king_capture_score;
using core::safe_capture_bonus;
using core::second_killer_score;
using core::unsafe_capture_offset;
using core::winning_capture_bonus;

// A capture or a promotion.
inline bool is_tactical(move_word m) { return move_captured(m) != 0 || move_promotion(m) != 0; }

// Brings the first best-scoring move of i .. count-1 (with its score) to i.
void pick_next_move(move_list* list, int i);
// Stable sort by descending score (the root list).
void sort_moves(move_list* list);

}  // namespace vesk::r200
