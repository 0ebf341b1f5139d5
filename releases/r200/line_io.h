// The line readers and the line writer (protocol/line_io.h) and the word
// helpers (core/text_lines.h) under the names release 2.00 uses.
#pragma once
#include "protocol/line_io.h"

namespace vesk::r200 {
using protocol::fatal;
using protocol::my_file_read_line;
using protocol::read_command_line;
using core::read_file_line;
using protocol::read_line;
using protocol::read_stdin_line;
using protocol::send;
using core::split_words;
using core::starts_with;
using protocol::stdin_line_size;
using core::str_equal;
}  // namespace vesk::r200
