#pragma once
// The process's pseudo-random generator.

#include <cstddef>
#include <cstdint>
#include <vector>

/// Seeds the generator afresh from the clock (the low 32 bits of a nanosecond counter).
void Randomize();
/// A draw uniformly distributed over 0 .. range-1 (range >= 1).
int32_t Random(int32_t range);
/// count draws, one after another, each uniformly distributed over 0 .. range-1.
std::vector<int32_t> RandomDraws(int32_t range, size_t count);
