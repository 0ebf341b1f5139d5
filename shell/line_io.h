// The line readers and the line writer of core/line_io.h under the names
// release 2.00 uses.
#pragma once
#include "core/line_io.h"

namespace vesk::r200 {
using shell::fatal;
using shell::my_file_read_line;
using shell::read_command_line;
using shell::read_file_line;
using shell::read_line;
using shell::read_stdin_line;
using shell::reset_line_io_state;
using shell::send;
using shell::split_words;
using shell::starts_with;
using shell::stdin_line_size;
using shell::str_equal;
using shell::uci_mode;
}  // namespace vesk::r200
