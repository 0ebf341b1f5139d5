// vesk194a: release 1.94a of the engine.
#include "releases/r194a/shell.h"

int main() { vesk::r194a::program_main(); }
