#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace vesk::platform {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// Blocks from this size up are mapped from the system (and cleared by
// handing their pages back); smaller ones come from calloc.
constexpr std::size_t mapped_minimum = std::size_t{256} << 10;

// The blocks mapped here, by start, with their mapped length.  Never
// destroyed: tables held by process-wide objects are freed as the process
// ends, after function-local statics may already be gone.
std::map<void*, std::size_t>& mapped_blocks() {
  static auto* const blocks = new std::map<void*, std::size_t>;
  return *blocks;
}

}  // namespace

void* alloc_table(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  const std::size_t bytes = count * size;
  if (bytes < mapped_minimum) return std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  if (bytes < huge_page) {
    // Mapped too, so that clearing it hands pages back rather than writing them.
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    mapped_blocks()[block] = bytes;
    return block;
  }
  const std::size_t length = (bytes + huge_page - 1) / huge_page * huge_page;
  // Map a huge page more than needed and keep the aligned part.
  void* raw = ::mmap(nullptr, length + huge_page, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + huge_page - 1) / huge_page * huge_page;
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + length + huge_page;
  if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(block, length, MADV_HUGEPAGE);
#endif
  mapped_blocks()[block] = length;
  return block;
}

void zero_table(void* p, std::size_t bytes) {
  if (!p || bytes == 0) return;
  auto& blocks = mapped_blocks();
  const auto it = blocks.find(p);
  if (it != blocks.end() && bytes <= it->second) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t whole = page > 0 ? bytes / static_cast<std::size_t>(page) * static_cast<std::size_t>(page) : 0;
    if (whole > 0 && ::madvise(p, whole, MADV_DONTNEED) == 0) {
      std::memset(static_cast<char*>(p) + whole, 0, bytes - whole);
      return;
    }
  }
  std::memset(p, 0, bytes);
}

void free_table(void* p) {
  if (!p) return;
  auto& blocks = mapped_blocks();
  const auto it = blocks.find(p);
  if (it == blocks.end()) {
    std::free(p);
    return;
  }
  ::munmap(it->first, it->second);
  blocks.erase(it);
}

}  // namespace vesk::platform
