// vesk194a: release 1.94a of the engine.
#include "releases/r194a/shell.h"
#include "shell/entry_impl.h"

int main() { vesk::shell::program_entry<vesk::r194a::r194a_shell>::run(); }
