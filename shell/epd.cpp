/*
 * Ties the shared EPD runner and its loaded lines to this release.
 */
#include "shell/epd.h"

#include "shell/chess.h"
#include "shell/r200_shell.h"

namespace vesk::r200 {

void reset_epd_state() { shell::epd_lines().clear(); }
void run_epd(chess& engine) { shell::run_epd<r200_shell>(engine); }

}  // namespace vesk::r200
