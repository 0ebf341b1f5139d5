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
// Blocks from this size up get whole huge pages: a table of 1.75 MB (the
// pawn tables) would otherwise fault in some 450 small pages after every
// clear, where a huge page faults once.
constexpr std::size_t huge_minimum = huge_page / 2;

// A mapped block: the bytes its caller asked for and the length mapped
// (whole pages; whole huge pages from huge_minimum up).
struct mapping {
  std::size_t asked, length;
};

// The blocks mapped here, by start.  Never destroyed: tables held by
// process-wide objects are freed as the process ends, after function-local
// statics may already be gone.
std::map<void*, mapping>& mapped_blocks() {
  static auto* const blocks = new std::map<void*, mapping>;
  return *blocks;
}

std::size_t page_size() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

}  // namespace

void* alloc_table(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  const std::size_t bytes = count * size;
  if (bytes < mapped_minimum) return std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  if (bytes < huge_minimum) {
    // Mapped too, so that clearing it hands pages back rather than writing them.
    const std::size_t page = page_size();
    const std::size_t length = (bytes + page - 1) / page * page;
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    mapped_blocks()[block] = mapping{bytes, length};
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
  mapped_blocks()[block] = mapping{bytes, length};
  return block;
}

void zero_table(void* p, std::size_t bytes) {
  if (!p || bytes == 0) return;
  auto& blocks = mapped_blocks();
  const auto it = blocks.find(p);
  if (it != blocks.end() && bytes <= it->second.asked) {
    // The whole block: every page of the mapping goes back (the slack past
    // what was asked for is nobody's), so huge pages stay whole.
    if (bytes == it->second.asked && ::madvise(p, it->second.length, MADV_DONTNEED) == 0) return;
    const std::size_t page = page_size();
    const std::size_t whole = bytes / page * page;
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
  ::munmap(it->first, it->second.length);
  blocks.erase(it);
}

}  // namespace vesk::platform
