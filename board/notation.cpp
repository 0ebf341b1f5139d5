#include "board/notation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "board/movegen.h"

namespace vesk::core {

bool is_move_text(const char* t) {
  if (!t) return false;
  const size_t n = std::strlen(t);
  if (n != 4 && n != 5) return false;
  if (t[0] < 'a' || t[0] > 'h' || t[2] < 'a' || t[2] > 'h') return false;
  if (t[1] < '1' || t[1] > '8' || t[3] < '1' || t[3] > '8') return false;
  return n == 4 || std::strchr("qQrRbBnN", t[4]) != nullptr;
}

}  // namespace vesk::core

namespace vesk::r200 {

void move2str(move_word m, char* out) {
  const char* f = square_names[move_from(m)];
  const char* t = square_names[move_to(m)];
  out[0] = f[0];
  out[1] = f[1];
  out[2] = t[0];
  out[3] = t[1];
  int n = 4;
  switch (move_promotion(m)) {
    case knight: out[n++] = 'n'; break;
    case bishop: out[n++] = 'b'; break;
    case rook: out[n++] = 'r'; break;
    case queen: out[n++] = 'q'; break;
    default: break;
  }
  out[n] = '\0';
}

std::string move_text(move_word m) {
  char buf[8];
  move2str(m, buf);
  return buf;
}

move_word parse_castling(const char* text, u32 side) {
  if (!text) return 0;
  const bool w = side == 1;
  if (std::strcmp(text, "O-O") == 0)
    return w ? encode_move(60, 62, 0, 0, king) : encode_move(4, 6, 0, 0, king);
  if (std::strcmp(text, "O-O-O") == 0)
    return w ? encode_move(60, 58, 0, 0, king) : encode_move(4, 2, 0, 0, king);
  return 0;
}

namespace {

int promotion_letter(char c) {
  switch (c) {
    case 'B': case 'b': return bishop;
    case 'N': case 'n': return knight;
    case 'Q': case 'q': return queen;
    case 'R': case 'r': return rook;
    default: return 0;
  }
}

bool is_file(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank(char c) { return c >= '1' && c <= '8'; }

// True when the move is among the generated moves and make_move takes it.
bool generated_and_legal(position* pos, move_word m) {
  if (!m) return false;
  move_list list;
  gen_all(pos, &list);
  bool found = false;
  for (int i = 0; i < list.count; ++i)
    if (list.move[i] == m) {
      found = true;
      break;
    }
  if (!found) return false;
  undo_record u;
  if (!pos->make_move(m, &u)) return false;
  pos->unmake_move(&u);
  return true;
}

}  // namespace

move_word san_to_move(position* pos, const char* text) {
  if (!pos || !text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  std::string s(text);
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
  const int us = static_cast<int>(pos->side);
  const bool w = us == white;

  // Castling, in any of its usual spellings.
  if (s[0] == 'O' || s[0] == 'o') {
    std::string c = s.substr(0, 9);
    for (char& ch : c)
      if (ch == '0') ch = 'O';
    size_t cut = c.find('+');
    if (cut == std::string::npos) cut = c.find('#');
    if (cut != std::string::npos) c.resize(cut);
    for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const move_word m = parse_castling(c.c_str(), pos->side);
    return generated_and_legal(pos, m) ? m : 0;
  }

  size_t i = 0;
  int piece = 0;
  int from_sq = -1, from_file = -1, from_rank = -1;
  bool pawn_move = false;
  const auto at = [&](size_t k) -> char { return k < s.size() ? s[k] : '\0'; };

  if (std::isupper(static_cast<unsigned char>(s[0]))) {
    switch (s[0]) {
      case 'K': piece = king; break;
      case 'Q': piece = queen; break;
      case 'R': piece = rook; break;
      case 'B': piece = bishop; break;
      case 'N': piece = knight; break;
      default: piece = 0; break;  // a piece that cannot be found
    }
    i = 1;
    const bool long_form = s.find_first_of("-x", 1) != std::string::npos;
    if (long_form && is_file(at(i)) && is_rank(at(i + 1)) &&
        (at(i + 2) == '-' || at(i + 2) == 'x')) {
      from_sq = square_from_text(at(i), at(i + 1));
      i += 2;
    } else if (std::isdigit(static_cast<unsigned char>(at(i)))) {
      if (!is_rank(at(i))) return 0;
      from_rank = at(i) - '1';
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(at(i))) && at(i) != 'x' &&
               std::isalpha(static_cast<unsigned char>(at(i + 1)))) {
      if (!is_file(at(i))) return 0;
      from_file = at(i) - 'a';
      ++i;
    }
  } else {
    pawn_move = true;
    piece = pawn;
    if (!is_file(s[0])) return 0;
    from_file = s[0] - 'a';
    if (at(1) == 'x') {
      i = 1;
    } else if (std::isdigit(static_cast<unsigned char>(at(1))) && (at(2) == 'x' || at(2) == '-')) {
      if (!is_rank(at(1))) return 0;
      from_sq = square_from_text(s[0], at(1));
      i = 2;
    } else if (std::isdigit(static_cast<unsigned char>(at(1)))) {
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
  int promotion = 0;
  if (at(i) == '=')
    promotion = promotion_letter(at(i + 1));
  else
    promotion = promotion_letter(at(i));
  if (!pawn_move && promotion) promotion = 0;
  if (pawn_move) {
    // Only a pawn reaching the last rank promotes, and it must.
    const bool last = w ? to < 8 : to > 55;
    if (!last) promotion = 0;
    else if (!promotion) return 0;
  }

  move_word result = 0;
  if (from_sq >= 0) {
    if (pos->board[from_sq] != piece || pos->color[from_sq] != us) return 0;
    int cap = pos->board[to];
    if (pawn_move && cap == 0 && to == pos->ep_square && (from_sq & 7) != (to & 7)) cap = pawn;
    result = encode_move(from_sq, to, cap, promotion, piece);
  } else if (!pawn_move) {
    if (piece == 0) return 0;
    i32 cand[64];
    const int n = pos->attackers_of_type(piece, us, to, cand);
    int legal = 0;
    for (int k = 0; k < n; ++k) {
      const int f = cand[k];
      if (from_file >= 0 && (f & 7) != from_file) continue;
      if (from_rank >= 0 && (7 - (f >> 3)) != from_rank) continue;
      if (pos->color[to] == us) continue;
      const move_word m = encode_move(f, to, pos->board[to], 0, piece);
      if (generated_and_legal(pos, m)) {
        ++legal;
        result = m;
      }
    }
    return legal == 1 ? result : 0;
  } else if (capture_mark || from_file >= 0) {
    // Pawn capture.
    const bool ep_rank = w ? (to >> 3) == 2 : (to >> 3) == 5;
    if (pos->board[to] == 0 && ep_rank) {
      if (to != pos->ep_square) return 0;
      const int c1 = w ? to + 9 : to - 7;
      const int c2 = w ? to + 7 : to - 9;
      int f = -1;
      for (int c : {c1, c2})
        if (c >= 0 && c < 64 && (c & 7) == from_file && pos->board[c] == pawn && pos->color[c] == us) {
          f = c;
          break;
        }
      if (f < 0) return 0;
      result = encode_move(f, to, pawn, 0, pawn);
    } else {
      const int c1 = w ? to + 9 : to - 7;
      const int c2 = w ? to + 7 : to - 9;
      int f = -1;
      for (int c : {c1, c2})
        if (c >= 0 && c < 64 && (c & 7) == from_file && pos->board[c] == pawn && pos->color[c] == us) {
          f = c;
          break;
        }
      if (f < 0) return 0;
      result = encode_move(f, to, pos->board[to], promotion, pawn);
    }
  } else {
    // Pawn push, single or double.
    const int one = w ? to + 8 : to - 8;
    int f = -1;
    if (one >= 0 && one < 64 && pos->board[one] == pawn && pos->color[one] == us) {
      f = one;
    } else {
      const bool fourth = w ? (to >> 3) == 4 : (to >> 3) == 3;
      const int two = w ? to + 16 : to - 16;
      if (fourth && two >= 0 && two < 64 && pos->board[two] == pawn && pos->color[two] == us) f = two;
    }
    if (f < 0) return 0;
    result = encode_move(f, to, 0, promotion, pawn);
  }
  return generated_and_legal(pos, result) ? result : 0;
}

}  // namespace vesk::r200
