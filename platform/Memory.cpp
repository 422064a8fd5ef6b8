#include "Memory.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(void* data, size_t size) {
    constexpr uintptr_t huge = uintptr_t{2} << 20;
    if (size < 4 * huge)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + huge - 1) & ~(huge - 1);
    const uintptr_t end = (start + size) & ~(huge - 1);
    // Only a hint: where huge pages are off or the range is refused, nothing changes.
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
