// vesk161: release 1.61.00 of the engine.
#include "releases/r161/binding.h"

int main() { return vesk::r161_185::program_main<vesk::r161::chess>(); }
