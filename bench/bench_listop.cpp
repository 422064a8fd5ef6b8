// The list operations on realistic lists of 10 thousand to 1 million items.
#include "BenchData.h"
#include "ListOp.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

const TStringList& lines(size_t count, unsigned seed = 1) {
    static std::map<std::pair<size_t, unsigned>, TStringList> cache;
    TStringList& list = cache[{count, seed}];
    if (list.Count() == 0)
        for (std::string& line : MakeLines(count, seed))
            list.Add(std::move(line));
    return list;
}

// Runs op on a fresh copy of the list in every iteration; only op is timed.
template <typename Op> void onCopy(benchmark::State& state, Op op) {
    const TStringList& source = lines(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TStringList list;
        list.Assign(source);
        state.ResumeTiming();
        op(list);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SortAZ(benchmark::State& state) {
    onCopy(state, [](TStringList& l) { l.Sort(); });
}
void Sort09(benchmark::State& state) {
    onCopy(state, [](TStringList& l) { SortByNumbers(l); });
}
void RemoveDups(benchmark::State& state) {
    onCopy(state, [](TStringList& l) { RemoveDuplicates(l); });
}
void Reverse(benchmark::State& state) {
    onCopy(state, [](TStringList& l) { ReverseList(l); });
}
void Shuffle(benchmark::State& state) {
    onCopy(state, [](TStringList& l) { ShuffleList(l); });
}

template <void (*SetOp)(const TStrings&, const TStrings&, TStringList&)>
void SetOperation(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const TStringList& a = lines(n, 1);
    const TStringList& b = lines(n, 2);
    for (auto _ : state) {
        TStringList result;
        SetOp(a, b, result);
        benchmark::DoNotOptimize(result.Count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(2 * n));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(SortAZ)->Apply(sizes);
BENCHMARK(Sort09)->Apply(sizes);
BENCHMARK(RemoveDups)->Apply(sizes);
BENCHMARK(Reverse)->Apply(sizes);
BENCHMARK(Shuffle)->Apply(sizes);
BENCHMARK(SetOperation<ListsAnd>)->Name("ListsAnd")->Apply(sizes);
BENCHMARK(SetOperation<ListsOr>)->Name("ListsOr")->Apply(sizes);
BENCHMARK(SetOperation<ListsXor>)->Name("ListsXor")->Apply(sizes);
BENCHMARK(SetOperation<ListsAndNot>)->Name("ListsAndNot")->Apply(sizes);

BENCHMARK_MAIN();
