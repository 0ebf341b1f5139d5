#include "core/polling.h"

#include "platform/input.h"

namespace vesk::core {

namespace {
bool g_polling_enabled = false;
}  // namespace

void enable_input_polling() { g_polling_enabled = true; }
bool input_polling_enabled() { return g_polling_enabled; }
void reset_input_polling() { g_polling_enabled = false; }

int input_available() { return platform::input_available(); }

}  // namespace vesk::core
