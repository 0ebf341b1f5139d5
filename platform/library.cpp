#include "platform/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include "platform/file.h"

namespace vesk::platform {

void* load_library(const std::string& path) {
  if (path.find('/') == std::string::npos) return nullptr;
  // The loader would wait on a FIFO and read a device without end: only a
  // regular file is handed to it.  The check opens without blocking.
  const int fd = open_regular_fd(path);
  if (fd < 0) return nullptr;
  ::close(fd);
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* find_symbol(void* lib, const char* name) {
  if (lib == nullptr || name == nullptr) return nullptr;
  return dlsym(lib, name);
}

void free_library(void* lib) {
  if (lib != nullptr) dlclose(lib);
}

std::string native_path(const std::string& windows_path) {
  std::string rest = windows_path;
  std::string out;
  bool letter = !rest.empty() && ((rest[0] >= 'a' && rest[0] <= 'z') ||
                                  (rest[0] >= 'A' && rest[0] <= 'Z'));
  if (letter && rest.size() >= 2 && rest[1] == ':') {
    out = ".";
    rest.erase(0, 2);
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') out += '/';
  }
  for (char c : rest) out += (c == '\\') ? '/' : c;
  return out;
}

}  // namespace vesk::platform
