/*
 * Maps a request's node path and leaf text to an operation by walking a fixed rule table in order.
 * The first rule whose test holds decides, even when the leaf is none of its leaves. The flow
 * tests at the end rely on each flow's enumerators standing next to each other in TOperation.
 */
#include "Operations.h"

#include "Collation.h"

#include <span>

namespace {

// PathContains looks for the literal in the path, case-sensitive; LeafIs compares the whole leaf
// text ignoring case.
enum class Test { PathContains, LeafIs };

struct Leaf {
    std::string_view text;
    TOperation operation;
};

// A rule's test, then by the leaf (ignoring case) the operation it runs; otherwise.
struct Rule {
    // Returned as TOperationMatch::rule, 1 to 14 in table order.
    int number;
    Test test;
    std::string_view literal;
    // Empty for every LeafIs rule and for rule 12, so a match there always yields otherwise.
    std::span<const Leaf> leaves;
    // Runs when the test holds but the leaf is none of the rule's leaves. It is None for rules 1
    // to 3 and 14, so an unknown leaf there ends the search with no operation.
    TOperation otherwise;
};

constexpr Leaf FileLeaves[] = {{"Simple list", TOperation::ListOfFiles}};
constexpr Leaf NumberLeaves[] = {{"Simple list", TOperation::ListOfNumbers}};
constexpr Leaf ClipboardLeaves[] = {
    {"Cut", TOperation::Cut},
    {"Copy", TOperation::Copy},
    {"Paste", TOperation::Paste},
    {"Copy as line", TOperation::CopyAsLine},
    {"Paste as line", TOperation::PasteAsLine},
};
constexpr Leaf PartsLeaves[] = {
    {"Delete checked lists", TOperation::DeleteCheckedLists},
    {"Copy to other list", TOperation::CopyToOtherList},
    {"Move to other list", TOperation::MoveToOtherList},
    {"Exchange 2 lists", TOperation::Exchange2Lists},
};
constexpr Leaf TwoListLeaves[] = {
    {"List1 AND List2", TOperation::ListsAnd},
    {"List1 OR List2", TOperation::ListsOr},
    {"List1 XOR List2", TOperation::ListsXor},
    {"List1 AND NOT List2", TOperation::ListsAndNot},
};
constexpr Leaf CustomLeaves[] = {{"Information", TOperation::Information}};

// The order is what matters: "Clipboard" before "Editing", the leaf rules before
// "Export\HTML", so a leaf named like a transform runs it almost anywhere.
constexpr Rule Rules[] = {
    {1, Test::PathContains, "Creation\\Lists of files", FileLeaves, TOperation::None},
    {2, Test::PathContains, "Creation\\Lists of numbers", NumberLeaves, TOperation::None},
    {3, Test::PathContains, "Clipboard", ClipboardLeaves, TOperation::None},
    {4, Test::PathContains, "Editing", PartsLeaves, TOperation::OtherListParts},
    {5, Test::LeafIs, "Reverse", {}, TOperation::Reverse},
    {6, Test::LeafIs, "Remove duplicates", {}, TOperation::RemoveDuplicates},
    {7, Test::LeafIs, "A...Z", {}, TOperation::SortAZ},
    {8, Test::LeafIs, "Z...A", {}, TOperation::SortZA},
    {9, Test::LeafIs, "0...9", {}, TOperation::Sort09},
    {10, Test::LeafIs, "9...0", {}, TOperation::Sort90},
    {11, Test::LeafIs, "Random", {}, TOperation::Random},
    {12, Test::PathContains, "Export\\HTML", {}, TOperation::ExportHtml},
    {13, Test::PathContains, "Operations with 2 lists", TwoListLeaves, TOperation::OtherTwoLists},
    {14, Test::PathContains, "Custom development", CustomLeaves, TOperation::None},
};
// One past the last rule number, returned when no test holds.
constexpr int NoRule = 15;

bool Holds(const Rule& rule, std::string_view path, std::string_view leaf) {
    if (rule.test == Test::PathContains)
        return path.find(rule.literal) != std::string_view::npos;
    return AnsiSameText(leaf, rule.literal);
}

} // namespace

TOperationMatch FindOperation(std::string_view path, std::string_view leaf) {
    for (const Rule& rule : Rules) {
        if (!Holds(rule, path, leaf))
            continue;
        // For a path containing "Clipboard", leaf "paste" gives rule 3 with Paste. Leaf "Reverse"
        // gives rule 3 with None, because rule 5 is never tried.
        for (const Leaf& l : rule.leaves)
            if (AnsiSameText(leaf, l.text))
                return {rule.number, l.operation};
        return {rule.number, rule.otherwise};
    }
    return {NoRule, TOperation::None};
}

bool ReadsOnly(TOperation operation) {
    return operation == TOperation::Copy || operation == TOperation::CopyAsLine ||
           operation == TOperation::ExportHtml || operation == TOperation::Information;
}

bool IsListPartsFlow(TOperation operation) {
    // Relies on DeleteCheckedLists to OtherListParts being contiguous in TOperation; an enumerator
    // inserted between them joins this flow.
    return operation >= TOperation::DeleteCheckedLists && operation <= TOperation::OtherListParts;
}

bool IsTwoListFlow(TOperation operation) {
    // Same contiguity rule for ListsAnd to OtherTwoLists.
    return operation >= TOperation::ListsAnd && operation <= TOperation::OtherTwoLists;
}
