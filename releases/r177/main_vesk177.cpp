// vesk177: release 1.77 of the engine.
#include "releases/r177/binding.h"

int main() { return vesk::r161_185::program_main<vesk::r177::chess>(); }
