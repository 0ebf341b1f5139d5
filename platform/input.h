// Standard input of every release.  One reader owns fd 0 and its buffer:
// the line readers, the byte reader and the input poll all see the same
// bytes, so a line that has already been read ahead is never hidden from
// the poll.  Nothing else may read fd 0 or use stdio on stdin.
#pragma once
#include <cstddef>
#include <string>

namespace vesk::platform {

// Reads one whole line, however long.  Drops a trailing "\n" and a "\r"
// before it, nothing else.  A last line without a newline is returned as it
// stands.  False at end of input (or after a read error, see stdin_error).
bool read_line(std::string& out);

// Reads one whole line as read_line does, but keeps it only when it holds at
// most max_chars characters (line end dropped): a longer line is read to its
// end all the same and out is left empty, so that no part of it is ever
// taken for a line of its own.  *length (when given) receives the line's
// length.  The bytes of a refused line are let go as they arrive, so memory
// stays bounded however long it is.  False at end of input.
bool read_line_limited(std::string& out, std::size_t max_chars, std::size_t* length);

// Next byte of input, or -1 at end of input (or after a read error).
int read_byte();

// How much input can be taken without blocking: the bytes already buffered;
// else a zero-timeout poll of the source.  End of input, a hang-up or a
// failing poll count as input (1), so that the next read finds the end.
// An open source with nothing pending gives 0.
int input_available();

// True once a read failed with an error (as opposed to end of input);
// input_error_number gives its errno value (0 when none).
bool stdin_error();
int input_error_number();

// Test doubles.  set_input_fd reads from another descriptor (not closed by
// the reader); set_input_string serves the given bytes and then end of
// input; reset_input goes back to fd 0.  Each drops whatever was buffered
// and clears the end-of-input and error state.
void set_input_fd(int fd);
void set_input_string(std::string data);
void reset_input();

}  // namespace vesk::platform
