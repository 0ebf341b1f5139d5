/*
 * Forwards the test that drives check_input's reading loop to the platform layer.
 */
#include "core/polling.h"

#include "platform/input.h"

namespace vesk::core {

int input_available() { return platform::input_available(); }

}  // namespace vesk::core
