#include "ProcessHeap.h"

#include <climits>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with the C library's first header

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void growHeapInLargeSteps() {
    constexpr int kReserve = 1 << 30;
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // Large blocks too come from the heap rather than from mappings of their own,
    // which would fault page by page; the heap grows a gigabyte beyond what it needs
    // and is never given back (the process is short-lived).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TOP_PAD, kReserve);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const auto heapEnd = [] { return reinterpret_cast<uintptr_t>(sbrk(0)); };
    const uintptr_t before = heapEnd();
    // Grow it now, so that the whole reservation is marked at once (volatile: the
    // compiler may not drop an allocation whose block is never used).
    void* volatile block = std::malloc(size_t(1) << 20);
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t end = heapEnd();
    if (!block || end - before < uintptr_t(kReserve) || start >= end) {
        // The system refused the reservation: back to the library's defaults.
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TOP_PAD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
    } else {
        const uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
        madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
    }
    std::free(block);
}

#else

void growHeapInLargeSteps() {}

#endif
