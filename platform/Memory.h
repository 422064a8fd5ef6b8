#pragma once
// Memory hints for the few very large buffers the program fills at once.

#include <cstddef>

/// Asks the system to back the buffer with huge pages where it can: a 100 MB buffer
/// filled at once otherwise costs a page fault every 4 KiB. Small buffers are left alone.
void AdviseHugePages(void* data, size_t size);
