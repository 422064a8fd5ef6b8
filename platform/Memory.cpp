#include "Memory.h"

#include "Parallel.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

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

void FaultInPages(void* data, size_t size) {
    constexpr size_t huge = size_t{2} << 20;
    if (size < 4 * huge)
        return;
    constexpr size_t page = 4096;
    char* const bytes = static_cast<char*>(data);
    // One write a page is enough; each task takes a huge page's worth, so that no two wait
    // for the same huge page.
    tbb::parallel_for(size_t{0}, (size + huge - 1) / huge, [&](size_t k) {
        const size_t end = std::min(size, (k + 1) * huge);
        for (size_t at = k * huge; at < end; at += page)
            bytes[at] = 0;
    });
}

namespace {
constexpr const char* Tunables = "GLIBC_TUNABLES";
// Huge pages; the heap grown 32 MiB at a time, since each growth stalls the page faults of
// the other cores; and large blocks kept in the heap once freed, so that the next large list
// reuses pages that are already there instead of faulting in fresh ones (a fault costs most
// of the time of filling a large list).
constexpr const char* HeapSetting =
    "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=33554432:"
    "glibc.malloc.mmap_threshold=1073741824:glibc.malloc.trim_threshold=1073741824";
// Set while the program starts itself again, holding the tunables it found (or "-").
constexpr const char* Relaunched = "QUORV_HEAP_RELAUNCHED";
} // namespace

void UseHugePageHeap(char** argv) {
    if (const char* before = std::getenv(Relaunched)) {
        // The setting is in force now; leave the environment as the user gave it.
        const std::string original = before;
        if (original == "-")
            unsetenv(Tunables);
        else
            setenv(Tunables, original.c_str(), 1);
        unsetenv(Relaunched);
        return;
    }
    const char* current = std::getenv(Tunables);
    const std::string original = current ? current : "";
    if (original.find("glibc.malloc.hugetlb") != std::string::npos)
        return; // the user chose already
    const std::string tunables = original.empty() ? HeapSetting : original + ":" + HeapSetting;
    setenv(Relaunched, current ? original.c_str() : "-", 1);
    setenv(Tunables, tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Could not start again: go on as we are.
    unsetenv(Relaunched);
    if (current)
        setenv(Tunables, original.c_str(), 1);
    else
        unsetenv(Tunables);
}
