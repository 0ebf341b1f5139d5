// vesk177: release 1.77 of the engine.
#include "releases/r177/shell177.h"

int main() { return vesk::r185::program_main<vesk::r177::chess>(); }
