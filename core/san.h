// SAN reading shared by every release whose move word holds from, to,
// captured piece, promotion and moving piece (2.00 and 1.77 to 1.94a).
#pragma once
#include <cctype>
#include <cstring>
#include <string>

#include "core/core_types.h"

namespace vesk::core {

namespace san_detail {

inline int promotion_letter(char c) {
  switch (c) {
    case 'B': case 'b': return bishop;
    case 'N': case 'n': return knight;
    case 'Q': case 'q': return queen;
    case 'R': case 'r': return rook;
    default: return none;
  }
}
inline bool is_file(char c) { return c >= 'a' && c <= 'h'; }
inline bool is_rank(char c) { return c >= '1' && c <= '8'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace san_detail

// The single legal move the SAN text names on the position, or 0.  Over any
// position record with board, color, side, ep_square and attackers_of_type;
// `accept(m)` answers whether the move word is generated and legal there
// (and leaves the position as it was).  `encode(from, to, captured,
// promotion, piece, flags)` builds the release's move word, the flags being
// the mover's colour bit (1 for White), + 4 for an en-passant capture and
// + 8 for a double push (a release whose word has no flags ignores them);
// `castling(text, side)` reads "O-O" and "O-O-O".
template <class P, class Accept, class Encode, class Castling>
u32 read_san(const P& pos, const char* text, Accept accept, Encode encode_move,
             Castling parse_castling) {
  using move_word = u32;
  constexpr u32 flag_white = 1, flag_en_passant = 4, flag_double_push = 8;
  using namespace san_detail;
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  const std::string s(text);
  if (s.empty() || !is_letter(s[0])) return 0;
  const int us = static_cast<int>(pos.side);
  const bool w = us == white;
  const u32 colour_flag = w ? flag_white : 0;

  // Castling, in any of its usual spellings.
  if (s[0] == 'O' || s[0] == 'o') {
    std::string c = s.substr(0, 9);
    for (char& ch : c)
      if (ch == '0') ch = 'O';
    size_t cut = c.find('+');
    if (cut == std::string::npos) cut = c.find('#');
    if (cut != std::string::npos) c.resize(cut);
    for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const move_word m = parse_castling(c.c_str(), pos.side);
    return m && accept(m) ? m : 0;
  }

  const auto at = [&](size_t k) -> char { return k < s.size() ? s[k] : '\0'; };
  size_t i = 0;
  int piece = none;
  int from_sq = -1, from_file = -1, from_rank = -1;
  bool pawn_move = false;

  if (std::isupper(static_cast<unsigned char>(s[0]))) {
    switch (s[0]) {
      case 'K': piece = king; break;
      case 'Q': piece = queen; break;
      case 'R': piece = rook; break;
      case 'B': piece = bishop; break;
      case 'N': piece = knight; break;
      default: piece = none; break;  // a piece that cannot be found
    }
    i = 1;
    const bool long_form = s.find_first_of("-x", 1) != std::string::npos;
    if (long_form && is_file(at(1)) && is_rank(at(2)) && (at(3) == '-' || at(3) == 'x')) {
      from_sq = square_from_text(at(1), at(2));
      i = 3;
    } else if (is_digit(at(1))) {
      if (!is_rank(at(1))) return 0;
      from_rank = at(1) - '1';
      i = 2;
    } else if (is_letter(at(1)) && at(1) != 'x' && is_letter(at(2))) {
      if (!is_file(at(1))) return 0;
      from_file = at(1) - 'a';
      i = 2;
    }
  } else {
    pawn_move = true;
    piece = pawn;
    if (!is_file(s[0])) return 0;
    from_file = s[0] - 'a';
    if (at(1) == 'x') {
      i = 1;
    } else if (is_digit(at(1)) && (at(2) == 'x' || at(2) == '-')) {
      if (!is_rank(at(1))) return 0;
      from_sq = square_from_text(s[0], at(1));
      i = 2;
    } else if (is_digit(at(1))) {
      i = 0;  // the text itself is the destination
      from_file = -1;
    } else {
      return 0;
    }
  }

  bool capture_mark = false;
  if (at(i) == 'x' || at(i) == '-') {
    capture_mark = at(i) == 'x';
    ++i;
  }
  if (!is_file(at(i)) || !is_rank(at(i + 1))) return 0;
  const int to = square_from_text(at(i), at(i + 1));
  i += 2;
  int promotion = at(i) == '=' ? promotion_letter(at(i + 1)) : promotion_letter(at(i));
  if (!pawn_move) promotion = none;

  if (from_sq >= 0) {
    if (pos.board[from_sq] != piece || pos.color[from_sq] != us) return 0;
    u32 flags = colour_flag;
    int cap = pos.board[to];
    if (pawn_move && cap == none && to == pos.ep_square && (from_sq & 7) != (to & 7)) {
      cap = pawn;
      flags |= flag_en_passant;
    }
    if (pawn_move && is_double_push(from_sq, to)) flags |= flag_double_push;
    const move_word m = encode_move(static_cast<u32>(from_sq), static_cast<u32>(to),
                                    static_cast<u32>(cap), static_cast<u32>(promotion),
                                    static_cast<u32>(piece), flags);
    return accept(m) ? m : 0;
  }

  if (!pawn_move) {
    if (piece == none) return 0;
    i32 cand[64];
    const int n = pos.attackers_of_type(piece, us, to, cand);
    int legal = 0;
    move_word result = 0;
    for (int k = 0; k < n && k < 64; ++k) {
      const int f = cand[k];
      if (from_file >= 0 && (f & 7) != from_file) continue;
      if (from_rank >= 0 && (7 - (f >> 3)) != from_rank) continue;
      const move_word m = encode_move(static_cast<u32>(f), static_cast<u32>(to), pos.board[to], none,
                                      static_cast<u32>(piece), colour_flag);
      if (accept(m)) {
        ++legal;
        result = m;
      }
    }
    return legal == 1 ? result : 0;
  }

  const auto our_pawn = [&](int sq) {
    return sq >= 0 && sq < 64 && pos.board[sq] == pawn && pos.color[sq] == us;
  };
  move_word m = 0;
  if (capture_mark || from_file >= 0) {
    // Pawn capture: the pawn diagonally behind the destination on the from-file.
    const int c1 = w ? to + 9 : to - 7;
    const int c2 = w ? to + 7 : to - 9;
    int f = -1;
    for (int c : {c1, c2})
      if (c >= 0 && c < 64 && (c & 7) == from_file && ((c & 7) - (to & 7) == 1 || (to & 7) - (c & 7) == 1) &&
          our_pawn(c)) {
        f = c;
        break;
      }
    if (f < 0) return 0;
    const bool ep_rank = w ? (to >> 3) == 2 : (to >> 3) == 5;
    if (pos.board[to] == none && ep_rank) {
      if (to != pos.ep_square) return 0;
      m = encode_move(static_cast<u32>(f), static_cast<u32>(to), pawn, none, pawn,
                      colour_flag | flag_en_passant);
    } else {
      m = encode_move(static_cast<u32>(f), static_cast<u32>(to), pos.board[to],
                      static_cast<u32>(promotion), pawn, colour_flag);
    }
  } else {
    // Push: the pawn directly behind, else two behind onto the fourth rank.
    const int one = w ? to + 8 : to - 8;
    if (our_pawn(one)) {
      m = encode_move(static_cast<u32>(one), static_cast<u32>(to), none, static_cast<u32>(promotion),
                      pawn, colour_flag);
    } else {
      const bool fourth = w ? (to >> 3) == 4 : (to >> 3) == 3;
      const int two = w ? to + 16 : to - 16;
      if (!fourth || !our_pawn(two)) return 0;
      m = encode_move(static_cast<u32>(two), static_cast<u32>(to), none, none, pawn,
                      colour_flag | flag_double_push);
    }
  }
  return accept(m) ? m : 0;
}

}  // namespace vesk::core
