#pragma once
// Realistic list lines for the benchmarks: mixed case, numbers, Cyrillic letters in
// Windows-1251, and about 30% duplicates (some differing only in case).

#include <cstddef>
#include <string>
#include <vector>

/// count lines, the same for the same seed.
std::vector<std::string> MakeLines(size_t count, unsigned seed = 1);
