// Reading input while the search of release 2.00 runs: its protocol
// handler and the forms of core/polling.h over its search state.
#pragma once

namespace vesk::r200 {

class chess;

// The protocol handler that reads and handles one input line; the shell
// installs its UCI or xboard handler when a protocol is chosen.
using command_handler = void (*)(chess& engine);
void set_command_handler(command_handler handler);
// No handler (program-start state).
void reset_polling_state();

// The once-a-second UCI info line of search_vars.
void uci_periodic_info();
// Handles waiting input and applies the limits; true when the search must stop now.
bool check_input(chess& engine);

}  // namespace vesk::r200
