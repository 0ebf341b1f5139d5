#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vesk::platform {

namespace {

// Opens with O_NONBLOCK so that a FIFO does not wait for its other end,
// checks what was opened, and gives back a descriptor in blocking mode.
// Checking the open descriptor (not the name) leaves no window in which the
// name could be swapped for something else.
int open_checked(const char* path, int flags, long long* size_out) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl == -1 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  if (size_out != nullptr) *size_out = static_cast<long long>(st.st_size);
  return fd;
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, const char* mode) {
  if (mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string m(mode);
  int flags = 0;
  if (m == "r" || m == "rb")
    flags = O_RDONLY;
  else if (m == "w" || m == "wb")
    flags = O_WRONLY | O_CREAT | O_TRUNC;
  else if (m == "a" || m == "ab")
    flags = O_WRONLY | O_CREAT | O_APPEND;
  else {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = open_checked(path.c_str(), flags, nullptr);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

int open_regular_fd(const std::string& path, long long* size_out) {
  return open_checked(path.c_str(), O_RDONLY, size_out);
}

bool can_write_regular_file(const std::string& path) {
  struct stat st {};
  const bool there = !path.empty() && ::lstat(path.c_str(), &st) == 0;
  std::FILE* f = open_regular_file(path, "ab");
  if (f == nullptr) return false;
  std::fclose(f);
  if (!there) ::unlink(path.c_str());
  return true;
}

}  // namespace vesk::platform
