// tool_findfiles DIR MASK: prints the path of every file below DIR whose name matches
// MASK, sub-folders included, one a line.

#include "CodePages.h"
#include "FilePlus.h"
#include "SysUtils.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tool_findfiles DIR MASK\n");
        return 2;
    }
    const CodePages& pages = CodePages::Current();
    std::string dir = pages.Utf8ToAnsi(argv[1]);
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    TStringList list;
    try {
        FindFiles(dir, pages.Utf8ToAnsi(argv[2]), true, list);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    for (const auto& item : list.ItemsRef()) {
        // Paths come back as ANSI text; the terminal wants UTF-8.
        bool ascii = true;
        for (const char c : item.text)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        const std::string line = ascii ? item.text : pages.AnsiToUtf8(item.text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
