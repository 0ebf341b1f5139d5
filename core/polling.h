// Reading input while the search runs.
#pragma once
#include <functional>

namespace vesk::r200 {

class chess;
struct search_state;

// Rules a release adds to the limit tests of check_input.
struct poll_rules {
  // Reaching the soft limit counts at any moment, not only while the first
  // root move of an iteration is searched and the score holds (1.94a).
  bool soft_limit_always = false;
};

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

// The forms over any search state, for releases with a state of their own.
// handle_line reads and handles one waiting input line (empty: input is
// left waiting).
void uci_periodic_info(search_state& s);
bool check_input(search_state& s, const std::function<void()>& handle_line,
                 const poll_rules& rules = {});

}  // namespace vesk::r200
