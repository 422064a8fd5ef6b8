// Writes COUNT realistic list lines (Windows-1251, CR LF after each) to standard output.
// Usage: tool_genlines COUNT [SEED]

#include "BenchData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
