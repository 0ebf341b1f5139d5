// Reading the configuration files of 2.00 and 1.94a (Vesk200.ini,
// Vesk194.ini): one setting per line, the key in the first nine columns,
// one separator character, the value from column 10.  Lines starting with
// '#' are comments; lines are read 127 characters at a time.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vesk::core {

// Line buffer of the configuration readers (lines of at most 127 characters;
// a longer line is read as several).
inline constexpr int ini_line_size = 128;

// Opens file_name in the working directory and hands each line that does not
// start with '#' to on_line (line end dropped).  A missing file, or a name
// that is no regular file, gives "\"<name>\" not found.\n\n" on standard
// error and false.
bool read_ini_lines(const char* file_name,
                    const std::function<void(std::string_view line)>& on_line);

// True when the first nine characters of line are those of key.
bool ini_key_is(std::string_view line, std::string_view key);
// The decimal number starting at column 10 (leading blanks skipped); 0 when
// there is none.  Huge values saturate.
long long ini_number(std::string_view line);
// The first blank-free word starting at column 10 (leading blanks skipped);
// empty when there is none.
std::string ini_word(std::string_view line);

// True when path is empty or only blanks: such a path names no file.
bool path_is_blank(std::string_view path);

}  // namespace vesk::core
