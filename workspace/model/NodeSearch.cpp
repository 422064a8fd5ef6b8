/*
 * Matches node text against a search text regardless of case by lowering both with CharLowerBuffA
 * and looking for a substring; an empty search text or empty node text never matches.
 */
#include "NodeSearch.h"

#include "CodePages.h"

namespace {

std::string Lowered(std::string_view text) {
    std::string s(text);
    CharLowerBuffA(s.data(), s.size());
    return s;
}

} // namespace

TNodeSearch::TNodeSearch(std::string_view searchText) : lowered_(Lowered(searchText)) {}

bool TNodeSearch::Matches(std::string_view nodeText) const {
    if (lowered_.empty() || nodeText.empty())
        return false;
    return Lowered(nodeText).find(lowered_) != std::string::npos;
}
