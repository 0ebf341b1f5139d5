// vesk173: release 1.73 of the engine.
#include "releases/r173/binding.h"

int main() { return vesk::r161_185::program_main<vesk::r173::chess>(); }
