#pragma once
// Work on very large lists spread over the processor's cores (oneTBB's scheduler). Small
// amounts of work stay on the calling thread, where waking the workers costs more than they
// save. Only for .cpp files of the libraries: the window code never needs these headers.

#include <algorithm>
#include <cstddef>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

/// From this many items on, the list operations use every core. Measured on 8 cores: sorting
/// 8000 items takes as long either way, 16000 items half as long on every core.
inline constexpr size_t ParallelFrom = 10000;

/// Calls body(first, last) once for each block [k * grain, (k + 1) * grain) of [0, count),
/// the last one shorter: on every core when count reaches ParallelFrom, else in order on
/// this thread.
template <typename Body> void ForBlocks(size_t count, const Body& body, size_t grain = 8192) {
    const size_t blocks = (count + grain - 1) / grain;
    auto block = [&](size_t k) { body(k * grain, std::min(count, (k + 1) * grain)); };
    if (count < ParallelFrom) {
        for (size_t k = 0; k < blocks; ++k)
            block(k);
        return;
    }
    tbb::parallel_for(size_t{0}, blocks, block);
}

/// Sorts [first, last) by less, on every core when the range reaches ParallelFrom. Not
/// stable: less must tell every two elements apart where their order matters.
template <typename It, typename Less> void SortRange(It first, It last, const Less& less) {
    if (static_cast<size_t>(last - first) < ParallelFrom)
        std::sort(first, last, less);
    else
        tbb::parallel_sort(first, last, less);
}
