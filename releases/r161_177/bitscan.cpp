#include "releases/r161_177/bitscan.h"

namespace vesk::r161_177 {

namespace {

// Both tables are constants of the program, filled by the compiler, so no
// scan can run before they are ready.
constexpr std::array<signed char, 65536> make_first_bit_table() {
  std::array<signed char, 65536> t{};
  t[0] = static_cast<signed char>(-49);  // 207 as a byte
  for (unsigned v = 1; v < 65536; ++v) {
    int i = 0;
    while (!(v & (1u << i))) ++i;
    t[v] = static_cast<signed char>(i);
  }
  return t;
}

constexpr std::array<signed char, 65536> make_last_bit_table() {
  std::array<signed char, 65536> t{};
  t[0] = static_cast<signed char>(-1);  // 255 as a byte
  for (unsigned v = 1; v < 65536; ++v) {
    int i = 15;
    while (!(v & (1u << i))) --i;
    t[v] = static_cast<signed char>(i);
  }
  return t;
}

}  // namespace

constinit const std::array<signed char, 65536> first_bit_table = make_first_bit_table();
constinit const std::array<signed char, 65536> last_bit_table = make_last_bit_table();

}  // namespace vesk::r161_177
