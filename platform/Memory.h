#pragma once
// Memory hints for the few very large buffers the program fills at once.

#include <cstddef>

/// Asks the system to back the buffer with huge pages where it can: a 100 MB buffer
/// filled at once otherwise costs a page fault every 4 KiB. Small buffers are left alone.
void AdviseHugePages(void* data, size_t size);

/// Has the system hand out the pages of a fresh buffer of size bytes from every core at once.
/// The system clears each page it hands out, on the core that first writes to it, and one core
/// alone does that several times slower than it fills memory that is already there. Only for
/// storage that holds nothing yet (it is written over); small buffers are left alone.
void FaultInPages(void* data, size_t size);

/// Puts the whole heap on transparent huge pages, grown in large steps and keeping large
/// freed blocks for reuse, by starting the program once more with glibc's settings for it,
/// which glibc reads only at start-up; call first thing in main.
/// Returns (without starting anything) when the setting is already in force or cannot be
/// made; the setting is not passed on to programs this one starts.
void UseHugePageHeap(char** argv);
