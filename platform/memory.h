// Memory for the large tables of the search (transposition and pawn
// tables): zeroed, and on pages of 2 MB where the system gives them, so
// that a table of hundreds of megabytes is neither touched page by page at
// start-up nor walked through thousands of small pages by every probe.
#pragma once
#include <cstddef>

namespace vesk::platform {

// count x size zeroed bytes, nullptr when they cannot be had (or count x
// size overflows).  Large blocks are 2 MB-aligned and advised for huge
// pages; small ones come from calloc.
void* alloc_table(std::size_t count, std::size_t size);

// Frees a block of alloc_table; a block from calloc (what a test's stand-in
// allocator gives) is freed with free.  nullptr does nothing.
void free_table(void* p);

}  // namespace vesk::platform
