/*
 * Generates repeatable synthetic list lines for the benchmarks and tools, and the same seed always
 * gives the same lines. MakeLines draws everything from one mt19937 seeded per call. Each new line
 * is built from random words, numbers and decimal fragments until it reaches 32 bytes, while about
 * three lines in ten repeat an earlier line, half of those upper-cased. MakeSimilarLines takes one
 * beginning from MakeLines with the fixed seed 99, so every seed shares it, then varies case
 * inside it and pads each line with random lower-case letters.
 */
#include "BenchData.h"

#include <random>

namespace {
const char* const latinWords[] = {"alpha", "Bravo",    "charlie", "Delta",  "echo",   "Foxtrot",
                                  "golf",  "Hotel",    "india",   "Juliet", "kilo",   "Lima",
                                  "mike",  "November", "oscar",   "Papa",   "quebec", "Romeo"};
// Cyrillic words in Windows-1251.
const char* const cyrillicWords[] = {"\xEF\xF0\xE8\xE2\xE5\xF2", "\xCC\xEE\xF1\xEA\xE2\xE0",
                                     "\xF1\xEF\xE8\xF1\xEE\xEA", "\xD4\xE0\xE9\xEB",
                                     "\xE4\xE0\xED\xED\xFB\xE5", "\xB8\xEB\xEA\xE0",
                                     "\xC6\xF3\xF0\xED\xE0\xEB", "\xF2\xE5\xF1\xF2"};
} // namespace

std::vector<std::string> MakeLines(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    lines.reserve(count);
    // The divisor n must be above zero, which is why duplicates are only drawn once i is at least
    // 1.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (size_t i = 0; i < count; ++i) {
        // A repeat needs an earlier line to copy, and pick(i) would divide by zero at i of 0;
        // pick(10) < 3 makes the chance three in ten.
        if (i > 0 && pick(10) < 3) {
            // A duplicate of an earlier line, now and then in another case.
            std::string copy = lines[pick(i)];
            // Only ASCII a to z are raised, and the Windows-1251 bytes (0x80 and up) fail the
            // range test whether char is signed or not.
            if (pick(2) == 0)
                for (char& c : copy)
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 'a' + 'A');
            lines.push_back(std::move(copy));
            continue;
        }
        std::string line;
        // Every fragment is followed by a space, so lines end in a space and usually run a little
        // past 32 bytes.
        while (line.size() < 32) {
            switch (pick(4)) {
            case 0:
                line += latinWords[pick(std::size(latinWords))];
                break;
            case 1:
                line += cyrillicWords[pick(std::size(cyrillicWords))];
                break;
            case 2:
                line += std::to_string(pick(100000));
                break;
            default:
                // Hundredths are not zero-padded: pick(100) giving 5 yields "417.5", not "417.05".
                line += pick(2) ? "-" : ", ";
                line += std::to_string(pick(1000)) + "." + std::to_string(pick(100));
                break;
            }
            line += ' ';
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> MakeSimilarLines(size_t count, size_t length, unsigned seed) {
    constexpr size_t Ending = 8;
    // Length 65536 leaves 65528 shared bytes and an 8-byte ending; a length of 8 or less gives
    // lines that are entirely random.
    const size_t shared = length > Ending ? length - Ending : 0;
    std::string beginning;
    // Each MakeLines line has at least 32 bytes, so shared / 32 + 1 lines always cover shared:
    // 65528 gives 2048 lines, at least 65536 bytes, and resize cuts off the rest.
    for (const std::string& line : MakeLines(shared / 32 + 1, 99))
        beginning += line;
    beginning.resize(shared);
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string line = beginning;
        // Case differs here and there; the comparison ignores it, the bytes do not.
        for (int k = 0; k < 4 && !line.empty(); ++k) {
            // Positions are drawn only inside the beginning, since the ending is not yet appended;
            // a repeated position or a non-letter means fewer than four changes.
            char& c = line[rng() % line.size()];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        // beginning is never longer than length, so this loop only adds bytes.
        while (line.size() < length)
            line += static_cast<char>('a' + rng() % 26);
        lines.push_back(std::move(line));
    }
    return lines;
}
