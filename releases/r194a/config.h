// Configuration file of release 1.94a (Vesk194.ini): hash_size and egbb_path.
#pragma once
#include <string>

namespace vesk::r194a {


extern int hash_size;          // 64: megabytes under xboard (8..512)
extern std::string egbb_path;  // 38 blanks: bitbase directory

void set_ini_defaults();
bool read_ini();
void reset_ini_settings();

}  // namespace vesk::r194a
