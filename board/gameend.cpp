/*
 * Decides whether the game is over and words the result. Repetition, the fifty-move count and bare
 * material are looked at first, as they need no move generation; then the moves are tried on the
 * board itself, and an attack on the king tells mate from stalemate.
 */
#include "board/gameend.h"

#include "board/movegen.h"
#include "platform/output.h"
#include "shell/chess.h"

namespace vesk::r200 {

// The current position is not counted, so a result of 2 means its third occurrence.
int repetition_count(const position* pos) {
  return core::count_repetitions(pos->ply, pos->fifty, pos->hash_key,
                                 [pos](int at) { return pos->hash_history[at]; });
}

// Generated moves may leave the king attacked; make_move refuses those and has already restored
// the board, so only an accepted move is unmade here.
bool no_legal_move(position* pos, move_list* list) {
  gen_all(pos, list);
  for (int i = 0; i < list->count; ++i) {
    undo_record u;
    if (pos->make_move(list->move[i], &u)) {
      pos->unmake_move(&u);
      return false;
    }
  }
  return true;
}

namespace {

bool insufficient_material(const position* p) {
  if (p->phase != 2 || p->pawn_count[0] || p->pawn_count[1]) return false;
  const int wp = p->white_pieces, bp = p->black_pieces;
  const int wm = p->material_evaluation[white], bm = p->material_evaluation[black];
  const int rook_value = piece_value[rook];
  if (wp == 0 && bp == 0) return true;
  // The counts leave out kings and pawns, so the sum is the lone piece's own value; below a rook
  // it must be a knight or bishop.
  if (wp + bp == 1 && wm + bm < rook_value) return true;
  if (wp == 1 && bp == 1 && wm < rook_value && bm < rook_value) return true;
  if (wp == 2 && bp == 0 && pop_count(p->white_knights) == 2) return true;
  if (bp == 2 && wp == 0 && pop_count(p->black_knights) == 2) return true;
  return false;
}

}  // namespace

std::string game_end_text(position* pos) {
  if (repetition_count(pos) >= 2) return "1/2-1/2 {Vesk: draw by 3-fold repetition}\n";
  // Counts half-moves: 100 is fifty by each side.
  if (pos->fifty >= 100) return "1/2-1/2 {Vesk: draw by fifty-move-rule}\n";
  if (insufficient_material(pos)) return "1/2-1/2 {Vesk: insufficient material}\n";
  move_list list;
  if (!no_legal_move(pos, &list)) return std::string();
  if (!pos->attacked(pos->king_square[pos->side], static_cast<int>(pos->xside)))
    return "1/2-1/2 {Stalemate}\n";
  return pos->side == black ? "1-0 {Vesk says White mates}\n" : "0-1 {Vesk says Black mates}\n";
}

bool chess::check_game_end() {
  const std::string text = game_end_text(pos);
  if (text.empty()) return false;
  platform::write_out(text);
  return true;
}

}  // namespace vesk::r200
