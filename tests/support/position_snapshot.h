// What a position record of 1.61 to 1.85 holds, field by field, for
// comparing a position before and after a make or unmake: every field of
// the record but the undo history, of which the record of the last move
// made is compared (field by field: the padding of a record holds nothing).
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "releases/r161/position.h"
#include "releases/r161_185/position.h"
#include "releases/r161_185/position_shared.h"

namespace vesk::testing {

struct field_span {
  const char* name;
  std::size_t offset, size;
};

// The fields of a record of type P by name, with their place in it.
template <class P>
const std::vector<field_span>& field_spans() {
  static const std::vector<field_span> spans = [] {
    const auto p = std::make_unique<P>();
    const auto* base = reinterpret_cast<const unsigned char*>(p.get());
    std::vector<field_span> out;
    const auto add = [&](const char* name, const auto& field) {
      const auto at = reinterpret_cast<const unsigned char*>(&field) - base;
      out.push_back({name, static_cast<std::size_t>(at), sizeof field});
    };
#define VESK_FIELD(f) add(#f, p->f);
    VESK_FIELD(board)
    VESK_FIELD(color) VESK_FIELD(king_square) VESK_FIELD(search_ply) VESK_FIELD(ply) VESK_FIELD(
        fifty) VESK_FIELD(side) VESK_FIELD(xside) VESK_FIELD(castle_rights) VESK_FIELD(ep_square)
        VESK_FIELD(last_move) VESK_FIELD(white_pawns) VESK_FIELD(white_knights) VESK_FIELD(
            white_bishops) VESK_FIELD(white_rooks) VESK_FIELD(white_queens)
            VESK_FIELD(white_occupied) VESK_FIELD(black_pawns) VESK_FIELD(black_knights) VESK_FIELD(
                black_bishops) VESK_FIELD(black_rooks) VESK_FIELD(black_queens)
                VESK_FIELD(black_occupied) VESK_FIELD(occupied) VESK_FIELD(occupied_rl45)
                    VESK_FIELD(occupied_rr45) VESK_FIELD(occupied_rl90) VESK_FIELD(hash_key)
                        VESK_FIELD(pawn_key) VESK_FIELD(material_evaluation) VESK_FIELD(
                            black_pieces) VESK_FIELD(white_pieces) VESK_FIELD(pawn_count)
                            VESK_FIELD(in_check) VESK_FIELD(
                                has_castled) if constexpr (vesk::r161_185::has_combined_sets<P>) {
      VESK_FIELD(white_rooks_queens)
      VESK_FIELD(white_bishops_queens) VESK_FIELD(black_rooks_queens)
          VESK_FIELD(black_bishops_queens)
    }
#undef VESK_FIELD
    return out;
  }();
  return spans;
}

namespace snapshot_detail {

template <class... F>
void append(std::vector<unsigned char>& out, const F&... fields) {
  const auto put = [&out](const auto& field) {
    const auto* b = reinterpret_cast<const unsigned char*>(&field);
    out.insert(out.end(), b, b + sizeof field);
  };
  (put(fields), ...);
}

// The undo record of 1.73 to 1.85.
inline void append_record(std::vector<unsigned char>& out, const vesk::r161_185::ply_record& r) {
  append(out, r.last_move, r.from, r.to, r.piece, r.captured, r.promotion, r.flags, r.castle_rights,
         r.ep_square, r.fifty, r.has_castled, r.in_check, r.hash_key, r.pawn_key);
}
// The history record of 1.61, which also keeps the material and the counts.
inline void append_record(std::vector<unsigned char>& out, const vesk::r161::ply_record& r) {
  append(out, r.move, r.last_move, r.from, r.to, r.piece, r.captured, r.promotion, r.flags,
         r.castle_rights, r.ep_square, r.fifty, r.king_square, r.has_castled, r.in_check,
         r.hash_key, r.pawn_key, r.white_material, r.black_material, r.white_pawn_count,
         r.black_pawn_count, r.white_pieces, r.black_pieces);
}

// Whether `names` (separated by blanks) holds `name`.
inline bool listed(const std::string& names, const std::string& name) {
  for (std::string::size_type at = names.find(name); at != std::string::npos;
       at = names.find(name, at + 1)) {
    const std::string::size_type end = at + name.size();
    if ((at == 0 || names[at - 1] == ' ') && (end == names.size() || names[end] == ' '))
      return true;
  }
  return false;
}

}  // namespace snapshot_detail

// Every field of a position, and the record of the last move made.
template <class P>
class position_snapshot {
 public:
  explicit position_snapshot(const P& p) {
    const auto* base = reinterpret_cast<const unsigned char*>(&p);
    for (const field_span& s : field_spans<P>())
      bytes_.insert(bytes_.end(), base + s.offset, base + s.offset + s.size);
    if (p.ply > 0) snapshot_detail::append_record(record_, p.ply_history[p.ply - 1]);
  }
  // The names of the fields that differ, "" when none; `except` lists names
  // not to compare, separated by blanks.
  std::string differences(const position_snapshot& o, const std::string& except = "") const {
    std::string out;
    std::size_t at = 0;
    for (const field_span& s : field_spans<P>()) {
      const bool skip = snapshot_detail::listed(except, s.name);
      if (!skip && std::memcmp(&bytes_[at], &o.bytes_[at], s.size) != 0)
        out += std::string(s.name) + " ";
      at += s.size;
    }
    if (record_ != o.record_) out += "the last undo record ";
    return out;
  }

 private:
  std::vector<unsigned char> bytes_, record_;
};

}  // namespace vesk::testing
