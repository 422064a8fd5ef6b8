// The dispatcher's rule table: which operation a (path, leaf) pair runs, in the rules' order.
#include "Operations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Op = TOperation;

// rule is the number of the rule expected to match. The rows that match nothing, such as NoRule
// and TopLevelLeaf, expect 15.
struct RuleCase {
    const char* name; // the fault the row would catch
    std::string path;
    std::string leaf;
    int rule;
    Op operation;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class OperationRules : public testing::TestWithParam<RuleCase> {};

// Both the rule and the operation are checked, so a row also fails when the right operation comes
// from the wrong rule.
TEST_P(OperationRules, FindTheRuleThatHoldsFirst) {
    const RuleCase& c = GetParam();
    const TOperationMatch match = FindOperation(c.path, c.leaf);
    EXPECT_EQ(match.rule, c.rule);
    EXPECT_EQ(match.operation, c.operation);
}

// A leaf of 100000 characters, to show that a long node text goes through the rules like any other
// and matches no rule of its own.
const std::string LongText(100000, 'x');

// Paths use backslash between nodes. In these rows, path parts are matched as text anywhere in the
// path, with case, while a leaf is compared whole, ignoring case. Creation (1, 2) wins over
// Clipboard (3), Clipboard over Editing (4), Editing over the leaf rules (5 to 11), and those over
// Export (12) and two lists (13). Rows under Custom development that no earlier rule takes end at
// 14. In AccentsCount one byte of the leaf differs from Reverse, so no leaf rule takes it.
const RuleCase Cases[] = {
    // Every leaf of the design tree is caught by the rule its branch suggests.
    {"NumbersList", "Creation\\Lists of numbers\\Simple list", "Simple list", 2, Op::ListOfNumbers},
    {"FilesList", "Creation\\Lists of files\\Simple list", "Simple list", 1, Op::ListOfFiles},
    {"Cut", "Editing\\Clipboard\\Cut", "Cut", 3, Op::Cut},
    {"Copy", "Editing\\Clipboard\\Copy", "Copy", 3, Op::Copy},
    {"Paste", "Editing\\Clipboard\\Paste", "Paste", 3, Op::Paste},
    {"CopyAsLine", "Editing\\Clipboard\\Copy as line", "Copy as line", 3, Op::CopyAsLine},
    {"PasteAsLine", "Editing\\Clipboard\\Paste as line", "Paste as line", 3, Op::PasteAsLine},
    {"CopyToOther", "Editing\\Copy to other list", "Copy to other list", 4, Op::CopyToOtherList},
    {"MoveToOther", "Editing\\Move to other list", "Move to other list", 4, Op::MoveToOtherList},
    {"Exchange", "Editing\\Exchange 2 lists", "Exchange 2 lists", 4, Op::Exchange2Lists},
    {"DeleteChecked", "Editing\\Delete checked lists", "Delete checked lists", 4,
     Op::DeleteCheckedLists},
    {"RemoveDuplicates", "Operations with 1 list\\Basic\\Remove duplicates", "Remove duplicates", 6,
     Op::RemoveDuplicates},
    {"Reverse", "Operations with 1 list\\Basic\\Reverse", "Reverse", 5, Op::Reverse},
    {"AZ", "Operations with 1 list\\Basic\\Sorting\\A...Z", "A...Z", 7, Op::SortAZ},
    {"ZA", "Operations with 1 list\\Basic\\Sorting\\Z...A", "Z...A", 8, Op::SortZA},
    {"09", "Operations with 1 list\\Basic\\Sorting\\0...9", "0...9", 9, Op::Sort09},
    {"90", "Operations with 1 list\\Basic\\Sorting\\9...0", "9...0", 10, Op::Sort90},
    {"Random", "Operations with 1 list\\Basic\\Sorting\\Random", "Random", 11, Op::Random},
    {"Html", "Operations with 1 list\\Basic\\Export\\HTML", "HTML", 12, Op::ExportHtml},
    {"And", "Operations with 2 lists\\Basic\\List1 AND List2", "List1 AND List2", 13, Op::ListsAnd},
    {"Or", "Operations with 2 lists\\Basic\\List1 OR List2", "List1 OR List2", 13, Op::ListsOr},
    {"Xor", "Operations with 2 lists\\Basic\\List1 XOR List2", "List1 XOR List2", 13, Op::ListsXor},
    {"AndNot", "Operations with 2 lists\\Basic\\List1 AND NOT List2", "List1 AND NOT List2", 13,
     Op::ListsAndNot},
    {"Information", "Custom development\\Information", "Information", 14, Op::Information},
    {"TestLeaf", "Custom development\\Test\\2", "2", 14, Op::None},

    // Leaf tests ignore case; path tests do not.
    {"LeafIgnoresCase", "Custom development\\reVERSE", "reVERSE", 5, Op::Reverse},
    {"ClipboardLeafIgnoresCase", "Editing\\Clipboard\\PASTE AS LINE", "PASTE AS LINE", 3,
     Op::PasteAsLine},
    {"InformationIgnoresCase", "Custom development\\INFORMATION", "INFORMATION", 14,
     Op::Information},
    {"PathIsCaseSensitive", "Custom development\\clipboard\\Cut", "Cut", 14, Op::None},
    {"LeafIsTheWholeText", "Custom development\\Reverse ", "Reverse ", 14, Op::None},
    {"AccentsCount", "Custom development\\R\xe9verse", "R\xe9verse", 14, Op::None},

    // The order of the rules decides.
    {"ClipboardBeforeEditing", "Editing\\Clipboard\\Reverse", "Reverse", 3, Op::None},
    {"EditingBeforeLeafRules", "Editing\\Reverse", "Reverse", 4, Op::OtherListParts},
    {"EditingOtherLeaf", "Editing\\Sort", "Sort", 4, Op::OtherListParts},
    {"LeafRulesBeforeExport", "Operations with 1 list\\Basic\\Export\\HTML\\A...Z", "A...Z", 7,
     Op::SortAZ},
    {"LeafRulesBeforeTwoLists", "Operations with 2 lists\\Random", "Random", 11, Op::Random},
    {"CreationOtherLeaf", "Creation\\Lists of numbers\\Fancy list", "Fancy list", 2, Op::None},
    {"CreationBeforeClipboard", "Creation\\Lists of files\\Clipboard\\Simple list", "Simple list",
     1, Op::ListOfFiles},
    {"ClipboardOtherLeaf", "Custom development\\Clipboard\\Mine", "Mine", 3, Op::None},
    {"TwoListsOtherLeaf", "Operations with 2 lists\\Basic\\List1 NAND List2", "List1 NAND List2",
     13, Op::OtherTwoLists},
    {"NoRule", "Somewhere\\else", "else", 15, Op::None},
    {"TopLevelLeaf", "Alone", "Alone", 15, Op::None},

    // A custom node's text is tested as it is, anywhere in the path.
    {"LiteralInsideCustomText", "Custom development\\My Export\\HTML pages\\page", "page", 12,
     Op::ExportHtml},
    {"BackslashInNodeText", "Custom development\\Creation\\Lists of numbers\\Simple list",
     "Simple list", 2, Op::ListOfNumbers},
    {"UndefinedByteInText", "Custom development\\\x98\xff", "\x98\xff", 14, Op::None},
    {"LongText", "Custom development\\" + LongText, LongText, 14, Op::None},
};

// Each row's own name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Table, OperationRules, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OperationRules, OnlyFourOperationsLeaveTheListsAsTheyWere) {
    // The loop walks every integer from None to Information, so it covers each operation only
    // while the enum's values run without gaps between those two.
    for (int i = static_cast<int>(Op::None); i <= static_cast<int>(Op::Information); ++i) {
        const Op op = static_cast<Op>(i);
        // These four leave the lists unchanged; every other value must report that it changes
        // them.
        const bool readsOnly =
            op == Op::Copy || op == Op::CopyAsLine || op == Op::ExportHtml || op == Op::Information;
        EXPECT_EQ(ReadsOnly(op), readsOnly) << i;
    }
}

TEST(OperationRules, FlowsGroupTheirLeaves) {
    // The two flows never overlap: each list-parts operation is only in its own flow, each
    // two-list operation only in the other, and the sampled others are in neither.
    for (Op op : {Op::DeleteCheckedLists, Op::CopyToOtherList, Op::MoveToOtherList,
                  Op::Exchange2Lists, Op::OtherListParts})
        EXPECT_TRUE(IsListPartsFlow(op) && !IsTwoListFlow(op));
    for (Op op : {Op::ListsAnd, Op::ListsOr, Op::ListsXor, Op::ListsAndNot, Op::OtherTwoLists})
        EXPECT_TRUE(IsTwoListFlow(op) && !IsListPartsFlow(op));
    for (Op op : {Op::None, Op::Reverse, Op::ExportHtml, Op::Information, Op::Paste})
        EXPECT_FALSE(IsTwoListFlow(op) || IsListPartsFlow(op));
}

} // namespace
