// vesk185: release 1.85 of the engine.
#include "releases/r185/binding.h"

int main() { return vesk::r161_185::program_main<vesk::r185::chess>(); }
