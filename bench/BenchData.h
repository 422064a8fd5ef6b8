#pragma once
// Realistic list lines for the benchmarks: mixed case, numbers, Cyrillic letters in
// Windows-1251, and about 30% duplicates (some differing only in case).

#include <cstddef>
#include <string>
#include <vector>

/// count lines, the same for the same seed.
std::vector<std::string> MakeLines(size_t count, unsigned seed = 1);

/// count long lines of length bytes that agree on all but their last few: one beginning
/// for every seed, case changed here and there, and an ending of its own for each line.
std::vector<std::string> MakeSimilarLines(size_t count, size_t length, unsigned seed = 1);
