#include "platform/system_memory.h"

#include <malloc.h>
#include <sys/mman.h>

void* allocateSystemPages(std::size_t bytes)
{
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void freeSystemPages(void* pages, std::size_t bytes)
{
    munmap(pages, bytes);
}

// The C library would otherwise raise its threshold at the first such free and keep the
// later ones.
void returnLargeBlocksToSystem()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
