// Run-time loading of shared libraries (the bitbase library).
#pragma once
#include <string>

namespace vesk::platform {

// Opens the shared library at path.  Only an explicit path (one holding a
// "/") is opened, so a bare or blank name never picks up whatever library
// the system search path would find, and only a regular file (a FIFO or a
// device there is refused without waiting); nullptr when refused or on
// failure.
// Convert Windows-style paths with native_path first.
void* load_library(const std::string& path);
// Address of an exported symbol; nullptr when lib is null or lacks it.
void* find_symbol(void* lib, const char* name);
// Closes a library from load_library; nullptr is ignored.
void free_library(void* lib);

// Turns a Windows path into one for this system: every "\" becomes "/", and
// a drive prefix ("c:", any letter, either case) becomes the working
// directory ".", followed by "/" when more of the path comes after it.
std::string native_path(const std::string& windows_path);

}  // namespace vesk::platform
