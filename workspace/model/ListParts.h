#pragma once
// The four parts of a list (items, name, file name, comment), and the editing operations
// that clear, copy and exchange the chosen ones.

#include "Workspace.h"

#include <string>

/// Which parts an operation touches.
struct TListParts {
    bool Items = false;
    bool Name = false;
    bool FileName = false;
    bool Comment = false;
};

/// Cleared items are none, a cleared name is "none", a cleared file name and comment empty.
void ClearListParts(TListData& list, const TListParts& parts);
/// Copies the parts of source onto target; items travel through their text form (empty
/// slots; an item holding line breaks arrives as its lines). source may be target.
void CopyListParts(const TListData& source, TListData& target, const TListParts& parts);
/// Exchanges the parts of two lists (which may be one), items through their text forms.
void ExchangeListParts(TListData& a, TListData& b, const TListParts& parts);
/// x takes the value of y and y the former value of x.
void SwapStrings(std::string& x, std::string& y);
