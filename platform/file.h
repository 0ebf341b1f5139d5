// Opening the files the engines read and write.  Every file an engine opens
// by name (configuration, opening database and book, EPD suites, PGN games,
// the bitbase library, the files it writes) must be a regular file: a
// directory, a FIFO, a device or a link to one counts as missing.  None of
// these calls blocks, whatever the name stands for: a FIFO without a writer
// is opened without waiting for one, then refused.
#pragma once
#include <cstdio>
#include <string>

namespace vesk::platform {

// Opens path as a C stream when it names a regular file (links followed).
// mode is that of fopen: "r"/"rb" read, "w"/"wb" create or truncate, "a"/"ab"
// create or append ("+" is not taken).  nullptr when the path cannot be
// opened, names anything but a regular file, or mode is not one of these;
// errno then tells why (EINVAL for a file that is not a regular one).
std::FILE* open_regular_file(const std::string& path, const char* mode);

// Opens path read-only as a descriptor (blocking mode, close-on-exec) when it
// names a regular file; -1 otherwise, with errno as above.  size_out, when
// given, receives the file's length.
int open_regular_fd(const std::string& path, long long* size_out = nullptr);

// Whether open_regular_file(path, "wb") would succeed, found out without
// changing anything: a file that is there is opened for appending and
// closed again, one that is not is created and removed again.
bool can_write_regular_file(const std::string& path);

}  // namespace vesk::platform
