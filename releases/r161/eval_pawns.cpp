// The pawn term and the king term of release 1.61 (eval.h).
#include <cstdlib>

#include "core/tables.h"
#include "releases/r161/eval.h"
#include "releases/r161/hash_table.h"
#include "releases/r161_177/bitscan.h"

namespace vesk::r161 {

using namespace vesk::core;
using r161_177::first_bit;
using r161_177::last_bit;

namespace {

// Bit 0 is a8 and each rank takes eight bits, so shifting this left by f gives file f.
constexpr u64 file_a_mask = 0x0101010101010101ULL;
// Squares in front of the enemy's weak pawns that count as outposts:
// c5-f6 for White, c3-f4 for Black.
constexpr u64 white_outpost_box = 0x000000003C3C0000ULL;
constexpr u64 black_outpost_box = 0x00003C3C00000000ULL;
// The king's file and its neighbours, a-file in bit 0x80.
constexpr u8 near_files[8] = {0xC0, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x03};

constexpr u8 file_bit(int f) { return static_cast<u8>(0x80u >> f); }

// The files lo..hi and rows lo..hi, each cut to the board.
u64 files_between(int lo, int hi) {
  // Limits off the board give fewer files or none: (-1, -1) and (8, 8) are both empty. Callers can
  // therefore pass f - 1 and f + 1 for edge files without a test.
  u64 m = 0;
  for (int f = lo < 0 ? 0 : lo; f <= hi && f < 8; ++f) m |= file_a_mask << f;
  return m;
}
u64 rows_between(int lo, int hi) {
  u64 m = 0;
  for (int r = lo < 0 ? 0 : lo; r <= hi && r < 8; ++r) m |= 0xFFULL << (8 * r);
  return m;
}
// Leaves out the file itself; for the a-file this is the b-file alone.
u64 neighbour_files(int f) { return files_between(f - 1, f - 1) | files_between(f + 1, f + 1); }

// A pawn of colour c on sq; a square off the board holds none.
bool pawn_on(const position& p, int c, int sq) {
  // The range test lets callers look several ranks ahead freely. It does not catch a sideways step
  // that wraps, since h4 + 1 is a3, so callers test the file first.
  return sq >= 0 && sq < 64 && p.board[sq] == pawn && p.color[sq] == c;
}

// Returns the counter itself, so the increments of the pawn loops land directly in the published
// results. Files a to d are the queenside, e to h the kingside.
u8& wing_counter(pawn_results& r, int c, int file) {
  if (c == white) return file < 4 ? r.shelter_white_queenside : r.shelter_white_kingside;
  return file < 4 ? r.shelter_black_queenside : r.shelter_black_kingside;
}

// The shelter squares of the rank in front of the king (White rank 2,
// Black rank 7), with the amounts a missing pawn there and one missing in
// front of it add.
struct shelter_square {
  int file;
  bool kingside;
  int first, second;
};
// A bare wing costs 48 on the kingside and 42 on the queenside; the d and e files play no part.
// Together with at most four per pawn from the loops this stays well within a u8 counter.
constexpr shelter_square shelter_squares[6] = {{5, true, 12, 6},  {6, true, 10, 5},
                                               {7, true, 10, 5},  {0, false, 8, 4},
                                               {1, false, 10, 5}, {2, false, 10, 5}};

int king_steps_between(int a, int b) {
  const int dr = std::abs((a >> 3) - (b >> 3)), df = std::abs((a & 7) - (b & 7));
  return dr > df ? dr : df;
}

// The files of a set of squares, a-file in bit 0x80.
u8 files_of(u64 squares) {
  u8 files = 0;
  for (int f = 0; f < 8; ++f)
    if (squares & (file_a_mask << f)) files = static_cast<u8>(files | file_bit(f));
  return files;
}

// Four bits for each file, the a-file lowest: white pawns on a2 (row 6) and b3 (row 5) alone give
// 0x56. The no-pawn values 0 and 7 survive the round trip through unpack_rows.
u32 pack_rows(const std::int8_t rows[8]) {
  u32 packed = 0;
  for (int f = 0; f < 8; ++f) packed |= (static_cast<u32>(rows[f]) & 7u) << (4 * f);
  return packed;
}
void unpack_rows(u32 packed, std::int8_t rows[8]) {
  for (int f = 0; f < 8; ++f) rows[f] = static_cast<std::int8_t>((packed >> (4 * f)) & 7u);
}

}  // namespace

i32 eval_pawn_structure(const position& p) {
  // Fills the shared results as it scores, so the king and piece terms can use them afterwards.
  // The work goes in passes: reset, rearmost rows and file masks, White's pawns, Black's pawns,
  // then the shelter ranks.
  pawn_results& res = eval_vars.pawns;
  const int stage = eval_vars.stage.stage;
  const auto& wpst = eval_vars.stage.white_pst[r161_185::kind_pawn];
  const auto& bpst = eval_vars.stage.black_pst[r161_185::kind_pawn];
  i32 score = 0;

  // The counters below are added to and the masks only gain bits, so anything left from the
  // previous position would leak into this one.
  res.open_files = res.no_white_pawn_files = res.no_black_pawn_files = 0;
  res.shelter_white_kingside = res.shelter_white_queenside = 0;
  res.shelter_black_kingside = res.shelter_black_queenside = 0;
  res.white_passed = res.black_passed = res.isolated_pawns = res.backward_pawns = 0;
  // A white pawn cannot stand on row 0 nor a black one on row 7, which makes these values usable
  // as "no pawn on this file".
  for (int f = 0; f < 8; ++f) {
    res.white_rearmost_row[f] = 0;
    res.black_rearmost_row[f] = 7;
  }

  // The rearmost rows must be complete for all files before the scoring loops, which look at both
  // neighbouring files, including pawns they have not visited yet.
  for (u64 s = p.white_pawns; s;) {
    const int sq = first_bit(s);
    s &= clear_mask[sq];
    if ((sq >> 3) > res.white_rearmost_row[sq & 7]) res.white_rearmost_row[sq & 7] = static_cast<std::int8_t>(sq >> 3);
  }
  for (u64 s = p.black_pawns; s;) {
    const int sq = first_bit(s);
    s &= clear_mask[sq];
    if ((sq >> 3) < res.black_rearmost_row[sq & 7]) res.black_rearmost_row[sq & 7] = static_cast<std::int8_t>(sq >> 3);
  }
  for (int f = 0; f < 8; ++f) {
    const u64 file = file_a_mask << f;
    const bool no_white = !(p.white_pawns & file), no_black = !(p.black_pawns & file);
    // An open file has its bit in all three masks.
    if (no_white && no_black) res.open_files = static_cast<u8>(res.open_files | file_bit(f));
    if (no_white) res.no_white_pawn_files = static_cast<u8>(res.no_white_pawn_files | file_bit(f));
    if (no_black) res.no_black_pawn_files = static_cast<u8>(res.no_black_pawn_files | file_bit(f));
  }

  // White: ahead is toward row 0.
  u8 last_rank_passer_files = 0;
  // Squares come lowest first, so White's most advanced pawns are visited before the ones behind
  // them.
  for (u64 s = p.white_pawns; s;) {
    const int sq = first_bit(s);
    s &= clear_mask[sq];
    const int r = sq >> 3, f = sq & 7;
    u8& wing = wing_counter(res, white, f);
    bool candidate = true;
    score += wpst[sq];
    // Looking to the right alone counts each pair once. The right-hand pawn loses its candidate
    // mark further down, where its own row is part of the neighbour test. The file test stops
    // h-pawns from wrapping to the a-file.
    if (f != 7 && pawn_on(p, white, sq + 1)) {
      score += 2;
      candidate = false;
    }
    // One charge of 3 however many pawns stand ahead: with pawns on c2 and c4, c2 (square 50)
    // finds c4 at 50 - 16 and pays, while c4 finds nothing.
    if (sq > 24 && (pawn_on(p, white, sq - 8) || pawn_on(p, white, sq - 16) ||
                    pawn_on(p, white, sq - 24) || pawn_on(p, white, sq - 32))) {
      score -= 3;
      ++wing;
    }
    // Looks at its own row and up to three rows behind, where a neighbour could still support this
    // pawn.
    if (p.white_pawns & neighbour_files(f) & rows_between(r, r + 3)) candidate = false;
    // A file beyond the board counts as empty, so an a-pawn is isolated as soon as the b-file has
    // no white pawn.
    const bool left_empty = f == 0 || res.white_rearmost_row[f - 1] == 0;
    const bool right_empty = f == 7 || res.white_rearmost_row[f + 1] == 0;
    // Such a pawn has no neighbour to clear the candidate mark and also passes the backward test,
    // so it loses 10 + 8 + 4 = 22, adds 3 to its wing counter and appears in both masks.
    if (left_empty && right_empty) {
      score -= 10;
      res.isolated_pawns |= set_mask[sq];
      ++wing;
    }
    if (candidate) {
      score -= 8;
      ++wing;
      // Backward means that both neighbouring files have nothing level or behind. A pawn on c6
      // with one on b2 is too far from it to lose the candidate mark, yet is not backward, so it
      // pays 8 and not 12.
      if ((f == 0 || res.white_rearmost_row[f - 1] < r) && (f == 7 || res.white_rearmost_row[f + 1] < r)) {
        score -= 4;
        res.backward_pawns |= set_mask[sq];
        ++wing;
      }
    }
    // Checks three files over the pawn's own row and the next three; a black pawn farther ahead
    // does not stop it from counting as passed.
    if (!(p.black_pawns & files_between(f - 1, f + 1) & rows_between(r - 3, r))) {
      score += 11 * (6 - r) * stage;
      res.white_passed |= set_mask[sq];
      // Squares + 9 and + 7 are the two from which a white pawn protects this one. The stage
      // weights add up to 3, so up to stage 2 a protected passer gets 33 * (6 - r) altogether: on
      // rank 6 in stage 1, 44 + 88 = 132.
      if (stage <= 2 && ((f != 7 && pawn_on(p, white, sq + 9)) || (f != 0 && pawn_on(p, white, sq + 7))))
        score += 11 * (3 - stage) * (6 - r);
      if (stage >= 2 && r < 3) {
        // Here file f is bit f, unlike the published masks with the a-file in 0x80. The edge tests
        // avoid a negative shift. The later pawn of a neighbouring pair on ranks 6 and 7 collects
        // 200 in stage 2 or 400 in stage 3.
        if (last_rank_passer_files & ((f > 0 ? 1u << (f - 1) : 0u) | (f < 7 ? 1u << (f + 1) : 0u)))
          score += 200 * (stage - 1);
        last_rank_passer_files = static_cast<u8>(last_rank_passer_files | (1u << f));
      }
    }
  }

  // Black: ahead is toward row 7; every amount with the other sign.
  last_rank_passer_files = 0;
  for (u64 s = p.black_pawns; s;) {
    const int sq = first_bit(s);
    s &= clear_mask[sq];
    const int r = sq >> 3, f = sq & 7;
    u8& wing = wing_counter(res, black, f);
    bool candidate = true;
    score -= bpst[sq];
    if (f != 7 && pawn_on(p, black, sq + 1)) {
      score -= 2;
      candidate = false;
    }
    if (sq < 40 && (pawn_on(p, black, sq + 8) || pawn_on(p, black, sq + 16) ||
                    pawn_on(p, black, sq + 24) || pawn_on(p, black, sq + 32))) {
      score += 3;
      ++wing;
    }
    // Behind is toward row 0 for Black, so supporting neighbours are sought from r - 3 to r.
    if (p.black_pawns & neighbour_files(f) & rows_between(r - 3, r)) candidate = false;
    const bool left_empty = f == 0 || res.black_rearmost_row[f - 1] == 7;
    const bool right_empty = f == 7 || res.black_rearmost_row[f + 1] == 7;
    if (left_empty && right_empty) {
      score += 10;
      res.isolated_pawns |= set_mask[sq];
      ++wing;
    }
    if (candidate) {
      score += 8;
      ++wing;
      if ((f == 0 || res.black_rearmost_row[f - 1] > r) && (f == 7 || res.black_rearmost_row[f + 1] > r)) {
        score += 4;
        res.backward_pawns |= set_mask[sq];
        ++wing;
      }
    }
    if (!(p.white_pawns & files_between(f - 1, f + 1) & rows_between(r, r + 3))) {
      score -= 11 * (r - 1) * stage;
      res.black_passed |= set_mask[sq];
      // Squares - 7 and - 9 lie one row behind a black pawn and are where its protectors stand.
      if (stage <= 2 && ((f != 7 && pawn_on(p, black, sq - 7)) || (f != 0 && pawn_on(p, black, sq - 9))))
        score -= 11 * (3 - stage) * (r - 1);
      if (stage >= 2 && r > 4) {
        if (last_rank_passer_files & ((f > 0 ? 1u << (f - 1) : 0u) | (f < 7 ? 1u << (f + 1) : 0u)))
          score -= 200 * (stage - 1);
        last_rank_passer_files = static_cast<u8>(last_rank_passer_files | (1u << f));
      }
    }
  }

  if (stage <= 2) {
    // Both wings of both colours are counted wherever the kings are; eval_king_safety picks the
    // ones that apply. A pawn moved from f2 to f3 costs 12, one gone from both squares 18.
    for (const shelter_square& s : shelter_squares) {
      const int w = 48 + s.file, b = 8 + s.file;  // rank 2 and rank 7
      u8& wc = s.kingside ? res.shelter_white_kingside : res.shelter_white_queenside;
      u8& bc = s.kingside ? res.shelter_black_kingside : res.shelter_black_queenside;
      if (!pawn_on(p, white, w)) {
        wc = static_cast<u8>(wc + s.first);
        if (!pawn_on(p, white, w - 8)) wc = static_cast<u8>(wc + s.second);
      }
      if (!pawn_on(p, black, b)) {
        bc = static_cast<u8>(bc + s.first);
        if (!pawn_on(p, black, b + 8)) bc = static_cast<u8>(bc + s.second);
      }
    }
  }
  return score;
}

i32 eval_pawns(const position& p) {
  pawn_results& res = eval_vars.pawns;
  // Everything an early return might not set is cleared first. The cache holds no isolated or
  // backward masks, so after a hit these two stay 0 and cannot be relied on.
  res.white_passed = res.black_passed = 0;
  res.isolated_pawns = res.backward_pawns = 0;
  res.white_outposts = res.black_outposts = 0;
  for (int f = 0; f < 8; ++f) {
    res.white_rearmost_row[f] = 0;
    res.black_rearmost_row[f] = 7;
  }
  // Without pawns there are no outposts and the structure pass is run directly, bypassing the
  // cache.
  if (!(p.white_pawns | p.black_pawns)) return eval_pawn_structure(p);

  pawn_hash_entry* cell = nullptr;
  const hash_table& tables = hash_tables;
  pawn_hash_entry* table = tables.pawn_table[p.side == white ? 1 : 0];
  // The cache is used only when both tables exist. The masked low half of the key picks the cell,
  // and comparing both halves then rejects another structure that shares it.
  if (table && tables.pawn_table[0] && tables.pawn_table[1])
    cell = &table[static_cast<u32>(p.pawn_key) & tables.pawn_mask];
  const u32 key_low = static_cast<u32>(p.pawn_key), key_high = static_cast<u32>(p.pawn_key >> 32);
  if (cell && cell->key_low == key_low && cell->key_high == key_high) {
    res.shelter_white_kingside = cell->shelter[0];
    res.shelter_white_queenside = cell->shelter[1];
    res.shelter_black_kingside = cell->shelter[2];
    res.shelter_black_queenside = cell->shelter[3];
    res.open_files = cell->open_files;
    res.no_white_pawn_files = cell->no_white_pawn_files;
    res.no_black_pawn_files = cell->no_black_pawn_files;
    unpack_rows(cell->white_rearmost_rows, res.white_rearmost_row);
    unpack_rows(cell->black_rearmost_rows, res.black_rearmost_row);
    res.white_passed = cell->passed_pawns[0];
    res.black_passed = cell->passed_pawns[1];
    res.white_outposts = cell->outposts[0];
    res.black_outposts = cell->outposts[1];
    return cell->score;
  }

  const i32 score = eval_pawn_structure(p);
  const u64 weak = res.isolated_pawns | res.backward_pawns;
  // Removing White's own pawns from the weak set leaves Black's, and a shift by 8 gives the square
  // in front of each: a weak pawn on d7 makes d6 an outpost for White. Black's squares come from
  // the opposite shift.
  res.white_outposts = ((weak & ~p.white_pawns) << 8) & white_outpost_box;
  res.black_outposts = ((weak & ~p.black_pawns) >> 8) & black_outpost_box;
  if (cell) {
    cell->key_low = key_low;
    cell->key_high = key_high;
    // The cell holds 16 bits, so a score has to fit that range for a later hit to return the same
    // value as this call.
    cell->score = static_cast<i16>(score);
    cell->white_rearmost_rows = pack_rows(res.white_rearmost_row);
    cell->black_rearmost_rows = pack_rows(res.black_rearmost_row);
    cell->shelter[0] = res.shelter_white_kingside;
    cell->shelter[1] = res.shelter_white_queenside;
    cell->shelter[2] = res.shelter_black_kingside;
    cell->shelter[3] = res.shelter_black_queenside;
    cell->open_files = res.open_files;
    cell->no_white_pawn_files = res.no_white_pawn_files;
    cell->no_black_pawn_files = res.no_black_pawn_files;
    cell->passed_pawns[0] = res.white_passed;
    cell->passed_pawns[1] = res.black_passed;
    cell->outposts[0] = res.white_outposts;
    cell->outposts[1] = res.black_outposts;
  }
  return score;
}

i32 eval_king_safety(const position& p) {
  // These must come from eval_pawns for this position, whether computed or restored from its
  // cache.
  const pawn_results& res = eval_vars.pawns;
  const int stage = eval_vars.stage.stage;
  const int wk = p.king_square[white], bk = p.king_square[black];
  i32 score = eval_vars.stage.white_pst[r161_185::kind_king][wk] -
              eval_vars.stage.black_pst[r161_185::kind_king][bk];
  // From stage 2 on the table value is all that counts, so shelter and attacks no longer matter.
  if (stage >= 2) return score;

  const bool white_castled = p.has_castled[white] != 0, black_castled = p.has_castled[black] != 0;
  if (!white_castled) {
    score -= 10;
    // In stage 0 a king that has lost its rights without castling pays 30 in all.
    if (stage == 0 && !(p.castle_rights & castle_rights_of(white))) score -= 20;
  }
  // A king that has not castled is charged for both wings, a castled one for the wing it stands
  // on: after castling to g1 the queenside counter is ignored.
  if (!(white_castled && (wk & 7) < 4)) score -= res.shelter_white_kingside;
  if (!(white_castled && (wk & 7) >= 4)) score -= res.shelter_white_queenside;
  if (!black_castled) {
    score += 10;
    if (stage == 0 && !(p.castle_rights & castle_rights_of(black))) score += 20;
  }
  if (!(black_castled && (bk & 7) < 4)) score += res.shelter_black_kingside;
  if (!(black_castled && (bk & 7) >= 4)) score += res.shelter_black_queenside;

  // The white king is threatened by Black's rooks and queens on near files
  // without a black pawn, or by Black's queen nearest a8 within two king
  // steps; then every attack on a square next to it counts.  The same for
  // the black king.
  bool threat = (files_of(p.black_rooks | p.black_queens) & near_files[wk & 7] &
                 (res.open_files | res.no_black_pawn_files)) != 0;
  // The test for a queen comes first because first_bit needs a non-empty set.
  if (!threat && p.black_queens) threat = king_steps_between(first_bit(p.black_queens), wk) < 3;
  if (threat)
    for (u64 around = king_attacks[wk]; around;) {
      const int sq = first_bit(around);
      around &= clear_mask[sq];
      // Each attacker counts again for every neighbouring square it hits: two squares attacked
      // twice each cost 15 * 4 = 60.
      score -= 15 * p.count_attackers(sq, black);
    }

  // The flag is computed afresh for the black king, and the attacks then count in White's favour.
  threat = (files_of(p.white_rooks | p.white_queens) & near_files[bk & 7] &
            (res.open_files | res.no_white_pawn_files)) != 0;
  if (!threat && p.white_queens) threat = king_steps_between(first_bit(p.white_queens), bk) < 3;
  if (threat)
    for (u64 around = king_attacks[bk]; around;) {
      const int sq = first_bit(around);
      around &= clear_mask[sq];
      score += 15 * p.count_attackers(sq, white);
    }
  return score;
}

}  // namespace vesk::r161
