// Input while release 1.61 searches or ponders: the byte-wise poll
// check_input and the line reader of the main loop, which share one line
// buffer.
//
// check_input reads the bytes that are waiting (at most 6,000 a call, none
// once the stop flag is set: those stay for the main loop), gathers them
// into lines and hands each complete line to check_command, which may set
// the stop flag.  A line whose end has not arrived yet is kept for the next
// poll -- and for the main loop's next read_stdin_line, which completes it
// from the input, so no part of a line is ever lost or read as a line of
// its own.  A line of more than 5,999 characters is refused whole (dropped
// with a note on standard error).  All reading goes through the platform's
// standard-input reader, before init_input as after it.  When the input
// ends during a search that has no time stop, the search is stopped (no one
// is left to stop it); a search on the clock runs to its time.
#pragma once
#include <cstddef>
#include <string>

#include "releases/r161/chess.h"

namespace vesk::r161 {

// Longest line taken: the line buffer holds 6,000 characters with the
// terminator.
inline constexpr int input_line_capacity = 6000;

// The shared line buffer and the input set-up flag.
struct input_state {
  std::string line;        // a line whose end has not arrived yet (its first 5,999 characters)
  std::size_t length = 0;  // its length so far; beyond 5,999 it is dropped at its end
  bool set_up = false;     // init_input has run

  void reset() { *this = input_state{}; }
};
extern input_state input;

// Once per process, when a protocol starts: the interrupt signal no
// longer ends the process (output is written unbuffered already).
void init_input();

// Reads the waiting input into lines and hands each to check_command (at
// most 6,000 bytes a call); always 0.  *stop is the engine's stop flag.
// Does nothing while the think state's read_input is 0 (tests, bench).
int check_input(chess& e, i32* stop);

// The main loop's line: the part a poll already read, completed from the
// input; "\n" and a "\r" before it dropped.  A line of more than 5,999
// characters comes back empty.  False at end of input with nothing
// gathered.
bool read_stdin_line(std::string& out);

}  // namespace vesk::r161
