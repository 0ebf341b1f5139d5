// Material table and endgame classification.
//
// vesk::core::basic_win_table is the descriptor and entry storage that 2.00
// and 1.94a share (init, alloc, clear, find, store); each release keeps its
// own process-wide instance.  classify_material_of is the 2.00 recognizer,
// written over any position record with the 2.00 field names; 1.94a has its
// own verdicts and statistics, built on the same storage.
#pragma once
#include <cstdlib>

#include "core/bits.h"
#include "core/core_types.h"

namespace vesk::core {

// Verdicts of the recognizer.
inline constexpr i32 win_drawish = 0;
inline constexpr i32 win_white = 1;
inline constexpr i32 win_black = 2;
inline constexpr i32 win_unknown = 3;
inline constexpr i32 win_empty = 4;

struct win_table_entry {
  u32 material_check;  // high 32 bits of material_key
  i32 win_class;       // 0 drawish, 1 White can win, 2 Black can win, 3 unknown, 4 empty
  u8 draw_flag;        // class 0: dead draw; class 3: drawish balance
};

struct win_verdict {
  i32 win_class = win_unknown;
  bool draw_flag = false;
};

class basic_win_table {
 public:
  constexpr basic_win_table() = default;
  ~basic_win_table() { std::free(entries); }
  basic_win_table(const basic_win_table&) = delete;
  basic_win_table& operator=(const basic_win_table&) = delete;

  // No table: pointer, size and mask 0 (an earlier table is released).
  void init() {
    std::free(entries);
    entries = nullptr;
    size = 0;
    mask = 0;
  }
  // n entries (a power of two), all empty.  false when allocation failed
  // (the descriptor then says "no table").
  bool alloc(u32 n) {
    init();
    if (n == 0) return false;
    entries = static_cast<win_table_entry*>(std::calloc(n, sizeof(win_table_entry)));
    if (!entries) return false;
    size = n;
    mask = n - 1;
    clear();
    return true;
  }
  // Every entry zero with class 4 (empty).
  void clear() {
    for (u32 i = 0; i < size; ++i) entries[i] = win_table_entry{0, win_empty, 0};
  }
  bool allocated() const { return entries != nullptr; }

  // The entry of a material key: entries[key low word AND mask]; nullptr without a table.
  win_table_entry* slot(u64 material_key) const {
    return entries ? &entries[static_cast<u32>(material_key) & mask] : nullptr;
  }
  // A hit: the check word equals the key's high word and the entry is not
  // empty (an empty entry, class 4, is a miss whatever its check word).
  static bool matches(const win_table_entry* e, u64 material_key) {
    return e->win_class != win_empty && e->material_check == static_cast<u32>(material_key >> 32);
  }
  static void write(win_table_entry* e, u64 material_key, win_verdict v) {
    e->material_check = static_cast<u32>(material_key >> 32);
    e->win_class = v.win_class;
    e->draw_flag = v.draw_flag ? 1 : 0;
  }

  // The cached verdict, or classify(): written into the entry and returned.
  template <class Classify>
  win_verdict probe(u64 material_key, Classify&& classify) {
    win_table_entry* e = slot(material_key);
    if (e && matches(e, material_key)) return {e->win_class, e->draw_flag != 0};
    const win_verdict v = classify();
    if (e) write(e, material_key, v);
    return v;
  }

  win_table_entry* entries = nullptr;
  u32 size = 0;
  u32 mask = 0;
};

// The 2.00 recognizer over a position record P with the 2.00
// bitboard names and material_evaluation[2] ([0] Black); phase as the caller
// has it (0, 1 or 2).
template <class P>
win_verdict classify_material_of(const P& p, int phase) {
  win_verdict v;  // class 3, no flag
  if (phase != 2) return v;

  const int wp = pop_count(p.white_pawns), bp = pop_count(p.black_pawns);
  const int wn = pop_count(p.white_knights), wb = pop_count(p.white_bishops);
  const int wr = pop_count(p.white_rooks), wq = pop_count(p.white_queens);
  const int bn = pop_count(p.black_knights), bb = pop_count(p.black_bishops);
  const int br = pop_count(p.black_rooks), bq = pop_count(p.black_queens);
  const int w_minor = wn + wb, b_minor = bn + bb;
  const int w_major = wr + wq, b_major = br + bq;

  auto flag = [] { return win_verdict{win_unknown, true}; };
  auto verdict = [](i32 c, bool f = false) { return win_verdict{c, f}; };

  if (wp + bp > 0) {
    if (wp + bp != 1) return v;
    // A side's pieces: bare king, one minor piece, one rook (no queen).
    const bool w_none = w_minor + w_major == 0, b_none = b_minor + b_major == 0;
    const bool w_one_minor = w_minor == 1 && w_major == 0;
    const bool b_one_minor = b_minor == 1 && b_major == 0;
    const bool w_one_rook = wr == 1 && wq == 0 && w_minor == 0;
    const bool b_one_rook = br == 1 && bq == 0 && b_minor == 0;
    if (wp == 1) {
      if (w_none && b_one_minor) return flag();
      if (w_one_minor && b_none) return verdict(win_white);
      if (w_one_minor && b_one_minor) return flag();
      if (w_one_minor && b_one_rook) return flag();
      if (w_one_rook && b_one_minor) return flag();
      return v;
    }
    if (b_none && w_one_minor) return flag();
    if (w_none && b_one_minor) return verdict(win_black);
    if (b_one_minor && w_one_minor) return flag();
    if (b_one_minor && w_one_rook) return flag();
    if (b_one_rook && w_one_minor) return flag();
    return v;
  }

  // Without pawns.
  if (w_major + b_major == 0) {
    if (w_minor + b_minor == 0) return verdict(win_drawish, true);
    const i32 d = p.material_evaluation[white] - p.material_evaluation[black];
    if (d >= 650) return verdict(win_white);
    if (d <= -650) return verdict(win_black);
    return verdict(win_drawish, true);
  }
  if (w_minor + b_minor == 0) {
    if (w_major + b_major == 2 && ((wq == 1 && bq == 1) || (wr == 1 && br == 1))) return flag();
    return v;
  }

  // Major and minor pieces on the board.
  const bool w_rook_only_major = w_major == 1 && wr == 1;
  if (w_rook_only_major && w_minor == 1 && wn == 1) {
    if (b_major != 1) return v;
    if (br == 1 && b_minor <= 1) return flag();
  } else if (w_rook_only_major && w_minor == 1 && wb == 1) {
    if (b_major != 1) return v;
    if (br == 1) {
      if (b_minor == 0) return v;
      if (b_minor == 1) return flag();
    }
  } else {
    if (b_major != 1) return v;
  }
  // Black keeps one major piece here; only a rook with one minor piece
  // beside it is told apart further.
  if (!(br == 1 && b_major == 1 && b_minor == 1)) return v;
  if (bn == 1) {
    if (w_rook_only_major && w_minor <= 1) return flag();
    return v;
  }
  // Black's minor piece is a bishop.
  if (w_rook_only_major) {
    if (w_minor == 0) return verdict(win_black);
    if (w_minor == 1) return flag();
  }
  return v;
}

}  // namespace vesk::core
