// tool_genlines COUNT [SEED]: writes COUNT realistic list lines (Windows-1251, CR LF).
#include "BenchData.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COUNT [SEED]\n", argv[0]);
        return 2;
    }
    const size_t count = std::strtoull(argv[1], nullptr, 10);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    std::string text;
    for (const std::string& line : MakeLines(count, seed)) {
        text += line;
        text += "\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
