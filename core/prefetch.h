// A hint to the processor that a line of memory will be read soon: the
// search asks for the hash slots of a position as soon as the move leading
// to it is made, so they are on their way while the node starts.
#pragma once

namespace vesk::core {

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace vesk::core
