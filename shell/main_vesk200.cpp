// vesk200: release 2.00 of the engine.
#include <cstdio>

int main() {
  std::puts("Vesk 2.00: the protocol shell is not built yet; this entry only says so.");
  return 0;
}
