#pragma once
// The test of "Find..." on one node of the operations tree: its text must contain the
// search text, both lower-cased by the ANSI code page. Paths are never matched.

#include <string>
#include <string_view>

class TNodeSearch {
public:
    explicit TNodeSearch(std::string_view searchText);
    /// True when both texts are non-empty and the node's text, lower-cased, contains the
    /// lower-cased search text.
    bool Matches(std::string_view nodeText) const;

private:
    std::string lowered_;
};
