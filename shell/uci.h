// The UCI side of release 2.00.
#pragma once
#include "shell/uci_impl.h"

namespace vesk::r200 {

class chess;
// The declaration is enough to name the alias below; code that calls the template's members needs
// the full type from shell/r200_shell.h, as uci.cpp does.
struct r200_shell;

using shell::go_times;
using shell::uci_option;
using shell::uci_state;
using uci_protocol = shell::uci_protocol<r200_shell>;

void reset_uci_state();
// The attribute is a promise to callers: the loop may end only by ending the process.
[[noreturn]] void uci_main(chess& engine);
void UCI_command(chess& engine);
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
void go_time_limits(const go_times& t, bool* limited, double* soft, double* hard);

}  // namespace vesk::r200
