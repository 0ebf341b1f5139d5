// vesk185: release 1.85 of the engine.
#include "releases/r185/shell185.h"

int main() { return vesk::r185::program_main<vesk::r185::chess>(); }
