/*
 * Builds the default list slots and names a fresh workspace starts with.
 */
#include "Workspace.h"

TListData::TListData(int n) : Name(DefaultName(n)), FileName(DefaultFileName(n)) {}

std::string TListData::DefaultName(int n) {
    return "List #" + std::to_string(n);
}

std::string TListData::DefaultFileName(int n) {
    return "List" + std::to_string(n) + ".lst";
}

// Slot n gets number n, so lists_[0] is list 1, named "List #1" with file "List1.lst".
TWorkspace::TWorkspace()
    : lists_{TListData(1), TListData(2), TListData(3), TListData(4), TListData(5),
             TListData(6), TListData(7), TListData(8), TListData(9), TListData(10)} {}
