// Helpers of the colour-mirror tests of the evaluations (every release).
#pragma once
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/attacks.h"
#include "core/tables.h"
#include "core/eval_terms.h"
#include "core/pawns.h"

namespace vesk::testing {

// The colour-mirrored FEN: ranks in reverse order with the case of every
// piece swapped, the other side to move, castling rights of the other colour,
// the en-passant square on the mirrored rank; the counters are kept.
inline std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string board, side, castling, ep, rest, word;
  in >> board >> side >> castling >> ep;
  while (in >> word) rest += " " + word;
  std::vector<std::string> ranks;
  std::string rank;
  for (char c : board) {
    if (c == '/') {
      ranks.push_back(rank);
      rank.clear();
    } else {
      rank += c;
    }
  }
  ranks.push_back(rank);
  std::string out;
  for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
    if (!out.empty()) out += '/';
    for (char c : *it)
      out += std::isupper(static_cast<unsigned char>(c))   ? static_cast<char>(std::tolower(c))
             : std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c))
                                                           : c;
  }
  std::string rights;
  if (castling == "-") {
    rights = "-";
  } else {
    for (char c : std::string("KQkq")) {
      const char other = std::isupper(static_cast<unsigned char>(c))
                             ? static_cast<char>(std::tolower(c))
                             : static_cast<char>(std::toupper(c));
      if (castling.find(other) != std::string::npos) rights += c;
    }
  }
  std::string square = ep;
  if (ep.size() == 2) square[1] = static_cast<char>('1' + ('8' - ep[1]));
  return out + (side == "w" ? " b " : " w ") + rights + " " + square + rest;
}

// The attack part of the king term (rooks and queens of `attacker` against
// the other king, `weight` per attack), with the pieces visited in board
// order (a8 first) or starting from the attacker's own back rank.  For Black
// both orders are the same; for White the second makes the term
// colour-symmetric.
template <class P>
core::i32 king_attack_in_order(const P& p, const core::pawn_info_record& info, int attacker,
                               bool from_own_back_rank, core::i32 weight) {
  const int k = p.king_square[attacker ^ 1];
  const core::u8 zone = core::king_zone_files(k);
  const core::u8 open = static_cast<core::u8>(info.open_files | info.half_open_files[attacker]);
  core::u64 set = attacker == core::white ? (p.white_rooks | p.white_queens)
                                          : (p.black_rooks | p.black_queens);
  std::vector<int> squares;
  while (set) squares.push_back(core::pop_lsb(&set));
  if (from_own_back_rank && attacker == core::white)
    std::sort(squares.begin(), squares.end(), [](int a, int b) { return (a ^ 56) < (b ^ 56); });
  core::u8 files = 0;
  core::i32 total = 0;
  for (int s : squares) {
    files = static_cast<core::u8>(files | (1u << (s & 7)));
    if ((files & open & zone) == 0 && core::king_distance(s, k) >= 3) continue;
    for (core::u64 around = core::king_attacks[k]; around;)
      total += weight * core::count_attackers_of(p, core::pop_lsb(&around), attacker);
  }
  return total;
}

}  // namespace vesk::testing
