#include "ProcessHeap.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with the C library's first header

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void growHeapInLargeSteps() {
    constexpr size_t kStep = size_t(32) << 20;
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // Blocks below 32 MiB (the largest threshold the library takes) come from the heap,
    // not from a mapping of their own, which would fault page by page; the heap grows
    // 32 MiB beyond what it needs and is not given back below 128 MiB free.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, int(kStep));
    // Grow it now, so the whole step can be marked at once (volatile: the compiler may
    // not drop an allocation whose block is never used).
    void* volatile block = std::malloc(kStep / 2);
    if (!block)
        return;
    const uintptr_t top = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    if (from < top)
        madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
    std::free(block);
}

#else

void growHeapInLargeSteps() {}

#endif
