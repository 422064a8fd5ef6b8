// Writes list lines (Windows-1251, CR LF after each) to standard output.
// Usage: tool_genlines COUNT [SEED]                   realistic lines
//        tool_genlines --similar LENGTH COUNT [SEED]  long lines alike but for their ends
//        tool_genlines --equal LENGTH COUNT           equal lines of the letter a

#include "BenchData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool similar = mode == "--similar", equal = mode == "--equal";
    const int first = similar || equal ? 3 : 1;
    if (argc <= first) {
        std::fprintf(stderr,
                     "usage: %s COUNT [SEED] | --similar LENGTH COUNT [SEED] | --equal LENGTH "
                     "COUNT\n",
                     argv[0]);
        return 2;
    }
    const size_t length = first == 3 ? std::strtoull(argv[2], nullptr, 10) : 0;
    const size_t count = std::strtoull(argv[first], nullptr, 10);
    const unsigned seed =
        argc > first + 1 ? static_cast<unsigned>(std::strtoul(argv[first + 1], nullptr, 10)) : 1;
    std::vector<std::string> lines;
    if (similar)
        lines = MakeSimilarLines(count, length, seed);
    else if (equal)
        lines.assign(count, std::string(length, 'a'));
    else
        lines = MakeLines(count, seed);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
