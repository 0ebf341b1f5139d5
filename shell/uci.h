// The UCI side of release 2.00: the loop, the command dispatcher, the
// handlers, the lazy initialisation and the option table.
#pragma once
#include <string>

namespace vesk::r200 {

class chess;

struct uci_option {
  const char* name;
  bool listed;
  const char* default_value;
  const char* type;
  const char* extra;
  std::string value;
  bool has_value = false;
};

// Protocol state of the UCI side.
struct uci_state {
  bool search_running = false;
  bool await_signal = false;
  bool bestmove_pending = false;
  bool lazy_init_done = false;
  bool position_given = false;  // a "position" arrived before the lazy initialisation
};
extern uci_state uci;
void reset_uci_state();

[[noreturn]] void uci_main(chess& engine);
void UCI_command(chess& engine);
// Handles one command line (UCI_command without the read).
void uci_dispatch(chess& engine, const char* line);
void uci_go(chess& engine, const char* line);
void uci_position(chess& engine, const char* line);
void uci_setoption(const char* line);
void uci_bestmove(chess& engine);
void uci_lazy_init(chess& engine);

void uci_options_reset();
void uci_options_print();
uci_option* uci_option_find(const char* name);
bool uci_option_set(const char* name, const char* value);
const char* uci_option_get(const char* name);
bool uci_option_bool(const char* name);
int uci_option_int(const char* name);

// Computes the soft and hard limits of "go" (seconds) for the side to move.
struct go_times {
  double own_time = -1, increment = 0, movetime = -1;
  int movestogo = -1;
  bool ponder_option = false;
};
void go_time_limits(const go_times& t, bool* limited, double* soft, double* hard);

}  // namespace vesk::r200
