#include "BenchData.h"
#include "ListOp.h"

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
