// vesk200: release 2.00 of the engine.
#include "shell/r200_shell.h"

int main() { vesk::r200::program_main(); }
