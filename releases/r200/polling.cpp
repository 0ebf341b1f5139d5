/*
 * Connects the shared polling code to this release's search_vars and to the installed protocol
 * handler.
 */
#include "releases/r200/polling.h"

#include "core/polling.h"
#include "releases/r200/state.h"

namespace vesk::r200 {

namespace {
command_handler g_handler = nullptr;
}  // namespace

void set_command_handler(command_handler handler) { g_handler = handler; }
void reset_polling_state() {
  g_handler = nullptr;
}

void uci_periodic_info() { core::uci_periodic_info(search_vars); }

bool check_input(chess& engine) {
  // Stays empty when no handler is installed; otherwise it binds the engine, since the callback
  // takes no arguments.
  std::function<void()> handle;
  if (g_handler) handle = [&engine] { g_handler(engine); };
  return core::check_input(search_vars, handle);
}

}  // namespace vesk::r200
