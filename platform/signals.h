// Signals: an engine under a GUI ignores the interrupt signal, which xboard
// sends to engines that announce sigint=1.
#pragma once

namespace vesk::platform {

// From now on SIGINT no longer ends the process.
void ignore_interrupts();

}  // namespace vesk::platform
