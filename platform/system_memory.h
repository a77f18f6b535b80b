#pragma once

#include <cstddef>

// Memory straight from the system, for large blocks decoded on one thread and freed on
// another, which the C library's allocator would keep in the decoding thread's own heap.
// allocateSystemPages gives null when the system has none to give.
void* allocateSystemPages(std::size_t bytes);
void freeSystemPages(void* pages, std::size_t bytes);

// Has the C library give blocks of a megabyte and more straight back to the system when
// they are freed, instead of keeping them in its heaps, where each change of cave would
// leave tens of megabytes stranded. Nothing to do where the allocator does so already.
void returnLargeBlocksToSystem();
