// vesk194a: release 1.94a of the engine.
#include "releases/r194a/shell.h"
#include "releases/r194a_200/entry.h"

int main() { vesk::r194a_200::program_entry<vesk::r194a::r194a_shell>::run(); }
