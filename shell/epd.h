// EPD test suites of release 2.00.
#pragma once
#include <string>

#include "shell/epd_impl.h"

namespace vesk::r200 {

class chess;

using shell::epd_max_lines;
using shell::load_epd;
using shell::next_field;

void run_epd(chess& engine);
void reset_epd_state();

}  // namespace vesk::r200
