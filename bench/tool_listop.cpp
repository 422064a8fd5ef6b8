// tool_listop OP FILE [FILE2]: reads list files, runs one list operation and writes the
// result as list text to standard output; bench/compare times it against the GNU tools.
//   OP: sort | sortnum | uniq | and | or | xor | andnot | reverse | shuffle
#include "ListOp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool readList(const char* path, TStringList& list) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    list.SetText(text);
    return true;
}

void writeList(const TStringList& list) {
    const std::string text = list.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OP FILE [FILE2]\n", argv[0]);
        return 2;
    }
    const std::string op = argv[1];
    TStringList list;
    if (!readList(argv[2], list)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    if (op == "sort") {
        list.Sort();
    } else if (op == "sortnum") {
        SortByNumbers(list);
    } else if (op == "uniq") {
        RemoveDuplicates(list);
    } else if (op == "reverse") {
        ReverseList(list);
    } else if (op == "shuffle") {
        ShuffleList(list);
    } else if (op == "and" || op == "or" || op == "xor" || op == "andnot") {
        TStringList second, result;
        if (argc < 4 || !readList(argv[3], second)) {
            std::fprintf(stderr, "a second readable list file is needed\n");
            return 1;
        }
        if (op == "and")
            ListsAnd(list, second, result);
        else if (op == "or")
            ListsOr(list, second, result);
        else if (op == "xor")
            ListsXor(list, second, result);
        else
            ListsAndNot(list, second, result);
        writeList(result);
        return 0;
    } else {
        std::fprintf(stderr, "unknown operation %s\n", op.c_str());
        return 2;
    }
    writeList(list);
    return 0;
}
