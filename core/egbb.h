// Endgame bitbases through the outside library egbbdll.dll, loaded at run
// time from the bitbase directory.  Without the library the engine plays on
// without bitbases.
//
// The library has two interfaces, and each release binds one:
//   - five men (2.00, 1.94a): load_egbb_5men(directory, cache bytes, load
//     option) and probe_egbb_5men(side, white king, black king, piece 1,
//     square 1, piece 2, square 2, piece 3, square 3); a failed load says
//     "EgbbProbe not Loaded!";
//   - two pieces (1.73 to 1.85): load_egbb(directory) and probe_egbb(side,
//     white king, black king, piece 1, square 1, piece 2, square 2); the
//     load says "egbb loaded" or "egbb not loaded".
// Library conventions, the same in both: squares a1 = 0 .. h8 = 63 (engine
// square XOR 56); side to move 0 White, 1 Black; piece codes White queen
// 2, rook 3, bishop 4, knight 5, pawn 6, Black 8 .. 12 in the same order, 0
// for an empty slot; 99999 answers "not in the bitbases".
#pragma once
#include <string>
#include <vector>

#include "core/bits.h"
#include "core/core_types.h"

namespace vesk::core {

// The entry points of the two interfaces.
using load_egbb_5men_fn = void (*)(char* directory, int cache_bytes, int load_option);
using probe_egbb_5men_fn = int (*)(int side, int white_king, int black_king, int piece1,
                                   int square1, int piece2, int square2, int piece3, int square3);
using load_egbb_fn = void (*)(char* directory);
using probe_egbb_fn = int (*)(int side, int white_king, int black_king, int piece1, int square1,
                              int piece2, int square2);

enum class egbb_interface { five_men, two_pieces };

inline constexpr int egbb_not_found = 99999;
inline constexpr int egbb_cache_bytes = 16777216;
// Men besides the kings a probe hands over: three (five men), two (two pieces).
inline constexpr int egbb_max_pieces = 3;
inline constexpr int egbb_pieces_of(egbb_interface form) {
  return form == egbb_interface::five_men ? 3 : 2;
}

// The men of one probe in the library's coding.
struct egbb_men {
  int side = 0;
  int white_king = 0;
  int black_king = 0;
  int code[egbb_max_pieces] = {0, 0, 0};    // 0 in the slots after count
  int square[egbb_max_pieces] = {0, 0, 0};  // 0 in the slots after count
  int count = 0;
};

// One loaded bitbase library.
struct egbb_binding {
  void* library = nullptr;
  egbb_interface form = egbb_interface::five_men;
  void* probe_entry = nullptr;  // the form's probe entry point
  // The directory text handed to the library (kept while it is loaded).
  std::vector<char> directory_text;

  // Loads directory + "egbbdll.dll" (the directory text ends with its
  // separator; a Windows path is mapped), first freeing a library loaded
  // before, and binds the form's two entry points.  Then hands the
  // directory to the load entry: for five men with the cache size and
  // load option 1; for two pieces alone, followed by "egbb loaded".  On
  // failure (no library, or an entry point missing) writes the form's
  // message ("EgbbProbe not Loaded!", "egbb not loaded") and answers false.
  bool load(const std::string& directory, egbb_interface form,
            int cache_bytes = egbb_cache_bytes);
  bool loaded() const { return probe_entry != nullptr; }
  // The library's answer for the men (at most egbb_pieces_of(form) of
  // them); egbb_not_found while nothing is bound.
  int probe(const egbb_men& men) const;
  // Frees the library.
  void release();
};

// The library's code for an engine piece (pawn 1 .. queen 5) of a colour
// (1 White); 0 for anything else.
inline int egbb_piece_code(int piece, int color) {
  if (piece < pawn || piece > queen) return 0;
  return (7 - piece) + (color == white ? 0 : 6);
}

// Codes p for a probe: the side to move (the engine codes White as 1, the
// library as 0, so it is p's xside), the two kings' squares, then every
// other man in board order from a8 as its library code and square.  False
// when p lacks a king or has more than max_pieces men besides the kings.
// Every release's probe goes through it.
template <class P>
bool code_egbb_men(const P& p, int max_pieces, egbb_men* out) {
  egbb_men men;
  int kings[2] = {-1, -1};  // [0] Black, [1] White, library squares
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = p.board[sq];
    if (piece == none) continue;
    const int color = p.color[sq] == white ? white : black;
    if (piece == king) {
      kings[color] = sq ^ 56;
      continue;
    }
    if (men.count == max_pieces || men.count == egbb_max_pieces) return false;
    men.code[men.count] = egbb_piece_code(piece, color);
    men.square[men.count] = sq ^ 56;
    ++men.count;
  }
  if (kings[black] < 0 || kings[white] < 0) return false;
  men.side = static_cast<int>(p.xside);
  men.white_king = kings[white];
  men.black_king = kings[black];
  *out = men;
  return true;
}

// Asks the library for the score of p for the side to move.  False when
// nothing is loaded, when p has more men besides the kings than the bound
// interface takes, or when the library does not know the position.
template <class P>
bool probe_bitbases(const egbb_binding& b, const P& p, int* score) {
  if (!b.loaded()) return false;
  egbb_men men;
  if (!code_egbb_men(p, egbb_pieces_of(b.form), &men)) return false;
  const int answer = b.probe(men);
  if (answer == egbb_not_found) return false;
  if (score) *score = answer;
  return true;
}

// The bitbase state of a release: the library, and the flag the search
// reads (it probes only while the flag is set).  2.00 and 1.94a set the
// flag in their lazy initialisation from the loader's answer; 1.73 to 1.85
// bind through load_two_pieces at start-up.
struct egbb_state {
  u8 egbb_loaded = 0;
  egbb_binding binding;

  // The loader of 1.73 to 1.85: binds the two-piece interface of the
  // directory's library and sets the flag from the result.
  void load_two_pieces(const std::string& directory) {
    egbb_loaded = binding.load(directory, egbb_interface::two_pieces) ? 1 : 0;
  }
  // Frees the library and clears the flag (program-start state).
  void reset() {
    binding.release();
    egbb_loaded = 0;
  }
};

}  // namespace vesk::core
