// tool_listop OP FILE [FILE2]: loads list files, runs one list operation on them and prints
// how long the operation took, in seconds: the time a user waits for it in the program,
// where the lists are already loaded. bench/compare sets it against the GNU tools.
//   OP: sort | sortnum | uniq | and | or | xor | andnot | reverse | shuffle
#include "ListOp.h"
#include "Memory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    UseHugePageHeap(argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OP FILE [FILE2]\n", argv[0]);
        return 2;
    }
    const std::string op = argv[1];
    const bool twoLists = op == "and" || op == "or" || op == "xor" || op == "andnot";
    TStringList list, second, result;
    if (!LoadListFromFile(argv[2], list) ||
        (twoLists && (argc < 4 || !LoadListFromFile(argv[3], second)))) {
        std::fprintf(stderr, "cannot read the list files\n");
        return 1;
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
    else {
        std::fprintf(stderr, "unknown operation %s\n", op.c_str());
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    std::fflush(stdout);
    // The lists are not torn down item by item: the process ends here.
    std::_Exit(0);
}
