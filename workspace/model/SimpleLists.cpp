/*
 * Builds the number lists and the folder text the list-creation dialogs use.
 */
#include "SimpleLists.h"

TStringList NumberSequence(int first, int second, int count) {
    TStringList lines;
    // Computed in long long so second - first cannot overflow int; first 1, second 4, count 3
    // gives 1, 4, 7.
    const long long step = static_cast<long long>(second) - first;
    long long value = first;
    lines.Add(std::to_string(value));
    for (int i = 1; i < count; ++i) {
        value += step;
        lines.Add(std::to_string(value));
    }
    return lines;
}

std::string WithFinalSeparator(std::string location) {
    if (!location.empty() && location.back() != '/')
        location += '/';
    return location;
}
