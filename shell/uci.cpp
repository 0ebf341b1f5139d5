/*
 * Gives the shared uci_protocol template, instantiated for r200_shell, plain function names in
 * this release. Each function passes its arguments straight on, so protocol behaviour is changed
 * in the template or in r200_shell and not here.
 */
#include "shell/uci.h"

#include "shell/chess.h"
#include "shell/r200_shell.h"

namespace vesk::r200 {

void reset_uci_state() { uci_protocol::reset(); }
void uci_main(chess& engine) { uci_protocol::main_loop(engine); }
// enter_uci passes this function's address to set_command_handler, so its signature must keep
// matching the handler type.
void UCI_command(chess& engine) { uci_protocol::command(engine); }
void uci_dispatch(chess& engine, const char* line) { uci_protocol::dispatch(engine, line); }
void uci_go(chess& engine, const char* line) { uci_protocol::go(engine, line); }
void uci_position(chess& engine, const char* line) { uci_protocol::position(engine, line); }
void uci_setoption(const char* line) { uci_protocol::setoption(line); }
void uci_bestmove(chess& engine) { uci_protocol::bestmove(engine); }
void uci_lazy_init(chess& engine) { uci_protocol::lazy_init(engine); }
void uci_options_reset() { uci_protocol::options_reset(); }
void uci_options_print() { uci_protocol::options_print(); }
uci_option* uci_option_find(const char* name) { return uci_protocol::option_find(name); }
bool uci_option_set(const char* name, const char* value) {
  return uci_protocol::option_set(name, value);
}
const char* uci_option_get(const char* name) { return uci_protocol::option_get(name); }
bool uci_option_bool(const char* name) { return uci_protocol::option_bool(name); }
int uci_option_int(const char* name) { return uci_protocol::option_int(name); }
void go_time_limits(const go_times& t, bool* limited, double* soft, double* hard) {
  // The only thing added is the release's hard-limit factor, 0.25; the limits themselves are
  // worked out in the shared function and written through the three pointers.
  shell::go_time_limits(t, r200_shell::go_hard_factor, limited, soft, hard);
}

}  // namespace vesk::r200
