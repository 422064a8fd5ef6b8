// Loads a list file as "Open..." does and prints the number of items.
// Usage: tool_loadlist FILE

#include "ListOp.h"
#include "Memory.h"
#include "SysUtils.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    UseHugePageHeap(argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        TStringList list;
        if (!LoadListFromFile(argv[1], list)) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        std::printf("%d\n", list.Count());
        std::fflush(stdout);
        // Like awk, end without taking the data apart piece by piece.
        std::_Exit(0);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
