#pragma once
// Building string lists from lines and reading them back, for the tests of list code.

#include "Classes.h"

#include <string>
#include <vector>

namespace testsupport {

using Lines = std::vector<std::string>;

/// The items of a list, in order.
inline Lines linesOf(const TStringList& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

/// A new list holding the lines as its items.
inline TStringList listOf(const Lines& lines) {
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

} // namespace testsupport
