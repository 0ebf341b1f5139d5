// Memory for the large tables of the search (transposition and pawn
// tables): zeroed, and on pages of 2 MB where the system gives them, so
// that a table of hundreds of megabytes is neither touched page by page at
// start-up nor walked through thousands of small pages by every probe.
#pragma once
#include <cstddef>

namespace vesk::platform {

// count x size zeroed bytes, nullptr when they cannot be had (or count x
// size overflows).  Blocks of 1 MB and more are 2 MB-aligned, take whole
// 2 MB pages and are advised for huge pages; those of 256 KB and more are
// mapped from the system too; smaller ones come from calloc.
void* alloc_table(std::size_t count, std::size_t size);

// Zeroes the first `bytes` bytes of a block of alloc_table.  The whole
// pages of a mapped block are handed back to the system, which maps a page
// of zeroes in on the next touch, so clearing a large table that a search
// touched only in part costs neither a write through every page nor, for a
// table never touched since its allocation, anything; the rest is written.
// A block from calloc is written with zeroes.  nullptr does nothing.
void zero_table(void* p, std::size_t bytes);

// Frees a block of alloc_table; a block from calloc (what a test's stand-in
// allocator gives) is freed with free.  nullptr does nothing.
void free_table(void* p);

}  // namespace vesk::platform
