/*
 * Makes the whole process discard interrupt signals.
 */
#include "platform/signals.h"

#include <csignal>

namespace vesk::platform {

// SIG_IGN, unlike a handler, survives exec into child programs.
void ignore_interrupts() { std::signal(SIGINT, SIG_IGN); }

}  // namespace vesk::platform
