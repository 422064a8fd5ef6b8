// tool_listop [-o OUT] OP FILE [FILE2]: loads list files, runs one list operation on them and
// prints how long the operation took, in seconds: the time a user waits for it in the
// program, where the lists are already loaded and earlier operations have built the
// comparison and started the worker threads. With -o it then saves the result to OUT as the
// program saves a list, so that timing the whole process times opening, operating and saving.
// bench/compare sets both against the GNU tools.
//   OP: sort | sortnum | uniq | and | or | xor | andnot | reverse | shuffle | sortedtext
//   (sortedtext: the list's text set into a list in sorted mode)
#include "ListOp.h"
#include "Memory.h"
#include "Parallel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    UseHugePageHeap(argv);
    int arg = 1;
    const char* out = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        out = argv[2];
        arg = 3;
    }
    if (argc < arg + 2) {
        std::fprintf(stderr, "usage: %s [-o OUT] OP FILE [FILE2]\n", argv[0]);
        return 2;
    }
    const std::string op = argv[arg];
    const bool twoLists = op == "and" || op == "or" || op == "xor" || op == "andnot";
    TStringList list, second, result;
    if (!LoadListFromFile(argv[arg + 1], list) ||
        (twoLists && (argc < arg + 3 || !LoadListFromFile(argv[arg + 2], second)))) {
        std::fprintf(stderr, "cannot read the list files\n");
        return 1;
    }
    const std::string text = op == "sortedtext" ? list.Text() : std::string();
    if (!out) {
        // What the program has done by the time the user waits: one sort on every core.
        TStringList earlier;
        for (size_t i = 0; i < 2 * ParallelFrom; ++i)
            earlier.Add(std::to_string(i));
        earlier.Sort();
    }
    const auto start = std::chrono::steady_clock::now();
    if (op == "sort")
        list.Sort();
    else if (op == "sortnum")
        SortByNumbers(list);
    else if (op == "uniq")
        RemoveDuplicates(list);
    else if (op == "reverse")
        ReverseList(list);
    else if (op == "shuffle")
        ShuffleList(list);
    else if (op == "and")
        ListsAnd(list, second, result);
    else if (op == "or")
        ListsOr(list, second, result);
    else if (op == "xor")
        ListsXor(list, second, result);
    else if (op == "andnot")
        ListsAndNot(list, second, result);
    else if (op == "sortedtext") {
        result.SetSorted(true);
        result.SetText(text);
    } else {
        std::fprintf(stderr, "unknown operation %s\n", op.c_str());
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (out) {
        try {
            (twoLists || op == "sortedtext" ? result : list).SaveToFile(out);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::printf("%.6f\n", took.count());
    std::fflush(stdout);
    // The lists are not torn down item by item: the process ends here.
    std::_Exit(0);
}
