// Endgame bitbases through the outside library egbbdll.dll, loaded at run
// time from the bitbase directory.  Without the library the engine plays on
// without bitbases.
//
// Library conventions: squares a1 = 0 .. h8 = 63 (engine square XOR 56);
// side to move 0 White, 1 Black; piece codes White queen 2, rook 3,
// bishop 4, knight 5, pawn 6, Black 8 .. 12 in the same order, 0 for an
// empty slot; 99999 answers "not in the bitbases".
#pragma once
#include <string>
#include <vector>

#include "core/bits.h"

namespace vesk::core {

// The library's two entry points.
using load_egbb_fn = void (*)(char* directory, int cache_bytes, int load_option);
using probe_egbb_fn = int (*)(int side, int white_king, int black_king, int piece1, int square1,
                              int piece2, int square2, int piece3, int square3);

inline constexpr int egbb_not_found = 99999;
inline constexpr int egbb_cache_bytes = 16777216;
inline constexpr int egbb_max_pieces = 3;  // besides the kings

// One loaded bitbase library.
struct egbb_binding {
  void* library = nullptr;
  probe_egbb_fn probe = nullptr;
  // The directory text handed to the library (kept while it is loaded).
  std::vector<char> directory_text;

  // Loads directory + "egbbdll.dll" (the directory text ends with its
  // separator), first freeing a library loaded before, binds both entry
  // points and hands the directory, the cache size and load option 1 to
  // load_egbb_5men.  On failure (no library, or an entry point missing)
  // writes "EgbbProbe not Loaded!" and answers false.
  bool load(const std::string& directory, int cache_bytes);
  // Frees the library.
  void release();
};

// The library's code for an engine piece (pawn 1 .. queen 5) of a colour
// (1 White); 0 for anything else.
inline int egbb_piece_code(int piece, int color) {
  if (piece < 1 || piece > 5) return 0;
  return (7 - piece) + (color == 1 ? 0 : 6);
}

// Asks the library for the score of p for the side to move.  False when
// nothing is loaded, when p has more than three men besides the kings, or
// when the library does not know the position.  Pieces are handed over in
// board order, a8 first.
template <class P>
inline bool probe_bitbases(const egbb_binding& b, const P& p, int* score) {
  if (b.probe == nullptr) return false;
  int kings[2] = {-1, -1};  // [0] Black, [1] White, library squares
  int codes[egbb_max_pieces] = {0, 0, 0};
  int squares[egbb_max_pieces] = {0, 0, 0};
  int n = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    if (piece == 0) continue;
    const int color = p.color[sq] == 1 ? 1 : 0;
    if (piece == 6) {
      kings[color] = sq ^ 56;
      continue;
    }
    if (n == egbb_max_pieces) return false;
    codes[n] = egbb_piece_code(piece, color);
    squares[n] = sq ^ 56;
    ++n;
  }
  if (kings[0] < 0 || kings[1] < 0) return false;
  // The engine codes White as 1, the library as 0: the library's side to
  // move is the engine's xside.
  const int answer = b.probe(static_cast<int>(p.xside), kings[1], kings[0], codes[0], squares[0],
                             codes[1], squares[1], codes[2], squares[2]);
  if (answer == egbb_not_found) return false;
  if (score) *score = answer;
  return true;
}

// The bitbase state of a release: the library, and the flag its lazy
// initialisation sets from the loader's answer (the search probes only
// while it is set).
struct egbb_state {
  u8 egbb_loaded = 0;
  egbb_binding binding;

  // Frees the library and clears the flag (program-start state).
  void reset() {
    binding.release();
    egbb_loaded = 0;
  }
};

}  // namespace vesk::core
