#include "shell/epd.h"

#include "platform/library.h"
#include "shell/chess.h"
#include "shell/r200_shell.h"

namespace vesk::r200 {

void reset_epd_state() { shell::epd_lines().clear(); }
std::string native_epd_path(const char* path) { return platform::native_path(path ? path : ""); }
void run_epd(chess& engine) { shell::run_epd<r200_shell>(engine); }

}  // namespace vesk::r200
