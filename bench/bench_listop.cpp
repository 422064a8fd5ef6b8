// The list operations on realistic lists of 10 thousand to 1 million items.
#include "BenchData.h"
#include "ListOp.h"

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

namespace {

// Lists are built once per (count, seed) and later calls return the same object; std::map nodes
// never move, so the returned reference stays valid as other keys are added.
const TStringList& lines(size_t count, unsigned seed = 1) {
    static std::map<std::pair<size_t, unsigned>, TStringList> cache;
    TStringList& list = cache[{count, seed}];
    // An empty entry means it is not built yet, so a count of 0 is rebuilt, to nothing, on every
    // call.
    if (list.Count() == 0)
        for (std::string& line : MakeLines(count, seed))
            list.Add(std::move(line));
    return list;
}

// Runs op on a fresh copy of source in every iteration; only op is timed.
template <typename Op>
void timeOnCopies(benchmark::State& state, const TStringList& source, Op op) {
    // Sort and RemoveDuplicates change the list in place, so each iteration needs a fresh copy;
    // without it every iteration after the first would work on already sorted input.
    for (auto _ : state) {
        // Copying is paused out of the timing, so only op is measured.
        state.PauseTiming();
        TStringList list;
        list.Assign(source);
        state.ResumeTiming();
        op(list);
        // Reading the count keeps the compiler from dropping op's work as unused.
        benchmark::DoNotOptimize(list.Count());
    }
}

template <typename Op> void onCopy(benchmark::State& state, Op op) {
    timeOnCopies(state, lines(static_cast<size_t>(state.range(0))), op);
    // For example 10 iterations on 100000 lines report 1000000 items.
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

// Any of ListsAnd, ListsOr, ListsXor and ListsAndNot fits this signature and is chosen at compile
// time.
template <void (*SetOp)(const TStrings&, const TStrings&, TStringList&)>
void SetOperation(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const TStringList& a = lines(n, 1);
    // Seeds 1 and 2 give two lists of the same size with different contents; both are cached, so
    // building them is never timed.
    const TStringList& b = lines(n, 2);
    for (auto _ : state) {
        TStringList result;
        SetOp(a, b, result);
        benchmark::DoNotOptimize(result.Count());
    }
    // Both inputs are counted, 2 * n items per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(2 * n));
}

void sizes(benchmark::internal::Benchmark* b) {
    // Every list benchmark runs at 10000, 100000 and 1000000 lines, reported in milliseconds.
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// Long lines that agree on all but their last few bytes, or equal lines of the letter a: a
// sort reads deep into every key.
const TStringList& similarLines(size_t count, size_t length, bool equal, unsigned seed) {
    // The key holds all four parameters, because equal lists and similar lists of the same size
    // are different data.
    static std::map<std::tuple<size_t, size_t, bool, unsigned>, TStringList> cache;
    TStringList& list = cache[{count, length, equal, seed}];
    if (list.Count() == 0) {
        // In equal mode the seed plays no part: count copies of length letters a.
        const std::vector<std::string> made =
            equal ? std::vector<std::string>(count, std::string(length, 'a'))
                  : MakeSimilarLines(count, length, seed);
        for (const std::string& line : made)
            list.Add(line);
    }
    return list;
}

const TStringList& similarLines(const benchmark::State& state, unsigned seed) {
    // range(0) is the line count, range(1) the bytes per line, and a nonzero range(2) asks for
    // equal lines.
    return similarLines(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)),
                        state.range(2) != 0, seed);
}

template <typename Op> void onSimilarCopy(benchmark::State& state, Op op) {
    timeOnCopies(state, similarLines(state, 1), op);
}

void SimilarSortAZ(benchmark::State& state) {
    onSimilarCopy(state, [](TStringList& l) { l.Sort(); });
}
void SimilarRemoveDups(benchmark::State& state) {
    onSimilarCopy(state, [](TStringList& l) { RemoveDuplicates(l); });
}
void SimilarSortedText(benchmark::State& state) {
    // The text is built once, outside the loop, so only loading it into a sorted list is timed.
    const std::string text = similarLines(state, 1).Text();
    for (auto _ : state) {
        TStringList list;
        // Sorted mode is set before the text is loaded, as tool_listop's sortedtext does.
        list.SetSorted(true);
        list.SetText(text);
        benchmark::DoNotOptimize(list.Count());
    }
}
void SimilarListsOr(benchmark::State& state) {
    const TStringList& a = similarLines(state, 1);
    // Every seed shares one beginning, so a and b differ only in their last bytes; in equal mode
    // they are identical.
    const TStringList& b = similarLines(state, 2);
    for (auto _ : state) {
        TStringList result;
        ListsOr(a, b, result);
        benchmark::DoNotOptimize(result.Count());
    }
}

// {lines, bytes, equal}: the shapes that once took seconds.
void similarShapes(benchmark::internal::Benchmark* b) {
    // For example 17 lines of 65536 bytes agree on their first 65528 bytes.
    b->Args({17, 65536, 0})->Args({100, 65536, 0})->Args({32, 269312, 0})->Args({20, 65535, 1});
    b->ArgNames({"lines", "bytes", "equal"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(SortAZ)->Apply(sizes);
BENCHMARK(Sort09)->Apply(sizes);
BENCHMARK(RemoveDups)->Apply(sizes);
BENCHMARK(Reverse)->Apply(sizes);
BENCHMARK(Shuffle)->Apply(sizes);
// Name replaces the template spelling in the report with the operation's own name.
BENCHMARK(SetOperation<ListsAnd>)->Name("ListsAnd")->Apply(sizes);
BENCHMARK(SetOperation<ListsOr>)->Name("ListsOr")->Apply(sizes);
BENCHMARK(SetOperation<ListsXor>)->Name("ListsXor")->Apply(sizes);
BENCHMARK(SetOperation<ListsAndNot>)->Name("ListsAndNot")->Apply(sizes);
BENCHMARK(SimilarSortAZ)->Apply(similarShapes);
BENCHMARK(SimilarSortedText)->Apply(similarShapes);
BENCHMARK(SimilarRemoveDups)->Apply(similarShapes);
BENCHMARK(SimilarListsOr)->Apply(similarShapes);

BENCHMARK_MAIN();
