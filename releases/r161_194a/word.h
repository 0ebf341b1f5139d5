// The move word of releases 1.77 to 1.94a as the routines these releases
// share read and build it: a move-word policy.  1.61 and 1.73 bring a
// policy of the same members for their flags-byte word, and the shared
// search, ordering, move text and generators take whichever the release's
// binding names.
#pragma once
#include <string>

#include "core/core_types.h"
#include "core/ordering.h"
#include "releases/r161_194a/move.h"
#include "releases/r161_194a/notation.h"

namespace vesk::r161_194a {

struct bitfield_word : core::packed_move {
  static bool capture(u32 m) { return move_captured(m) != 0; }
  static bool castle(u32 m) { return (move_flags(m) & flag_castle) != 0; }

  // The word the SAN reader builds: flags 1 White mover, 4 en passant, 8
  // double push (castling words come from castling()).
  static u32 encode(u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32 flags) {
    return encode_move(from, to, captured, promotion, piece, flags);
  }
  // The word a generator builds for a move of `side` (1 White) of the given kind.
  static constexpr move_word encode(int from, int to, int captured, int promotion, int piece,
                                    int side, core::move_kind kind) {
    u32 flags = side == 1 ? flag_white : 0;
    if (kind == core::move_kind::castle) flags |= flag_castle;
    if (kind == core::move_kind::en_passant) flags |= flag_en_passant;
    if (kind == core::move_kind::double_push) flags |= flag_double_push;
    return encode_move(static_cast<u32>(from), static_cast<u32>(to), static_cast<u32>(captured),
                       static_cast<u32>(promotion), static_cast<u32>(piece), flags);
  }
  // "O-O" / "O-O-O" exactly, for `side` (1 White); anything else 0.
  static u32 castling(const char* text, u32 side) { return parse_castling(text, side); }
  // Coordinate text (from, to and a promotion letter).
  static std::string text(u32 m) { return move_text(m); }

  // The generators of 1.61 to 1.77 (releases/r161_177/movegen.h): castling
  // is tested against every piece on the path, and Black's captures toward
  // the higher file run from the highest target.
  static constexpr bool castle_path_own_pieces_only = false;
  static constexpr bool black_high_file_captures_descending = true;
};

}  // namespace vesk::r161_194a
