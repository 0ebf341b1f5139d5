// Reading input while the search runs.
#pragma once

namespace vesk::r200 {

class chess;

// The protocol handler that reads and handles one input line; the shell
// installs UCI_command or xb_command when a protocol is chosen.
using command_handler = void (*)(chess& engine);
void set_command_handler(command_handler handler);

void enable_input_polling();
bool input_polling_enabled();
// Characters waiting on standard input; 0 when none (never blocks).
int input_available();
// The once-a-second UCI info line.
void uci_periodic_info();
// Handles waiting input and applies the limits; true when the search must stop now.
bool check_input(chess& engine);
void reset_polling_state();

}  // namespace vesk::r200
