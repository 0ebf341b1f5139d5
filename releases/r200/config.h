// The configuration file (Vesk200.ini): hash size under xboard, bitbase
// directory and opening-database path, read with the line readers of
// core/ini_lines.h.
#pragma once
#include <string>

#include "core/ini_lines.h"

namespace vesk::r200 {

// Settings, with their values at program start.
extern int hash_size;           // 64: megabytes under xboard (8..512)
extern std::string egbb_path;   // 38 blanks: bitbase directory
extern std::string book_path;   // 38 blanks: opening-database file

// hash_size := 64.  The paths keep their last values.
void set_ini_defaults();
// Reads Vesk200.ini; false when it cannot be opened.
bool read_ini();
// Restores all three settings to their program-start values.
void reset_ini_settings();

using core::path_is_blank;

}  // namespace vesk::r200
