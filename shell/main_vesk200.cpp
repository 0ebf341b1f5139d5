// vesk200: release 2.00 of the engine.
#include "shell/entry_impl.h"
#include "shell/r200_shell.h"

int main() { vesk::shell::program_entry<vesk::r200::r200_shell>::run(); }
