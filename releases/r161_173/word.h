// The move word of releases 1.61 and 1.73 (move.h) as the routines they
// share with the newer releases read and build it: a move-word policy with
// the members of r161_194a::bitfield_word.  The word names neither the
// moving nor the captured piece; piece() and captured() read them from the
// board, before the move is made (a pawn for an en-passant capture).
#pragma once
#include <string>

#include "core/core_types.h"
#include "core/notation.h"
#include "releases/r161_173/move.h"

namespace vesk::r161_173 {

struct flags_word {
  static int from(u32 m) { return move_from(m); }
  static int to(u32 m) { return move_to(m); }
  static int promotion(u32 m) { return move_promotion(m); }
  template <class P>
  static int piece(const P& p, u32 m) {
    return p.board[move_from(m) & 63];
  }
  template <class P>
  static int captured(const P& p, u32 m) {
    return is_en_passant(m) ? static_cast<int>(core::pawn) : p.board[move_to(m) & 63];
  }
  // A capture or a promotion (0x01 or 0x20).
  static bool tactical(u32 m) { return (move_flags(m) & (flag_capture | flag_promotion)) != 0; }
  // 0x10: pushes, pawn captures and promotions, not the double push.
  static bool pawn_move(u32 m) { return (move_flags(m) & flag_pawn_move) != 0; }
  static bool capture(u32 m) { return is_capture(m); }
  static bool castle(u32 m) { return is_castle(m); }

  // The word a generator builds for a move of the given kind: captured is
  // the piece on the to-square (a pawn for en passant), piece the moving
  // piece; the side is not part of this word.
  static constexpr move_word encode(int from, int to, int captured, int promotion, int piece,
                                    int /*side*/, core::move_kind kind) {
    u32 flags = 0;
    if (captured != 0 || kind == core::move_kind::en_passant) flags |= flag_capture;
    switch (kind) {
      case core::move_kind::castle: flags |= flag_castle; break;
      case core::move_kind::en_passant: flags |= flag_en_passant | flag_pawn_move; break;
      case core::move_kind::double_push: flags |= flag_double_push; break;
      case core::move_kind::plain:
        if (piece == core::pawn) flags |= flag_pawn_move;
        break;
    }
    if (promotion != 0) flags |= flag_promotion;
    return make_move_word(static_cast<u32>(from), static_cast<u32>(to), flags,
                          static_cast<u32>(promotion));
  }
  // The word the SAN reader builds (its flags: 1 White mover, 4 en
  // passant, 8 double push).
  static u32 encode(u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32 flags) {
    const core::move_kind kind = (flags & 4) ? core::move_kind::en_passant
                                 : (flags & 8) ? core::move_kind::double_push
                                               : core::move_kind::plain;
    return encode(static_cast<int>(from), static_cast<int>(to), static_cast<int>(captured),
                  static_cast<int>(promotion), static_cast<int>(piece), 0, kind);
  }
  // "O-O" / "O-O-O" exactly as the king move of `side` (1 White); anything
  // else 0.
  static u32 castling(const char* text, u32 side) {
    if (!text) return 0;
    const bool w = side == core::white;
    const std::string t = text;
    if (t == "O-O") return make_move_word(w ? 60 : 4, w ? 62 : 6, flag_castle, 0);
    if (t == "O-O-O") return make_move_word(w ? 60 : 4, w ? 58 : 2, flag_castle, 0);
    return 0;
  }
  // Coordinate text (from, to and a promotion letter).
  static std::string text(u32 m) {
    char buf[8] = {};
    core::coordinate_text(move_from(m) & 63, move_to(m) & 63, move_promotion(m), buf);
    return buf;
  }

  // The generators of 1.61 to 1.77 (releases/r161_177/movegen.h): a
  // castling candidate looks only at the mover's own pieces between king
  // and rook, and Black's captures toward the higher file run from the
  // lowest target up.
  static constexpr bool castle_path_own_pieces_only = true;
  static constexpr bool black_high_file_captures_descending = false;
};

}  // namespace vesk::r161_173
