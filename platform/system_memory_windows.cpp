#include "platform/system_memory.h"

#include <windows.h>

void* allocateSystemPages(std::size_t bytes)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void freeSystemPages(void* pages, std::size_t)
{
    VirtualFree(pages, 0, MEM_RELEASE);
}

// The system's heap, under the C library's malloc here, already takes blocks this large
// from the system for each and gives them back when freed.
void returnLargeBlocksToSystem()
{}
