// vesk200: release 2.00 of the engine.
#include "releases/r194a_200/entry.h"
#include "releases/r200/shell.h"

int main() { vesk::r194a_200::program_entry<vesk::r200::r200_shell>::run(); }
