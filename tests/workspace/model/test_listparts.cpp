// Clearing, copying and exchanging the chosen parts of lists.
#include "ListParts.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::Lines;
using testsupport::linesOf;

// A list's items, name, file name and comment held as plain values, so that two lists can be
// compared and printed whole.
struct ListState {
    Lines items;
    std::string name, fileName, comment;
};

ListState stateOf(const TListData& list) {
    return {linesOf(list.Items), list.Name, list.FileName, list.Comment};
}

// Two states are equal only if all four parts match, items compared in order.
bool operator==(const ListState& a, const ListState& b) {
    return a.items == b.items && a.name == b.name && a.fileName == b.fileName &&
           a.comment == b.comment;
}

void PrintTo(const ListState& s, std::ostream* os) {
    *os << "{" << testing::PrintToString(s.items) << ", " << s.name << ", " << s.fileName << ", "
        << testing::PrintToString(s.comment) << "}";
}

// Each item is given the object 42, so the test can tell whether items that were copied carry
// their slots along or arrive with empty ones.
void fill(TListData& list, const ListState& state) {
    list.Items.Clear();
    for (const std::string& item : state.items)
        list.Items.AddObject(item, 42);
    list.Name = state.name;
    list.FileName = state.fileName;
    list.Comment = state.comment;
}

// Move has no function of its own: the test runs it as a copy followed by a clear of the source
// with the same parts.
enum class Action { Clear, Copy, Move, Exchange };

struct PartsCase {
    const char* name;
    Action action;
    TListParts parts;
    bool sameList; // the operation's two lists are one
    // When sameList is set, b is not filled and afterB is not checked, because both lists are list
    // 1.
    ListState a, b;
    ListState afterA, afterB;
};

void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.name;
}

// Going by ItemsOnly and NameOnly, the first flag selects the items and the second the name; All
// sets every flag and None sets none.
const TListParts All{true, true, true, true};
const TListParts None{};
const TListParts ItemsOnly{true, false, false, false};
const TListParts NameOnly{false, true, false, false};

// A has empty items and a comment that contains a line break. B's single item holds CR LF, which a
// copy splits into the two items x and y.
const ListState A{{"a", "", "b", ""}, "Alpha", "/lists/a.lst", "first\r\nline"};
const ListState B{{"x\r\ny"}, "Beta", "b.lst", ""};
// Clearing sets the name to none, not to an empty string, and empties every other part.
const ListState Cleared{{}, "none", "", ""};

class ListPartsTable : public testing::TestWithParam<PartsCase> {};

TEST_P(ListPartsTable, TouchesTheChosenPartsOnly) {
    const PartsCase& c = GetParam();
    TWorkspace workspace;
    TListData& a = workspace.List(1);
    // With sameList, b is another name for a, so the operation gets the same list as both source
    // and target.
    TListData& b = c.sameList ? a : workspace.List(2);
    fill(a, c.a);
    if (!c.sameList)
        fill(b, c.b);
    switch (c.action) {
    case Action::Clear:
        ClearListParts(a, c.parts);
        break;
    case Action::Copy:
        CopyListParts(a, b, c.parts);
        break;
    case Action::Move:
        // Copying must come first: clearing first would copy parts that were already cleared.
        CopyListParts(a, b, c.parts);
        ClearListParts(a, c.parts);
        break;
    case Action::Exchange:
        ExchangeListParts(a, b, c.parts);
        break;
    }
    EXPECT_EQ(stateOf(a), c.afterA);
    if (!c.sameList) {
        EXPECT_EQ(stateOf(b), c.afterB);
    }
    // Items arrive through their text form, with empty slots.
    if (c.parts.Items && c.action != Action::Clear) {
        // The 42 that fill put into the target's slots must be gone after items arrive.
        for (int i = 0; i < b.Items.Count(); ++i) {
            EXPECT_EQ(b.Items.Objects(i), 0);
        }
        // Only an exchange writes items into a as well, so only then are a's slots checked.
        for (int i = 0; c.action == Action::Exchange && i < a.Items.Count(); ++i) {
            EXPECT_EQ(a.Items.Objects(i), 0);
        }
    }
}

// On one list, a copy leaves A unchanged, a move copies and then clears, which leaves Cleared, and
// an exchange still splits B's CR LF item into x and y.
const PartsCase Cases[] = {
    {"NoBoxChangesNothing", Action::Exchange, None, false, A, B, A, B},
    {"ClearAll", Action::Clear, All, true, A, {}, Cleared, {}},
    {"ClearNameOnly",
     Action::Clear,
     NameOnly,
     true,
     {{"i"}, "List #3", "List3.lst", "c"},
     {},
     {{"i"}, "none", "List3.lst", "c"},
     {}},
    {"CopyKeepsEmptyItems",
     Action::Copy,
     ItemsOnly,
     false,
     A,
     B,
     A,
     {A.items, "Beta", "b.lst", ""}},
    {"CopyCutsItemsAtLineBreaks",
     Action::Copy,
     ItemsOnly,
     false,
     B,
     A,
     B,
     {{"x", "y"}, "Alpha", "/lists/a.lst", "first\r\nline"}},
    {"CopyOfAnEmptyListEmptiesTheTarget",
     Action::Copy,
     All,
     false,
     {{}, "E", "", ""},
     A,
     {{}, "E", "", ""},
     {{}, "E", "", ""}},
    {"CopyAll", Action::Copy, All, false, A, B, A, A},
    {"CopyOntoItselfKeepsTexts", Action::Copy, All, true, A, {}, A, {}},
    {"MoveLeavesClearedParts", Action::Move, All, false, A, B, Cleared, A},
    {"MoveOntoItselfClears", Action::Move, All, true, A, {}, Cleared, {}},
    {"ExchangeNamesOnly",
     Action::Exchange,
     NameOnly,
     false,
     A,
     B,
     {A.items, "Beta", A.fileName, A.comment},
     {B.items, "Alpha", B.fileName, B.comment}},
    {"ExchangeAll", Action::Exchange, All, false, A, B, {{"x", "y"}, "Beta", "b.lst", ""}, A},
    {"ExchangeWithItself",
     Action::Exchange,
     All,
     true,
     B,
     {},
     {{"x", "y"}, "Beta", "b.lst", ""},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, ListPartsTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PartsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SwapStrings, ExchangesAndLeavesOneStringAlone) {
    std::string x = "x", y = "y";
    // Swapping a string with itself must keep its value, not empty it or lose it.
    SwapStrings(x, y);
    EXPECT_EQ(x, "y");
    EXPECT_EQ(y, "x");
    SwapStrings(x, x);
    EXPECT_EQ(x, "y");
}

} // namespace
