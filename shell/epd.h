// EPD test suites: loading a suite file and running it.
#pragma once
#include <string>

namespace vesk::r200 {

class chess;

inline constexpr int epd_max_lines = 1024;

// Loads the suite; the number of lines, or -1 (after "cannot open file")
// when the file cannot be opened.
int load_epd(const char* path);
// Searches every loaded position and reports solved / not solved.
void run_epd(chess& engine);
// Copies from text[*position] up to the next blank, letting `blanks` blanks
// through first, at most 80 characters; *position then stands one past the
// stopping character.  0 when the text has at most one character or
// *position is at or past its end.
int next_field(const char* text, int* position, char* out, int blanks);
// Maps a suite path written for Windows to this system.
std::string native_epd_path(const char* path);
void reset_epd_state();

}  // namespace vesk::r200
