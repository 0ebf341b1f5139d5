// The board of release 1.85, which 1.77 and 1.73 extend
// (releases/r161_177/position.h): bitboards without a king set, rotated
// occupancies, keys without a side-to-move term, material by the piece
// values of the release that builds it (a template over that table, the
// values of its Vesk.ini), and a history of undo records inside the
// position.  There is no material key and no game phase (the evaluation
// keeps its game stage itself).  Set-up, keys, the consistency check and
// the mirrored FEN are the routines of position_shared.h, which 1.61 runs
// over its own record too.
#pragma once
#include <concepts>
#include <string>

#include "core/attacks.h"
#include "core/bits.h"
#include "core/fen.h"
#include "core/setup.h"
#include "platform/output.h"
#include "releases/r161_185/position_shared.h"
#include "releases/r161_194a/move.h"

namespace vesk::r161_185 {

using namespace vesk::core;
using r161_194a::decode_move;
using r161_194a::encode_move;
using r161_194a::move_word;

// Undo records: one per half-move made since the set-up, at index ply.
// Moves are refused well before the history is full, so that a search from
// a long game still fits.
inline constexpr int history_capacity = 2048;
inline constexpr int history_limit = history_capacity - 64;

// What make_move keeps for unmake_move (the repetition test reads hash_key).
// The fifty-move counter, castling rights and en-passant square are kept at
// full width.
struct ply_record {
  u32 last_move;  // last_move before the move
  u8 from, to;
  i32 piece, captured, promotion;
  i32 flags;  // the move word's flags field
  u32 castle_rights;
  i32 ep_square;
  u32 fifty;
  u32 has_castled;  // the mover's
  u32 in_check;
  u64 hash_key, pawn_key;  // before the move
};

// Make and unmake (makemove.h), which a release instantiates with its record.
template <bool Verify = true, class P>
bool make_move(P& p, move_word m);
template <class P>
void unmake_move(P& p);

// Every record of this form derives from this tag (board_traits below).
struct record_185 {};

template <const i32* PieceValues>
class basic_position : public record_185 {
 public:
  basic_position() = default;
  virtual ~basic_position() = default;

  // Replaces the position by the one the FEN text describes.  A text that is
  // no position (see position_problem: one king a side, no pawn on the first
  // or last rank, at most 16 men a side) is refused: false, and the position
  // stays as it was.
  bool set_board(const char* fen) {
    if (!fen_is_playable(fen)) return false;
    set_board_unchecked(fen);
    return true;
  }
  // The set-up without the check, for tools that must take any text;
  // returns in_check.  The undo history is kept: only records below ply
  // are ever read.
  u32 set_board_unchecked(const char* fen) {
    read_fen_fields(*this, fen);
    return finish_set_board(*this);
  }

  // True when the move was made and is legal; false when refused (move 0, a
  // from-square without the piece the move names in the colour to move, a
  // full history, castling without the right or through an attacked
  // square, the own king left attacked), the position then being exactly as
  // before.  The undo data goes to ply_history (makemove.h).
  bool make_move(move_word m) { return r161_185::make_move(*this, m); }
  // make_move of a move known to be legal (the mover's king is not tested).
  bool make_legal_move(move_word m) { return r161_185::make_move<false>(*this, m); }
  // Takes back the last move made; nothing when no move was made since the set-up.
  void unmake_move() { r161_185::unmake_move(*this); }
  // Whether the undo history has room for another move.
  bool has_room() const { return ply < static_cast<u32>(history_limit); }

  // One line on standard output per inconsistency; the number of lines.
  int check_board() const { return r161_185::check_board(*this, PieceValues); }
  // The FEN of the mirrored position, on standard output.
  void print_mirror_fen() const {
    r161_185::print_mirror_fen(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  std::string mirror_fen() const {
    return mirror_fen_text(board, color, side, castle_rights, ep_square, fifty, ply);
  }
  std::string fen() const {
    return fen_string(board, color, side, castle_rights, ep_square, static_cast<i32>(fifty),
                      static_cast<i32>(ply));
  }
  void print_board() const { platform::write_out(board_diagram(board, color)); }

  bool attacked(int square, int s) const { return is_attacked(*this, square, s); }
  // From-squares of the pieces of one type and colour that attack the square.
  int attackers_of_type(int piece, int c, int square, i32 squares[]) const {
    return attackers_of_type_list(*this, piece, c, square, squares);
  }

  // Material of a piece type on this board.
  static constexpr const i32* piece_values = PieceValues;

  // Keys from scratch, for checks.
  u64 compute_hash_key() const { return position_hash_key(*this); }
  u64 compute_pawn_key() const { return piece_square_keys(*this, true); }

  u8 board[64]{};
  u8 color[64]{};
  u8 king_square[2]{};
  ply_record ply_history[history_capacity]{};
  u32 search_ply{};
  u32 ply{};
  u32 fifty{};
  u32 side{};
  u32 xside{};
  u32 castle_rights{};
  i32 ep_square{-1};
  u32 last_move{};
  u64 white_pawns{}, white_knights{}, white_bishops{}, white_rooks{}, white_queens{};
  u64 white_occupied{};
  u64 black_pawns{}, black_knights{}, black_bishops{}, black_rooks{}, black_queens{};
  u64 black_occupied{};
  u64 occupied{};
  u64 occupied_rl45{};
  u64 occupied_rr45{};
  u64 occupied_rl90{};
  u64 hash_key{};
  u64 pawn_key{};
  i32 material_evaluation[2]{};
  i32 black_pieces{}, white_pieces{};
  i32 pawn_count[2]{};
  u32 in_check{};
  u32 has_castled[2]{};
};

}  // namespace vesk::r161_185

// 1.85 and the records built on it (1.77, 1.73): material by the record's
// own piece values, no material key, and the rooks-or-queens and
// bishops-or-queens sets where the record has them.
template <class P>
  requires std::derived_from<P, vesk::r161_185::record_185>
struct vesk::core::board_traits<P> : board_traits_base {
  static i32 value(int piece) { return is_piece(piece) ? P::piece_values[piece] : 0; }
  static constexpr bool combined_sets = vesk::r161_185::has_combined_sets<P>;
};
