// The 16-byte record of release 1.61's book file Vesk.bin.
#pragma once
#include <cstdint>

namespace vesk::r161 {

struct book_key_record {
  // hash_key of the position the book move reaches, complemented when White
  // is to move in it.
  std::uint64_t key;
  std::int16_t weight;  // games won by the side that made the move plus drawn games
  std::uint8_t unused[6];
};
static_assert(sizeof(book_key_record) == 16, "1.61 book records are 16 bytes");

}  // namespace vesk::r161
