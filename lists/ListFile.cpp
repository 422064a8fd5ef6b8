#include "CharsetPlus.h"
#include "FileIO.h"
#include "ListOp.h"

#include <algorithm>

namespace {

// Detection looks at the start of the text only, whatever the file's size.
constexpr size_t DetectionBytes = 1000;

// Windows-1251 is recognised by its upper-casing of а у я, tested anew on every call.
bool AnsiIsWindows1251(const CodePages& pages) {
    char letters[] = {'\xE0', '\xF3', '\xFF'};
    CharUpperBuffA(letters, sizeof letters, pages);
    return letters[0] == '\xC0' && letters[1] == '\xD3' && letters[2] == '\xDF';
}

} // namespace

bool ReadFileToString(const std::string& fileName, std::string& s) {
    return ReadWholeFile(fileName, s);
}

bool LoadListFromFile(const std::string& fileName, TStringList& list) {
    return LoadListFromFile(fileName, list, CodePages::Current());
}

bool LoadListFromFile(const std::string& fileName, TStringList& list, const CodePages& pages) {
    std::string text;
    if (!ReadFileToString(fileName, text))
        return false;
    list.Clear();
    list.SetSorted(false);
    if (!text.empty()) {
        const std::string_view head =
            std::string_view(text).substr(0, std::min(text.size(), DetectionBytes));
        if (IsUnicodeText(text))
            UnicodeToAnsi(text, pages);
        else if (AnsiIsWindows1251(pages) && IsDosText(head))
            DosToWin(text);
        else if (IsOemText(head, pages))
            OemToAnsiInPlace(text, pages);
    }
    list.SetText(text);
    return true;
}
