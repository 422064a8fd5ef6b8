/*
 * Applies clear, copy and exchange to whichever of a list's four parts the flags select, treating
 * each part on its own.
 */
#include "ListParts.h"

void ClearListParts(TListData& list, const TListParts& parts) {
    if (parts.Items)
        list.Items.Clear();
    if (parts.Name)
        list.Name = "none";
    if (parts.FileName)
        list.FileName.clear();
    if (parts.Comment)
        list.Comment.clear();
}

void CopyListParts(const TListData& source, TListData& target, const TListParts& parts) {
    if (parts.Items)
        target.Items.SetTextOf(source.Items);
    if (parts.Name)
        target.Name = source.Name;
    if (parts.FileName)
        target.FileName = source.FileName;
    if (parts.Comment)
        target.Comment = source.Comment;
}

void ExchangeListParts(TListData& a, TListData& b, const TListParts& parts) {
    if (parts.Items)
        a.Items.ExchangeTextOf(b.Items);
    if (parts.Name)
        SwapStrings(a.Name, b.Name);
    if (parts.FileName)
        SwapStrings(a.FileName, b.FileName);
    if (parts.Comment)
        SwapStrings(a.Comment, b.Comment);
}

void SwapStrings(std::string& x, std::string& y) {
    // x is copied rather than moved first, so the swap still leaves the right value when x and y
    // are the same string.
    std::string held = x;
    x = y;
    y = std::move(held);
}
