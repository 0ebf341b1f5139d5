// Line input and output of the protocols: the standard-input line readers,
// the protocol line writer and the fatal exit.  Release-neutral; 2.00 takes them into its own namespace
// (releases/r200/line_io.h), 1.94a's and 1.85's book dialogues read through
// read_stdin_line.
//
// Every reader drops a trailing "\n" and a "\r" before it, nothing else.
// Every reader takes a line whole: a line longer than the buffer is refused
// whole (the buffer comes back empty and a note goes to standard error),
// never cut into pieces that would be read as lines of their own.  All
// reading of standard input goes through the platform reader.
#pragma once
#include <cstdio>

#include "core/text_lines.h"

namespace vesk::protocol {

using core::read_file_line;
using core::split_words;
using core::starts_with;
using core::str_equal;

// Writes the formatted message to standard error and exits with code 1.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads one line of standard input into buffer (at most size - 1
// characters).  End of input, or a read error, ends the process with exit
// code 0.
void read_line(char* buffer, int size);

// Buffer size read_stdin_line expects.
inline constexpr int stdin_line_size = 65536;
// read_line with a buffer of stdin_line_size characters.
void read_stdin_line(char* buffer);

// Reads one line of stream into buffer (at most size - 1 characters).
// False at end of file.  A read error on standard input ends the process
// through fatal with "my_file_read_line(): fgets(): <reason>"; on any other
// stream it answers false, with the stream's error flag set for the caller.
// Standard input is read through the platform reader, other streams with
// read_file_line.
bool my_file_read_line(std::FILE* stream, char* buffer, int size);

// my_file_read_line on standard input; end of input ends the process with
// exit code 0.
void read_command_line(char* buffer, int size);

// Formats one protocol line (at most 4,095 characters; a longer text is cut)
// and writes it with "\n" to standard output, flushed.
void send(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vesk::protocol
