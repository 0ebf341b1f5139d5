// Program entry of release 2.00 and the first-command loop.
#pragma once

namespace vesk::r200 {

class chess;

// The one engine object of the process (created by program_main).
extern chess* engine_ptr;

using protocol_entry = void (*)(chess& engine);
void set_create_book_entry(protocol_entry entry);  // "create"

[[noreturn]] int program_main();
[[noreturn]] void first_command_loop(chess& engine);
// Handles one first-command line; returns only when it selects nothing.
void select_protocol(chess& engine, const char* line);
void set_unbuffered_io();

}  // namespace vesk::r200
