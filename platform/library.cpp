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

std::string native_path(const std::string& in) {
  std::string out;
  out.reserve(in.size() + 1);
  std::size_t from = 0;
  bool letter = !in.empty() && ((in[0] >= 'a' && in[0] <= 'z') ||
                                (in[0] >= 'A' && in[0] <= 'Z'));
  if (letter && in.size() >= 2 && in[1] == ':') {
    out.push_back('.');
    from = 2;
    if (from < in.size() && in[from] != '\\' && in[from] != '/') out.push_back('/');
  }
  for (std::size_t i = from; i < in.size(); ++i) out.push_back(in[i] == '\\' ? '/' : in[i]);
  return out;
}

}  // namespace vesk::platform
