#include "core/bits.h"

#include "platform/output.h"

namespace vesk::core {

u64 set_mask[64];
u64 clear_mask[64];

const char* const square_names[64] = {
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8", "a7", "b7", "c7", "d7", "e7",
    "f7", "g7", "h7", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6", "a5", "b5",
    "c5", "d5", "e5", "f5", "g5", "h5", "a4", "b4", "c4", "d4", "e4", "f4", "g4",
    "h4", "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a2", "b2", "c2", "d2",
    "e2", "f2", "g2", "h2", "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1"};

void init_masks() {
  for (int i = 0; i < 64; ++i) {
    set_mask[i] = 1ULL << i;
    clear_mask[i] = ~set_mask[i];
  }
}

void print_hex64(u64 v) {
  platform::out_printf("0x%8x%8x\n", static_cast<unsigned>(v >> 32), static_cast<unsigned>(v));
}

}  // namespace vesk::core
