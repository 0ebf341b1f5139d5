// Move text of releases 1.73 to 1.85: coordinate text in (chess::play),
// SAN out (move_to_san) and in (san_to_move), and the SAN shape test.
// Written over an engine object with a position, a move stack and the
// legal-move list (shell_engine), and over the release's description
// (binding<P>: its move word and its play rules).
//
// The coordinate writer and the castling reader of the 1.77-1.94a word are
// 1.94a's (releases/r161_194a/notation.h); the SAN reading rules are those of
// core::read_san.  Every reader answers only with a move the release's
// generators produce for the side to move and its make_move takes.
#pragma once
#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/san.h"
#include "platform/output.h"
#include "releases/r161_185/movegen.h"
#include "releases/r161_185/release_rules.h"
#include "releases/r161_194a/notation.h"

namespace vesk::r161_185 {

// The coordinate text of a move in a buffer of 16 characters that the next
// call overwrites.  A promotion piece other than 0 or 2..5 prints "move2str"
// and the text stops after the squares.  W reads the release's move word.
const char* move2str_of(int from, int to, int promotion);
template <class W>
const char* move2str(u32 m) {
  return move2str_of(W::from(m), W::to(m), W::promotion(m));
}

// Whether the text can begin a SAN move: "O-"; B, K, N, Q or R followed by a
// file letter, a rank digit or 'x'; a file letter followed by 'x' or a rank
// digit.
inline bool is_san_token(const char* t) {
  if (!t || !t[0]) return false;
  const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
  const auto rank = [](char c) { return c >= '1' && c <= '8'; };
  if (t[0] == 'O' && t[1] == '-') return true;
  if (std::strchr("BKNQR", t[0])) return file(t[1]) || rank(t[1]) || t[1] == 'x';
  if (file(t[0])) return t[1] == 'x' || rank(t[1]);
  return false;
}

// Room a SAN text needs with its terminator ("Qa1xb2#", "exd8=Q+").
inline constexpr int san_text_size = 16;

namespace text_detail {

// The promotion piece a letter names (either case), none for no letter, -1
// for another character.
inline int promotion_of_letter(char c) {
  switch (c) {
    case 'B': case 'b': return core::bishop;
    case 'N': case 'n': return core::knight;
    case 'Q': case 'q': return core::queen;
    case 'R': case 'r': return core::rook;
    default: return -1;
  }
}

// Generates the moves of the side to move at ply 0 of the stack, emptied
// first; the number generated.
template <class P>
int generate_at_root(move_stack& st, P& p) {
  st.reset_stack();
  return binding<P>::all(&st, &p, static_cast<int>(p.side), 0);
}

// The generated move of the side to move with these squares and promotion
// that make_move takes, or 0; the position is left as it was.  A stack of
// its own holds the list, so the engine's lists stay as they are.
template <class P>
u32 generated_legal_move(P& p, int from, int to, int promotion) {
  using W = typename binding<P>::word;
  move_stack st(r161_194a::max_moves);
  generate_at_root(st, p);
  for (int i = st.first(0); i < st.last(0); ++i) {
    const u32 m = st.moves[i].move;
    if (W::from(m) != from || W::to(m) != to || W::promotion(m) != promotion) continue;
    if (!p.make_move(m)) continue;
    p.unmake_move();
    return m;
  }
  return 0;
}

}  // namespace text_detail

// chess::play: the legal move the coordinate text names, made on the
// engine's position, or 0 (the position then as it was).
template <class E>
u32 play_text(E& e, const char* text) {
  using P = std::remove_pointer_t<decltype(e.pos)>;
  using W = typename binding<P>::word;
  constexpr const play_rules& r = binding<P>::rules.play;
  if (!text) return 0;
  const std::size_t len = std::strlen(text);
  int letter = core::none;
  if (len > 4) {
    letter = text_detail::promotion_of_letter(text[4]);
    if (letter < 0) {
      platform::write_out(r.illegal_promotion);
      return 0;
    }
  }
  const int from = len >= 4 ? core::square_from_text(text[0], text[1]) : -1;
  const int to = len >= 4 ? core::square_from_text(text[2], text[3]) : -1;
  if (from < 0 || to < 0) {
    if constexpr (r.outside_board != nullptr) {
      platform::write_out(r.outside_board);
      platform::write_out(std::string("move = ") + text + "\n");
    }
    return 0;
  }
  P& p = *e.pos;
  p.search_ply = 0;
  text_detail::generate_at_root(*e.stack, p);
  const move_stack& st = *e.stack;
  for (int i = st.first(0); i < st.last(0); ++i) {
    const u32 m = st.moves[i].move;
    if (W::from(m) != from || W::to(m) != to) continue;
    const int promotion = W::promotion(m);
    if (promotion != core::none) {
      if constexpr (r.bare_promotion != nullptr) {
        if (letter == core::none) {
          platform::write_out(r.bare_promotion);
          return 0;
        }
      }
      if (letter != core::none && promotion != letter) continue;
    } else if (letter != core::none && !r.letter_ignored_on_plain_move) {
      continue;
    }
    if (p.make_move(m)) return m;
    break;
  }
  platform::write_out(r.illegal_move);
  return 0;
}

// The SAN of a move legal in the position, with "+" or "#" when it checks
// or mates; "(null)" for move 0 or a from-square without a piece of the side
// to move.  The check test makes the move, lists the reply's legal moves at
// ply 0 of the engine's stack (collect_legal_moves) and takes it back; the
// stack is left empty.
template <class E, class P>
std::string san_text(E& e, P& p, u32 m) {
  using W = typename binding<P>::word;
  static constexpr char piece_letter[] = " PNBRQK";
  const int from = W::from(m), to = W::to(m);
  const int us = static_cast<int>(p.side);
  if (m == 0 || p.color[from] != us || !core::is_piece(p.board[from])) return "(null)";
  const int piece = p.board[from];
  std::string s;
  if (W::castle(m)) {
    if ((to & 7) == 6) s = "O-O";
    else if ((to & 7) == 2) s = "O-O-O";
    else return "(null)";
  } else if (piece == core::pawn) {
    if (W::capture(m)) {
      s += static_cast<char>('a' + (from & 7));
      s += 'x';
    }
    s += core::square_names[to];
    const int promotion = W::promotion(m);
    if (core::is_piece(promotion)) {
      s += '=';
      s += piece_letter[promotion];
    }
  } else {
    s += piece_letter[piece];
    core::i32 others[64];
    const int n = p.attackers_of_type(piece, us, to, others);
    if (n >= 2) {
      bool same_file = false, same_rank = false;
      for (int k = 0; k < n && k < 64; ++k) {
        if (others[k] == from) continue;
        same_file |= (others[k] & 7) == (from & 7);
        same_rank |= (others[k] >> 3) == (from >> 3);
      }
      if (!same_file) {
        s += static_cast<char>('a' + (from & 7));
      } else if (!same_rank) {
        s += static_cast<char>('8' - (from >> 3));
      } else {
        s += core::square_names[from];
      }
    }
    if (W::capture(m)) s += 'x';
    s += core::square_names[to];
  }
  if (p.make_move(m)) {
    if (p.attacked(p.king_square[p.side], static_cast<int>(p.xside))) {
      text_detail::generate_at_root(*e.stack, p);
      s += e.collect_legal_moves(&p, 0) > 0 ? '+' : '#';
    }
    p.unmake_move();
  }
  e.stack->reset_stack();
  return s;
}

// The move the SAN text names in the position: a move the generators
// produce there and make_move takes, or 0.  Castling may be written with
// zeros and in lower case (0-0-0, o-o) and with a check mark (O-O+).  The
// position is left as it was.
template <class P>
u32 san_move(P& p, const char* text) {
  using W = typename binding<P>::word;
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  std::string t(text);
  if (!t.empty() && t[0] == '0') t[0] = 'O';
  const auto accept = [&p](u32 m) {
    return text_detail::generated_legal_move(p, W::from(m), W::to(m), W::promotion(m)) != 0;
  };
  const u32 m = core::read_san(
      p, t.c_str(), accept,
      [](u32 from, u32 to, u32 captured, u32 promotion, u32 piece, u32 flags) {
        return W::encode(from, to, captured, promotion, piece, flags);
      },
      [](const char* c, u32 side) { return W::castling(c, side); });
  if (!m) return 0;
  return text_detail::generated_legal_move(p, W::from(m), W::to(m), W::promotion(m));
}

}  // namespace vesk::r161_185
