// The 24-byte record of the book files of releases 1.73 to 1.94a.
#pragma once
#include <cstdint>

namespace vesk::r161_194a {

struct book_move_record {
  std::uint64_t key_before;  // hash_key before the move, complemented when White is to move
  std::uint64_t key_after;   // hash_key after the move, complemented when White is to move
  std::int16_t weight;       // only moves weighing more than 0 are played
  std::uint8_t unused[6];
};
static_assert(sizeof(book_move_record) == 24, "book records are 24 bytes");

}  // namespace vesk::r161_194a
