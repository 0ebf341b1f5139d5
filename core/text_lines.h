// Reading text files a line at a time and the small word helpers that the
// settings, PGN and protocol readers share.  Release-neutral.
//
// read_file_line drops a trailing "\n" and a "\r" before it, nothing else,
// and takes a line whole: a line longer than the buffer is refused whole
// (the buffer comes back empty and a note goes to standard error), never
// cut into pieces that would be read as lines of their own.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::core {

// Reads one whole line of a file other than standard input into buffer (at
// most size - 1 characters; a longer line is refused whole).  False at end
// of file or on a read error (ferror tells them apart).
bool read_file_line(std::FILE* stream, char* buffer, int size);

// Copies a line that was read whole (length characters, of which `line`
// holds at least the first size - 1) into buffer, or leaves the buffer
// empty with a note on standard error when it does not fit.
void store_whole_line(const std::string& line, std::size_t length, char* buffer, int size);

// The blank-separated words of a line.
std::vector<std::string> split_words(std::string_view line);

// Byte-for-byte equality.
bool str_equal(std::string_view a, std::string_view b);
// True when text begins with prefix.
bool starts_with(std::string_view text, std::string_view prefix);

}  // namespace vesk::core
